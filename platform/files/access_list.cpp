#include "platform/files/access_list.h"

#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <endian.h>
#include <sys/xattr.h>

namespace platform {

namespace {

constexpr char kAccessListAttribute[] = "system.posix_acl_access";
// A list grows between the asking of its size and its reading only while someone changes it.
constexpr int kListReads = 4;

struct ListEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};

ListEntry EntryAt(std::string_view attribute, std::size_t at)
{
    posix_acl_xattr_entry entry {};
    std::memcpy(&entry, attribute.data() + at, sizeof entry);
    return {le16toh(entry.e_tag), le16toh(entry.e_perm), le32toh(entry.e_id)};
}

}  // namespace

std::optional<GroupWriters> WritersInAccessList(std::string_view attribute)
{
    posix_acl_xattr_header header {};
    if (attribute.size() < sizeof header || (attribute.size() - sizeof header) % sizeof(posix_acl_xattr_entry) != 0)
        return std::nullopt;
    std::memcpy(&header, attribute.data(), sizeof header);
    if (le32toh(header.a_version) != POSIX_ACL_XATTR_VERSION)
        return std::nullopt;
    GroupWriters writers;
    // Without a mask (a list of the three entries the mode holds) nothing is bounded.
    bool mask_writes = true;
    for (std::size_t at = sizeof header; at < attribute.size(); at += sizeof(posix_acl_xattr_entry)) {
        const ListEntry entry = EntryAt(attribute, at);
        const bool writes = (entry.permissions & ACL_WRITE) != 0;
        switch (entry.tag) {
        case ACL_USER_OBJ:
        case ACL_OTHER:
            break;
        case ACL_GROUP_OBJ:
            writers.owning_group = writes;
            break;
        case ACL_USER:
            if (writes)
                writers.users.push_back(static_cast<uid_t>(entry.id));
            break;
        case ACL_GROUP:
            if (writes)
                writers.groups.push_back(static_cast<gid_t>(entry.id));
            break;
        case ACL_MASK:
            mask_writes = writes;
            break;
        default:
            return std::nullopt;
        }
    }
    if (!mask_writes)
        return GroupWriters {};
    return writers;
}

std::optional<GroupWriters> WritersThroughGroup(const std::string& path, const struct stat& status)
{
    // With a list, bits without write are a mask that lets nobody write.
    if ((status.st_mode & S_IWGRP) == 0)
        return GroupWriters {};
    const GroupWriters by_mode {true, {}, {}};
    std::string attribute;
    for (int read = 0; read < kListReads; ++read) {
        const ssize_t size = ::lgetxattr(path.c_str(), kAccessListAttribute, nullptr, 0);
        if (size < 0)
            return errno == ENODATA || errno == ENOTSUP ? std::optional<GroupWriters>(by_mode) : std::nullopt;
        attribute.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::lgetxattr(path.c_str(), kAccessListAttribute, attribute.data(), attribute.size());
        if (got >= 0) {
            attribute.resize(static_cast<std::size_t>(got));
            std::optional<GroupWriters> writers = WritersInAccessList(attribute);
            if (!writers)
                errno = EINVAL;
            return writers;
        }
        if (errno != ERANGE)
            return errno == ENODATA ? std::optional<GroupWriters>(by_mode) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform
