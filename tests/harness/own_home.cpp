#include "own_home.h"

#include "platform/files/temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace rivozor::test {

namespace {

std::string home;
// A forked child that exits (a death test's) leaves the home to the process that made it.
pid_t owner = 0;

void RemoveAtExit()
{
    if (getpid() != owner)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

}  // namespace

bool UseOwnHome()
{
    std::string pattern = platform::TemporaryFolder() + "/rivozor-home-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    home = pattern;
    owner = getpid();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    std::atexit(&RemoveAtExit);
    return true;
}

}  // namespace rivozor::test
