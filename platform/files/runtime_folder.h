#pragma once
// A runtime folder (XDG_RUNTIME_DIR) of the process's own, for the toolkit where no session's
// folder serves: the program's start when the session's is missing or passed over, the box of
// a start refused before the toolkit started, and runs without a session (tests, the lab
// driver). The toolkit complains on every start when the variable is unset, and runs that
// share a folder share its lock files.

#include "platform/files/temporary_folder.h"

#include <optional>
#include <string>

namespace platform {

// Makes a new folder only this user can enter in HOLDER (the temporary folder unless named), as
// it resolves when every folder above is safe (see ResolveSafeFolder), points XDG_RUNTIME_DIR at
// it and removes it (with what it then holds) when the process exits. Why not, and nothing
// changed, when it cannot be made there: errno is then the system's number for why (ENOSPC for
// a full disk), or 0 where the folders on the way are not safe.
std::optional<std::string> UsePrivateRuntimeFolder(const std::string& holder = TemporaryFolder());

// Removes the folder made above with what it holds, now; nothing when there is none. Only
// async-signal-safe calls: a run that ends from a signal handler or with _exit, where the
// exit's handlers do not run, removes it with this. Called while another thread removes it, it
// returns once that removal has ended.
void RemovePrivateRuntimeFolder();

}  // namespace platform
