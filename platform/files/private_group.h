#pragma once
// Whether a group holds this user alone: the group of the user's own that each user has on many
// systems, which a umask of 002 leaves able to write the user's folders. Only the machine's own
// files hand over every record they hold: a network directory may list none of its records in a
// walk, and a user may be given a group that no record shows (by the login's configuration, or by
// the group's password). So a group is the user's alone only where those files keep it as the
// user's own: named as the user is there, listing nobody else, the user in it, and no other
// user's primary group; and where the name service, asked too, shows no record of its number
// that says otherwise. Where the user is not in those files, or the name service asks a source
// that need not list its records, who else is in the group cannot be read here: a user of such a
// source may have it as their own primary group, and no record that is read shows them.

#include "platform/files/accounts.h"

namespace platform {

// Why who else is in the group cannot be read, where no record read shows another.
enum class GroupUnseen {
    Nothing,
    AccountNotInFiles,  // the user is not in the machine's own files
    UnlistedSource,     // the name service asks a source that need not list its records
};

struct PrivateGroup {
    bool users_alone = false;
    int error = 0;  // the records could not all be read: the system's number for why
    GroupUnseen unseen = GroupUnseen::Nothing;
    std::string source;  // UnlistedSource: the first such source, as the configuration names it
};

PrivateGroup UsersPrivateGroup(gid_t group, uid_t user, const Accounts& accounts);

}  // namespace platform
