/*
 * Maps each descriptor to what is remembered of its socket. Every access takes the one mutex, and
 * Get and Remove hand out copies, so their callers hold no reference into the map.
 */
#include "SocketTable.h"

namespace platform::net {

SocketTable& SocketTable::Instance()
{
    // Never destroyed: sockets may be closed by other objects that end at the process's exit.
    static auto* table = new SocketTable;
    return *table;
}

void SocketTable::Add(int fd)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Assigns rather than inserts, because the system reuses descriptor numbers and an old entry
    // must not survive.
    entries_[fd] = SocketEntry{};
}

bool SocketTable::Has(int fd)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.count(fd) != 0;
}

std::optional<SocketEntry> SocketTable::Get(int fd)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = entries_.find(fd);
    if (found == entries_.end())
        return std::nullopt;
    return found->second;
}

std::optional<SocketEntry> SocketTable::Remove(int fd)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = entries_.find(fd);
    if (found == entries_.end())
        return std::nullopt;
    // Copied before the erase, which would invalidate it.
    SocketEntry entry = found->second;
    entries_.erase(found);
    return entry;
}

}  // namespace platform::net
