#pragma once
// A socket file watched as the file it is, whatever name it has later: whether it has lost its
// last name (removed), and whether its socket still listens.

#include <string>

namespace testharness {

class WatchedSocket {
public:
    explicit WatchedSocket(const std::string& path);
    ~WatchedSocket();
    WatchedSocket(const WatchedSocket&) = delete;
    WatchedSocket& operator=(const WatchedSocket&) = delete;

    bool Opened() const { return file_ >= 0; }
    bool Removed() const;
    // Connected to through the file itself; a queue full of connections nobody served yet
    // counts as listening.
    bool Listens() const;

private:
    int file_ = -1;
};

}  // namespace testharness
