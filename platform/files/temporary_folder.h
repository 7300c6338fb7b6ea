#pragma once
// The temporary folder: $TMPDIR when it names a folder by an absolute path, else /tmp. A
// relative one names another folder in each working folder (two copies started from two
// folders would each keep a lock of their own), and one that is missing holds nothing made
// there: both are taken as unset, as a relative XDG_RUNTIME_DIR is.

#include <string>

namespace platform {

// Without a trailing '/', unless it is the root.
std::string TemporaryFolder();

}  // namespace platform
