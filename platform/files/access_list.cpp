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

constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kNfs4List[] = "system.nfs4_acl";
// Lists of other kinds, as the file systems that keep them name them: an SMB server's (read by
// the kernel's client from the server), and an NTFS volume's (as its FUSE driver and the kernel's
// driver each show it).
constexpr const char* kListsNotRead[] = {"system.cifs_acl", "system.ntfs_acl", "system.ntfs_security"};
// A list grows between the asking of its size and its reading only while someone changes it.
constexpr int kListReads = 4;

// The NFSv4 ACL's words (RFC 7530, 6.2.1).
constexpr std::uint32_t kAllowType = 0;  // ACE4_ACCESS_ALLOWED_ACE_TYPE
constexpr std::uint32_t kLastType = 3;   // ACE4_SYSTEM_ALARM_ACE_TYPE
constexpr std::uint32_t kInheritOnly = 0x8;   // ACE4_INHERIT_ONLY_ACE: for what is made in it, not itself
constexpr std::uint32_t kGroupWho = 0x40;     // ACE4_IDENTIFIER_GROUP
// ADD_FILE, ADD_SUBDIRECTORY and DELETE_CHILD put or take what a folder holds; WRITE_ACL and
// WRITE_OWNER give those to whoever has them.
constexpr std::uint32_t kWritingRights = 0x2 | 0x4 | 0x40 | 0x40000 | 0x80000;
constexpr std::string_view kOwnerWho = "OWNER@";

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

// XDR's big-endian words and counted, padded strings, read from the front; false past the end.
class XdrReader {
public:
    explicit XdrReader(std::string_view bytes) : rest_(bytes) {}

    bool Word(std::uint32_t& word)
    {
        if (rest_.size() < sizeof word)
            return false;
        std::memcpy(&word, rest_.data(), sizeof word);
        word = be32toh(word);
        rest_.remove_prefix(sizeof word);
        return true;
    }

    bool Opaque(std::string_view& bytes)
    {
        std::uint32_t size = 0;
        if (!Word(size) || rest_.size() < size || rest_.size() - size < (4 - size % 4) % 4)
            return false;
        bytes = rest_.substr(0, size);
        rest_.remove_prefix(size + (4 - size % 4) % 4);
        return true;
    }

    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// The attribute's bytes: 0, else the system's number for why not (ENODATA where the file has
// none, EOPNOTSUPP where its file system keeps none of that name).
int ReadAttribute(const std::string& path, const char* name, std::string& bytes)
{
    for (int read = 0; read < kListReads; ++read) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return errno;
        bytes.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::lgetxattr(path.c_str(), name, bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

bool Absent(int error) { return error == ENODATA || error == EOPNOTSUPP; }

ListedWriters Unreadable(int error) { return {{}, ListProblem::Unreadable, error}; }

ListedWriters Decoded(std::optional<Writers> writers)
{
    return writers ? ListedWriters{std::move(*writers)} : Unreadable(EINVAL);
}

}  // namespace

std::optional<Writers> WritersInAccessList(std::string_view attribute)
{
    posix_acl_xattr_header header {};
    if (attribute.size() < sizeof header || (attribute.size() - sizeof header) % sizeof(posix_acl_xattr_entry) != 0)
        return std::nullopt;
    std::memcpy(&header, attribute.data(), sizeof header);
    if (le32toh(header.a_version) != POSIX_ACL_XATTR_VERSION)
        return std::nullopt;
    Writers writers;
    // The entries each list has once, the mode's three and the mask that named ones need.
    int owners = 0;
    int owning_groups = 0;
    int others = 0;
    int masks = 0;
    int named = 0;
    bool mask_writes = true;
    for (std::size_t at = sizeof header; at < attribute.size(); at += sizeof(posix_acl_xattr_entry)) {
        const ListEntry entry = EntryAt(attribute, at);
        const bool writes = (entry.permissions & ACL_WRITE) != 0;
        switch (entry.tag) {
        case ACL_USER_OBJ:
            ++owners;
            break;
        case ACL_OTHER:
            ++others;
            break;
        case ACL_GROUP_OBJ:
            ++owning_groups;
            writers.owning_group = writes;
            break;
        case ACL_USER:
            ++named;
            if (writes)
                writers.users.push_back(static_cast<uid_t>(entry.id));
            break;
        case ACL_GROUP:
            ++named;
            if (writes)
                writers.groups.push_back(static_cast<gid_t>(entry.id));
            break;
        case ACL_MASK:
            ++masks;
            mask_writes = writes;
            break;
        default:
            return std::nullopt;
        }
    }
    if (owners != 1 || owning_groups != 1 || others != 1 || masks > 1 || (named > 0 && masks == 0))
        return std::nullopt;
    if (!mask_writes)
        return Writers {};
    return writers;
}

std::optional<Writers> WritersInNfs4List(std::string_view attribute)
{
    XdrReader read(attribute);
    std::uint32_t count = 0;
    if (!read.Word(count))
        return std::nullopt;
    Writers writers;
    for (std::uint32_t entry = 0; entry < count; ++entry) {
        std::uint32_t type = 0;
        std::uint32_t flags = 0;
        std::uint32_t rights = 0;
        std::string_view who;
        if (!read.Word(type) || !read.Word(flags) || !read.Word(rights) || !read.Opaque(who) || type > kLastType)
            return std::nullopt;
        // A denial before an allowance narrows it; taken as not there, it errs toward others.
        if (type != kAllowType || (flags & kInheritOnly) != 0 || (rights & kWritingRights) == 0)
            continue;
        if (who != kOwnerWho || (flags & kGroupWho) != 0)
            writers.others = true;
    }
    if (!read.AtEnd())
        return std::nullopt;
    return writers;
}

ListedWriters WritersBesidesOwner(const std::string& path, const struct stat& status)
{
    std::string attribute;
    int error = ReadAttribute(path, kNfs4List, attribute);
    if (error == 0)
        return Decoded(WritersInNfs4List(attribute));
    if (!Absent(error))
        return Unreadable(error);
    for (const char* other : kListsNotRead) {
        if (::lgetxattr(path.c_str(), other, nullptr, 0) >= 0)
            return {{}, ListProblem::OtherKind, 0};
        if (!Absent(errno))
            return Unreadable(errno);
    }
    // With a POSIX list, group bits without write are a mask that lets nobody write.
    if ((status.st_mode & S_IWGRP) == 0)
        return {};
    error = ReadAttribute(path, kAccessList, attribute);
    if (Absent(error))
        return {Writers{true, {}, {}, false}};
    if (error != 0)
        return Unreadable(error);
    return Decoded(WritersInAccessList(attribute));
}

}  // namespace platform
