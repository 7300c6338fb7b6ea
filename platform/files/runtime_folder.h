#pragma once
// A runtime folder (XDG_RUNTIME_DIR) of the process's own, for runs without a session: tests
// and the lab driver. The toolkit complains on every start when the variable is unset, and
// runs that share a folder share its lock files.

namespace platform {

// Makes a new folder only this user can enter, points XDG_RUNTIME_DIR at it and removes it
// (with what it then holds) when the process exits. False (and nothing changed) when it
// cannot be made.
bool UsePrivateRuntimeFolder();

// Removes the folder made above with what it holds, now; nothing when there is none. Only
// async-signal-safe calls: a run that ends from a signal handler or with _exit, where the
// exit's handlers do not run, removes it with this.
void RemovePrivateRuntimeFolder();

}  // namespace platform
