#pragma once
#include <cstdint>
#include <vector>

namespace rivozor::test {

// A TCP port on a loopback address whose accept queue is full: the system drops further
// connection requests, so that a connect to it neither succeeds nor fails while it lives.
class FullTcpPort {
public:
    // ipv4 in host order. Full() tells whether it could be made so.
    FullTcpPort(uint32_t ipv4, uint16_t port);
    ~FullTcpPort();
    FullTcpPort(const FullTcpPort&) = delete;
    FullTcpPort& operator=(const FullTcpPort&) = delete;

    bool Full() const { return full_; }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    bool full_ = false;
};

}  // namespace rivozor::test
