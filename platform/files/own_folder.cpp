#include "platform/files/own_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kOwnMode = 0700;

// Why the status of a path is not that of a folder of this user's alone; nothing when it is.
std::optional<std::string> NotOwn(const struct stat& status)
{
    if (S_ISLNK(status.st_mode))
        return "it is a symbolic link";
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != ::geteuid())
        return "it belongs to user " + std::to_string(status.st_uid);
    if ((status.st_mode & 07777) != kOwnMode) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        return std::string("its mode is ") + mode + ", not 0700";
    }
    return std::nullopt;
}

}  // namespace

bool IsOwnFolder(const std::string& path)
{
    struct stat status {};
    return !path.empty() && ::lstat(path.c_str(), &status) == 0 && !NotOwn(status);
}

std::optional<std::string> MakeOwnFolder(const std::string& path)
{
    // The mode made is narrowed by the umask, never widened: set whole on a folder made here.
    if (::mkdir(path.c_str(), kOwnMode) == 0) {
        if (::chmod(path.c_str(), kOwnMode) != 0)
            return std::strerror(errno);
    } else if (errno != EEXIST) {
        return std::strerror(errno);
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return std::strerror(errno);
    return NotOwn(status);
}

}  // namespace platform
