#pragma once
// An access list as the kernel lays it out in the system.posix_acl_access attribute
// (linux/posix_acl_xattr.h), written by the tests themselves: the list's version, 2, then a tag,
// the rights (4 read, 2 write, 1 search) and the user or group named of each entry, all
// little-endian.

#include <cstdint>
#include <string>
#include <vector>

namespace platformtest {

struct Entry {
    enum Tag : std::uint16_t { Owner = 0x01, User = 0x02, OwningGroup = 0x04, Group = 0x08, Mask = 0x10, Others = 0x20 };
    std::uint16_t tag;
    std::uint16_t rights;
    std::uint32_t id = 0xFFFFFFFF;  // none, for the entries that name nobody
};

inline std::string AccessListAttribute(const std::vector<Entry>& entries, std::uint32_t version = 2)
{
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(version, 4);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.rights, 2);
        put(entry.id, 4);
    }
    return bytes;
}

}  // namespace platformtest
