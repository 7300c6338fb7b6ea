#pragma once

#include <string>

namespace rivozor::test {

// A Unix-domain socket listening at path that never accepts: a running copy that is stopped
// or hangs. Its descriptor, for the caller to close; -1 when it cannot be made.
int ListenSilently(const std::string& path);

}  // namespace rivozor::test
