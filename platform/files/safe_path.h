#pragma once
// A folder's path that no other user can make lead elsewhere. Whoever may rename an entry of a
// folder on the way (its owner; anyone, where all may write it without the sticky bit) can put
// a folder or a link of theirs in the place of the next one, between any check of a path and
// its use; so every folder from the root down must be root's or this user's, and closed to
// others unless it is root's with the sticky bit (as /tmp is), where only an entry's owner may
// move it. A group that holds only this user (see private_group.h) is not others; an access
// list's named users and groups are judged as a group is, and a folder with a list that cannot be
// read is others'. Inside a user namespace, the owner shown for every user it does not map is
// taken for root only on the system's own folders on the way to its temporary folder (/, /tmp,
// /var, /var/tmp): anywhere else it may be another user. The mode decides before any list or
// record is read: the folders with the sticky bit or open to all, and those closed to the group,
// cost no walk through the records of users and groups.

#include "platform/files/accounts.h"

#include <optional>
#include <string>

namespace platform {

// What could not be read of a folder on the way, so that who else may write it is not known.
enum class Unread {
    Nothing,
    GroupMembers,  // the records of a group that may write it
    AccessList,    // its access list, or what it has in a list's place is no list
    ListKind,      // its access list is of a kind not read here
    // Who else is in a group that may write it: the user's account is not in the machine's
    // files, or the name service asks a source that need not list its records (`source`).
    AccountNotInFiles,
    UnlistedSource,
};

// What a path was found to be: the path to use, or why there is none.
struct SafePath {
    // From the root, with no link, "." or ".." in it: what the checks found, which nobody else
    // can change afterwards. Empty when there is a problem.
    std::string path;
    // Why not, in a few words for a line, naming the folder at fault.
    std::optional<std::string> problem;
    // The problem is an owner that this user namespace does not map: nobody inside can tell
    // who it is.
    bool owner_unknown = false;
    // The folder on the way that the problem names.
    std::string at;
    Unread unread = Unread::Nothing;
    std::string source;  // UnlistedSource: as the name service's configuration names it
    // The system's number for the problem, where a call failed (ENOSPC: a full disk).
    int error = 0;
};

// Follows an absolute path from the root one name at a time, each link as it leads, and finds
// every folder on the way safe, the last one too. Its problem words name a folder as above the
// one the caller keeps in that path ("the folder /x above it belongs to user 1001, ...").
SafePath ResolveSafeFolder(const std::string& path, const Accounts& accounts = SystemAccounts());

}  // namespace platform
