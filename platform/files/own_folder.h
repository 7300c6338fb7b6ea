#pragma once
// A folder of this user's alone, where what it holds can be trusted: files at a name everyone
// can predict in a folder everyone may write (the temporary folder) can be made first, or held,
// by another user.

#include <optional>
#include <string>

namespace platform {

// Whether path is a folder of this user's alone: itself a folder (not a link to one), owned by
// the process's effective user, mode 0700, in a folder that others may not write to, or that
// has the sticky bit (as the temporary folder has), so that nobody else can swap it for one of
// theirs between its check and its use.
bool IsOwnFolder(const std::string& path);

// Makes path a folder of this user's alone (mode 0700) when nothing is there and the folder
// that holds it is safe (see IsOwnFolder); a folder already there must be one, as it is not
// changed. Nothing when it is, else why not, in a
// few words for a line ("it belongs to user 65534").
std::optional<std::string> MakeOwnFolder(const std::string& path);

}  // namespace platform
