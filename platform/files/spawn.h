#pragma once
// Starting another program: found on PATH, given its argument vector as it is (argv[0] names
// the program), never through a shell, with SIGPIPE at its default as a shell would start it,
// and reaped in the background.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// True when the program started.
bool SpawnDetached(const std::vector<std::string>& argv);

// Tests: the hook gets every argument vector instead of a start, and its answer is the result.
// An empty function starts programs again.
using SpawnHook = std::function<bool(const std::vector<std::string>& argv)>;
void SetSpawnHook(SpawnHook hook);

}  // namespace platform
