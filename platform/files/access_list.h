#pragma once
// Who besides its owner may write a file, as its access list tells, or its mode where it has
// none. A POSIX access list (system.posix_acl_access) bounds what the owning group and every user
// and group it names may do by the group bits of the mode, which are its mask, and tells who these
// are; the owner's and others' bits are the mode's, list or not. An NFSv4 list (system.nfs4_acl,
// as the kernel's NFS client hands it over) is bounded by no bits of the mode: what it allows
// decides. Some file systems keep a list of another kind beside the mode (an SMB server's, an
// NTFS volume's), which may let others write whatever the mode says.

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace platform {

struct Writers {
    bool owning_group = false;  // the file's own group
    std::vector<uid_t> users;   // named by a POSIX list
    std::vector<gid_t> groups;  // named by a POSIX list
    // Anyone else an NFSv4 list lets write: everyone, the owning group, or a user or group that
    // it names by a name of the server's.
    bool others = false;
};

// Why who may write a file could not be told.
enum class ListProblem {
    None,
    Unreadable,  // its list could not be read, or is no list
    OtherKind,   // it has a list of a kind that is not read here
};

struct ListedWriters {
    Writers writers;
    ListProblem problem = ListProblem::None;
    int error = 0;  // Unreadable: the system's number for why (EINVAL: what was read is no list)
};

// From the system.posix_acl_access attribute's bytes, as the kernel lays them out; nothing where
// they are no such list (the kernel hands over none without the three entries of the mode).
std::optional<Writers> WritersInAccessList(std::string_view attribute);

// From the system.nfs4_acl attribute's bytes, an NFSv4 ACL in XDR: writers are those of the
// entries that allow, on the file itself, a right by which one could put something of theirs in
// the place of what a folder holds or give themselves that right; the owner (OWNER@) is not
// others. Nothing where the bytes are no such list.
std::optional<Writers> WritersInNfs4List(std::string_view attribute);

// Of the file at path (a link itself, not what it leads to), whose status is given.
ListedWriters WritersBesidesOwner(const std::string& path, const struct stat& status);

}  // namespace platform
