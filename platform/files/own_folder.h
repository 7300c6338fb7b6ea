#pragma once
// A folder of this user's alone, where what it holds can be trusted: files at a name everyone
// can predict in a folder everyone may write (the temporary folder) can be made first, or held,
// by another user.

#include "platform/files/safe_path.h"

#include <string>

namespace platform {

// Whether path is a folder of this user's alone: itself a folder (not a link to one), owned by
// the process's effective user, mode 0700, with every folder above it, as the path resolves,
// safe (see ResolveSafeFolder), so that nobody else can swap it for one of theirs between its
// check and its use. The path to use is the one found.
SafePath FindOwnFolder(const std::string& path, const Accounts& accounts = SystemAccounts());

// Makes path such a folder (mode 0700) when nothing is there and the folders above it are safe;
// a folder already there must be one, as it is not changed.
SafePath MakeOwnFolder(const std::string& path, const Accounts& accounts = SystemAccounts());

}  // namespace platform
