#pragma once
// A folder of this user's alone, where what it holds can be trusted: files at a name everyone
// can predict in a folder everyone may write (the temporary folder) can be made first, or held,
// by another user.

#include "platform/files/safe_path.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

// Where a path was found wanting as a folder of the user's alone: what the user can do about it
// differs (another temporary folder, room made, what is there removed or closed).
enum class OwnFolderFault {
    None,
    Above,     // a folder above it is not safe, or cannot be followed
    System,    // it could not be made or looked at: the problem is the system's reason
    InTheWay,  // something else is at its name: a link, a file, another user's folder, or a
               // folder of the user's that others may enter
};

struct OwnFolderPath : SafePath {
    OwnFolderFault fault = OwnFolderFault::None;
    struct stat found {};  // what is at its name, for InTheWay
};

// What is wrong with the mode of a folder of the user's that is not 0700, the first of these
// that holds: its group or others have rights on it; it does not give its owner all of read,
// write and enter; it has a set-user-id, set-group-id or sticky bit (which `chmod 700` leaves
// on a folder).
enum class ModeFault { None, Open, NotUsers, SpecialBits };
ModeFault FolderModeFault(mode_t mode);

// Why what was found at a path is not a file of this user's of the type (S_IFDIR, S_IFREG,
// S_IFSOCK), in a few words for a line; nothing when it is. What a folder of the user's alone
// holds is checked so too: another user may have put it there while the folder was open.
struct NotOwn {
    std::string why;
    bool owner_unknown = false;  // its owner is one that this user namespace does not map
};
std::optional<NotOwn> NotUsersOwn(const struct stat& found, mode_t type, const Accounts& accounts = SystemAccounts());

// Whether path is a folder of this user's alone: itself a folder (not a link to one), owned by
// the process's effective user, mode 0700, with every folder above it, as the path resolves,
// safe (see ResolveSafeFolder), so that nobody else can swap it for one of theirs between its
// check and its use. The path to use is the one found.
OwnFolderPath FindOwnFolder(const std::string& path, const Accounts& accounts = SystemAccounts());

// Makes path such a folder (mode 0700) when nothing is there and the folders above it are safe;
// a folder already there must be one, as it is not changed.
OwnFolderPath MakeOwnFolder(const std::string& path, const Accounts& accounts = SystemAccounts());

}  // namespace platform
