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
std::optional<std::string> NotOwn(const struct stat& status, const Accounts& accounts)
{
    if (S_ISLNK(status.st_mode))
        return "it is a symbolic link";
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != ::geteuid()) {
        // The number shown for every user this user namespace does not map is nobody's to name.
        if (status.st_uid == accounts.UnmappedOwner())
            return std::string("it belongs to a user outside this user namespace");
        return "it belongs to user " + std::to_string(status.st_uid);
    }
    if ((status.st_mode & 07777) != kOwnMode) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        return std::string("its mode is ") + mode + ", not 0700";
    }
    return std::nullopt;
}

// The folder's path as its safe holder resolves, with its own name kept: a link there is
// itself what is checked, not what it leads to.
SafePath InSafeHolder(const std::string& path, const Accounts& accounts)
{
    std::string::size_type end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const std::string::size_type slash = path.rfind('/', end - 1);
    if (path.empty() || slash == std::string::npos)
        return ResolveSafeFolder(path, accounts);
    SafePath holder = ResolveSafeFolder(slash == 0 ? "/" : path.substr(0, slash), accounts);
    if (holder.problem)
        return holder;
    if (holder.path != "/")
        holder.path += '/';
    holder.path.append(path, slash + 1, end - slash - 1);
    return holder;
}

OwnFolderPath Failed(OwnFolderFault fault, std::optional<std::string> problem)
{
    OwnFolderPath failed;
    failed.problem = std::move(problem);
    failed.fault = fault;
    return failed;
}

// The system refused, errno telling why.
OwnFolderPath SystemFailed()
{
    const int error = errno;
    OwnFolderPath failed = Failed(OwnFolderFault::System, std::strerror(error));
    failed.error = error;
    return failed;
}

OwnFolderPath Checked(SafePath found, const Accounts& accounts)
{
    struct stat status {};
    if (::lstat(found.path.c_str(), &status) != 0)
        return SystemFailed();
    if (std::optional<std::string> problem = NotOwn(status, accounts)) {
        OwnFolderPath failed = Failed(OwnFolderFault::InTheWay, std::move(problem));
        failed.found = status;
        return failed;
    }
    OwnFolderPath own;
    own.path = std::move(found.path);
    return own;
}

}  // namespace

OwnFolderPath FindOwnFolder(const std::string& path, const Accounts& accounts)
{
    SafePath found = InSafeHolder(path, accounts);
    return found.problem ? Failed(OwnFolderFault::Above, std::move(found.problem)) : Checked(std::move(found), accounts);
}

OwnFolderPath MakeOwnFolder(const std::string& path, const Accounts& accounts)
{
    SafePath found = InSafeHolder(path, accounts);
    if (found.problem)
        return Failed(OwnFolderFault::Above, std::move(found.problem));
    // The mode made is narrowed by the umask, never widened: set whole on a folder made here.
    if (::mkdir(found.path.c_str(), kOwnMode) == 0) {
        if (::chmod(found.path.c_str(), kOwnMode) != 0)
            return SystemFailed();
    } else if (errno != EEXIST) {
        return SystemFailed();
    }
    return Checked(std::move(found), accounts);
}

}  // namespace platform
