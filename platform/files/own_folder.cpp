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

// Why a folder whose holder others may write to without the sticky bit cannot be the user's
// alone: any of them may rename it away and put a folder of theirs at its name, between any
// check of it and its use, so that what the check found is not what is used.
std::optional<std::string> UnsafeHolder(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    const std::string holder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat status {};
    if (::stat(holder.c_str(), &status) != 0)
        return std::nullopt;
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (status.st_mode & S_ISVTX) != 0)
        return std::nullopt;
    return "the folder that holds it, " + holder +
           ", may be written by others and has no sticky bit, so another user could put a folder of theirs in its place";
}

}  // namespace

bool IsOwnFolder(const std::string& path)
{
    struct stat status {};
    return !path.empty() && !UnsafeHolder(path) && ::lstat(path.c_str(), &status) == 0 && !NotOwn(status);
}

std::optional<std::string> MakeOwnFolder(const std::string& path)
{
    if (std::optional<std::string> unsafe = UnsafeHolder(path))
        return unsafe;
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
