#pragma once

// What the Winsock subset remembers of each socket it made: its bind, whether it was rebound
// for multicast and on which interface, the groups it joined, and its WSAAsyncSelect
// notification. One table per process, guarded by a lock: closesocket may come from any thread.

#include "platform/core/win32_types.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::net {

class SocketNotification;

struct SocketEntry {
    uint32_t bound_address = 0;
    uint16_t bound_port = 0;
    bool bound = false;
    // Rebound to any address, tied to the interface of bound_address, for group traffic.
    bool multicast = false;
    unsigned interface_index = 0;
    std::vector<uint32_t> groups;
    SocketNotification* notification = nullptr;
};

class SocketTable {
public:
    static SocketTable& Instance();

    void Add(int fd);
    bool Has(int fd);
    // A copy of the entry; nothing when the socket is not one of ours.
    std::optional<SocketEntry> Get(int fd);
    // Changes the entry under the lock; false when the socket is not one of ours.
    template <typename Change>
    bool Update(int fd, Change change)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = entries_.find(fd);
        if (found == entries_.end())
            return false;
        change(found->second);
        return true;
    }
    // Forgets the socket and hands back its entry.
    std::optional<SocketEntry> Remove(int fd);

private:
    std::mutex mutex_;
    std::map<int, SocketEntry> entries_;
};

}  // namespace platform::net
