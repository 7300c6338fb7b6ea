#pragma once
// Access lists as the kernel hands them over in a file's attributes, written by the tests
// themselves. A POSIX list, in system.posix_acl_access (linux/posix_acl_xattr.h): the list's
// version, 2, then a tag, the rights (4 read, 2 write, 1 search) and the user or group named of
// each entry, all little-endian. An NFSv4 list, in system.nfs4_acl: the ACL in XDR (RFC 7530), a
// count of entries, then of each its type, flags and access mask, big-endian words, and whom it is
// for, a string counted and padded with zeros to whole words.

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

struct Nfs4Entry {
    enum Type : std::uint32_t { Allow = 0, Deny = 1, Audit = 2, Alarm = 3 };
    enum Flag : std::uint32_t { InheritOnly = 0x8, GroupWho = 0x40 };
    enum Right : std::uint32_t {
        Read = 0x1,
        AddFile = 0x2,
        AddFolder = 0x4,
        Search = 0x20,
        DeleteChild = 0x40,
        ReadAttributes = 0x80,
        WriteAttributes = 0x100,
        Delete = 0x10000,
        ReadList = 0x20000,
        WriteList = 0x40000,
        WriteOwner = 0x80000,
    };
    std::uint32_t type;
    std::uint32_t flags;
    std::uint32_t rights;
    std::string who;
};

inline std::string Nfs4ListAttribute(const std::vector<Nfs4Entry>& entries)
{
    std::string bytes;
    const auto put = [&](std::uint32_t value) {
        for (int i = 3; i >= 0; --i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(static_cast<std::uint32_t>(entries.size()));
    for (const Nfs4Entry& entry : entries) {
        put(entry.type);
        put(entry.flags);
        put(entry.rights);
        put(static_cast<std::uint32_t>(entry.who.size()));
        bytes += entry.who;
        bytes.append((4 - entry.who.size() % 4) % 4, '\0');
    }
    return bytes;
}

}  // namespace platformtest
