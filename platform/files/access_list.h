#pragma once
// Who may write a file through its group bits. Where the file has an extended POSIX access list,
// those bits are the list's mask: they bound what the owning group and every user and group the
// list names may do, and the list tells who these are. The owner's bits and others' bits are the
// mode's, list or not.

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace platform {

struct GroupWriters {
    bool owning_group = false;  // the file's own group
    std::vector<uid_t> users;   // named by the list
    std::vector<gid_t> groups;  // named by the list
};

// From the system.posix_acl_access attribute's bytes, as the kernel lays them out; nothing where
// they are no such list.
std::optional<GroupWriters> WritersInAccessList(std::string_view attribute);

// Of the file at path (a link itself, not what it leads to), whose status is given: without an
// extended list (or a file system that keeps none) its group alone, as its mode says; nothing,
// errno telling why, where its list cannot be read.
std::optional<GroupWriters> WritersThroughGroup(const std::string& path, const struct stat& status);

}  // namespace platform
