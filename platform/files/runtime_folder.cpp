#include "platform/files/runtime_folder.h"

#include "platform/files/temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::string& Folder()
{
    static std::string folder;
    return folder;
}

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

bool UsePrivateRuntimeFolder()
{
    if (!Folder().empty())
        return true;
    std::string pattern = TemporaryFolder() + "/rivozor-runtime-XXXXXX";
    // mkdtemp makes the folder with mode 0700, as the toolkit wants a runtime folder.
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    Folder() = pattern;
    setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    std::atexit(&RemoveFolder);
    return true;
}

}  // namespace platform
