#pragma once
// Who is behind a file's owner or group: the system's records of users and groups, and the
// owner the kernel shows for one that this user namespace does not map.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class Accounts {
public:
    virtual ~Accounts() = default;
    // Nothing where no record has the user.
    virtual std::optional<std::string> UserName(uid_t user) const = 0;
    // The names each record that carries the group's number lists, one list a record: the group
    // file may give one number to more than one name, and the kernel lets in the members of
    // every one. None where no record has the number.
    virtual std::vector<std::vector<std::string>> GroupMembers(gid_t group) const = 0;
    // Every user whose record has the group as the user's own (primary) group.
    virtual std::vector<uid_t> UsersOfPrimaryGroup(gid_t group) const = 0;
    // The owner that a file of an unmapped user (root's, among others) shows here; nothing where
    // every user is mapped, as outside any user namespace, and that number is a user's own.
    virtual std::optional<uid_t> UnmappedOwner() const = 0;
};

// As the system's name service and the kernel tell.
const Accounts& SystemAccounts();

}  // namespace platform
