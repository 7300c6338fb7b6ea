/*
 * Both questions go to the file system on each call, and a failed call of whatever cause answers
 * false.
 */
#include "platform/files/path_status.h"

#include <sys/stat.h>

namespace platform::detail {

bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace platform::detail
