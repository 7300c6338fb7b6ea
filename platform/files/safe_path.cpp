#include "platform/files/safe_path.h"

#include "platform/files/link_text.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Why others could put something else in the place of what the folder holds; nothing when only
// root and this user can.
std::optional<std::string> Unsafe(const std::string& folder, const struct stat& status)
{
    const std::string named = "the folder " + folder + " above it ";
    if (status.st_uid != 0 && status.st_uid != ::geteuid())
        return named + "belongs to user " + std::to_string(status.st_uid) +
               ", who could put a folder of theirs in its place";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return std::nullopt;
    if ((status.st_mode & S_ISVTX) == 0)
        return named +
               "may be written by others and has no sticky bit, so another user could put a folder of theirs in its place";
    if (status.st_uid != 0)
        return named + "may be written by others and belongs to user " + std::to_string(status.st_uid) +
               ": a folder others may write is trusted only as root's, with the sticky bit";
    return std::nullopt;
}

// The names of a path, the first last, as a stack of what is left to follow.
void PushNames(const std::string& path, std::vector<std::string>& left)
{
    std::string::size_type end = path.size();
    while (end > 0) {
        const std::string::size_type slash = path.rfind('/', end - 1);
        const std::string::size_type begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin)
            left.push_back(path.substr(begin, end - begin));
        if (slash == std::string::npos)
            break;
        end = slash;
    }
}

std::string Parent(const std::string& folder)
{
    const std::string::size_type slash = folder.rfind('/');
    return slash == 0 ? "/" : folder.substr(0, slash);
}

}  // namespace

SafePath ResolveSafeFolder(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return {{}, "its path is not absolute"};
    std::string at = "/";
    struct stat status {};
    if (::lstat(at.c_str(), &status) != 0)
        return {{}, std::strerror(errno)};
    if (std::optional<std::string> unsafe = Unsafe(at, status))
        return {{}, std::move(unsafe)};
    std::vector<std::string> left;
    PushNames(path, left);
    for (int links = 0; !left.empty();) {
        const std::string name = std::move(left.back());
        left.pop_back();
        if (name == ".")
            continue;
        if (name == "..") {
            // A folder above one checked, checked already.
            at = Parent(at);
            continue;
        }
        const std::string next = (at == "/" ? at : at + "/") + name;
        if (::lstat(next.c_str(), &status) != 0)
            return {{}, std::strerror(errno)};
        if (S_ISLNK(status.st_mode)) {
            // What it leads to is checked as the rest is, and the path found goes around it: a
            // link its owner changes later (in a folder with the sticky bit) changes nothing.
            std::string target;
            if (++links > kMostLinks)
                return {{}, std::strerror(ELOOP)};
            if (!ReadLinkText(next, target))
                return {{}, std::strerror(errno)};
            if (target.starts_with('/'))
                at = "/";
            PushNames(target, left);
            continue;
        }
        if (!S_ISDIR(status.st_mode))
            return {{}, std::strerror(ENOTDIR)};
        if (std::optional<std::string> unsafe = Unsafe(next, status))
            return {{}, std::move(unsafe)};
        at = next;
    }
    return {at, std::nullopt};
}

}  // namespace platform
