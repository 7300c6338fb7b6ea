/*
 * Reads TMPDIR afresh on each call and accepts a symbolic link to a folder, since stat follows it.
 */
#include "platform/files/temporary_folder.h"

#include <cstdlib>
#include <sys/stat.h>

namespace platform {

std::string TemporaryFolder()
{
    const char* named = std::getenv("TMPDIR");
    struct stat status {};
    if (named == nullptr || *named != '/' || ::stat(named, &status) != 0 || !S_ISDIR(status.st_mode))
        return "/tmp";
    std::string folder = named;
    // "/var/tmp//" becomes "/var/tmp", and "//" stops at "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace platform
