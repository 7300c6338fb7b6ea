#include "platform/files/own_folder.h"

#include "platform/files/path_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kOwnMode = 0700;

// What a file that is not of this type is, for a line.
std::string NotOfType(mode_t type)
{
    switch (type) {
    case S_IFDIR: return "it is not a folder";
    case S_IFSOCK: return "it is not a socket";
    default: return "it is not a regular file";
    }
}

// The folder's path as its safe holder resolves, with its own name kept: a link there is
// itself what is checked, not what it leads to.
SafePath InSafeHolder(const std::string& path, const Accounts& accounts)
{
    std::string_view named = path;
    while (named.size() > 1 && named.back() == '/')
        named.remove_suffix(1);
    const std::size_t name_at = LastNameAt(named);
    if (name_at == 0)
        return ResolveSafeFolder(path, accounts);
    SafePath holder = ResolveSafeFolder(HolderOf(named), accounts);
    if (holder.problem)
        return holder;
    if (holder.path != "/")
        holder.path += '/';
    holder.path += named.substr(name_at);
    return holder;
}

OwnFolderPath Failed(OwnFolderFault fault, std::optional<std::string> problem)
{
    OwnFolderPath failed;
    failed.problem = std::move(problem);
    failed.fault = fault;
    return failed;
}

// A folder above it not safe, or not followed: why, as the folders' check found it.
OwnFolderPath FailedAbove(SafePath found)
{
    OwnFolderPath failed;
    static_cast<SafePath&>(failed) = std::move(found);
    failed.fault = OwnFolderFault::Above;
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

// The special bits of a mode by name, for a line.
std::string SpecialBits(mode_t mode)
{
    constexpr std::pair<mode_t, const char*> kBits[] = {
        {S_ISUID, "set-user-id"}, {S_ISGID, "set-group-id"}, {S_ISVTX, "sticky"}};
    std::string named = "the";
    int count = 0;
    for (const auto& [bit, name] : kBits) {
        if ((mode & bit) != 0)
            named += (count++ == 0 ? " " : " and ") + std::string(name);
    }
    return named + (count == 1 ? " bit" : " bits");
}

// Why a folder of the user's is not the user's alone by its mode; nothing when it is.
std::optional<NotOwn> WrongMode(mode_t mode)
{
    char shown[8];
    std::snprintf(shown, sizeof shown, "%04o", static_cast<unsigned>(mode & 07777));
    const std::string head = std::string("its mode is ") + shown + ", not 0700";
    switch (FolderModeFault(mode)) {
    case ModeFault::None: return std::nullopt;
    case ModeFault::Open: return NotOwn{head};
    case ModeFault::NotUsers: return NotOwn{head + ": it does not give you all of read, write and enter"};
    case ModeFault::SpecialBits: return NotOwn{head + ": it has " + SpecialBits(mode)};
    }
    return std::nullopt;
}

OwnFolderPath Checked(SafePath found, const Accounts& accounts)
{
    struct stat status {};
    if (::lstat(found.path.c_str(), &status) != 0)
        return SystemFailed();
    std::optional<NotOwn> not_own = NotUsersOwn(status, S_IFDIR, accounts);
    if (!not_own)
        not_own = WrongMode(status.st_mode);
    if (not_own) {
        OwnFolderPath failed = Failed(OwnFolderFault::InTheWay, std::move(not_own->why));
        failed.owner_unknown = not_own->owner_unknown;
        failed.found = status;
        return failed;
    }
    OwnFolderPath own;
    own.path = std::move(found.path);
    return own;
}

}  // namespace

ModeFault FolderModeFault(mode_t mode)
{
    if ((mode & 077) != 0)
        return ModeFault::Open;
    if ((mode & 0700) != 0700)
        return ModeFault::NotUsers;
    if ((mode & 07000) != 0)
        return ModeFault::SpecialBits;
    return ModeFault::None;
}

std::optional<NotOwn> NotUsersOwn(const struct stat& found, mode_t type, const Accounts& accounts)
{
    if (S_ISLNK(found.st_mode))
        return NotOwn{"it is a symbolic link"};
    if ((found.st_mode & S_IFMT) != type)
        return NotOwn{NotOfType(type)};
    if (found.st_uid != ::geteuid()) {
        // The number shown for every user this user namespace does not map is nobody's to name.
        if (found.st_uid == accounts.UnmappedOwner())
            return NotOwn{"it belongs to a user outside this user namespace, who cannot be known inside it", true};
        return NotOwn{"it belongs to user " + std::to_string(found.st_uid)};
    }
    return std::nullopt;
}

OwnFolderPath FindOwnFolder(const std::string& path, const Accounts& accounts)
{
    SafePath found = InSafeHolder(path, accounts);
    return found.problem ? FailedAbove(std::move(found)) : Checked(std::move(found), accounts);
}

OwnFolderPath MakeOwnFolder(const std::string& path, const Accounts& accounts)
{
    SafePath found = InSafeHolder(path, accounts);
    if (found.problem)
        return FailedAbove(std::move(found));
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
