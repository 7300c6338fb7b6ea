#include "platform/files/safe_path.h"

#include "platform/files/access_list.h"
#include "platform/files/link_text.h"
#include "platform/files/path_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Whether only this user is in the group: as in the group of the user's own that each user has
// on many systems (every record of its number lists nobody or only the user, and it is no other
// user's primary group). A group nobody is in may be a program's, whose set-group-id runs write
// for it.
bool UsersAlone(gid_t group, const Accounts& accounts)
{
    const uid_t user = ::geteuid();
    const std::vector<std::vector<std::string>> records = accounts.GroupMembers(group);
    const std::optional<std::string> name = accounts.UserName(user);
    if (records.empty() || !name)
        return false;
    bool listed = false;
    for (const std::vector<std::string>& members : records) {
        if (std::ranges::any_of(members, [&](const std::string& member) { return member != *name; }))
            return false;
        listed = listed || !members.empty();
    }
    const std::vector<uid_t> primary = accounts.UsersOfPrimaryGroup(group);
    if (std::ranges::any_of(primary, [&](uid_t of) { return of != user; }))
        return false;
    return listed || !primary.empty();
}

// The folders on the way to the system's temporary folder, which no user owns on any sane
// system: inside a user namespace, where root's show the owner of every unmapped user, these
// alone are taken for root's.
constexpr std::string_view kSystemFolders[] = {"/", "/tmp", "/var", "/var/tmp"};

SafePath Refused(std::string problem, bool owner_unknown = false)
{
    SafePath refused;
    refused.problem = std::move(problem);
    refused.owner_unknown = owner_unknown;
    return refused;
}

// Whether a user other than root and this one may write the folder through its group bits: a
// member of its group, or one whom its access list names or puts in a group it names.
std::optional<bool> OthersWriteThroughGroup(const std::string& folder, const struct stat& status,
                                            const Accounts& accounts)
{
    const std::optional<GroupWriters> writers = WritersThroughGroup(folder, status);
    if (!writers)
        return std::nullopt;
    const uid_t user = ::geteuid();
    return (writers->owning_group && !UsersAlone(status.st_gid, accounts)) ||
           std::ranges::any_of(writers->users, [&](uid_t named) { return named != user && named != 0; }) ||
           std::ranges::any_of(writers->groups, [&](gid_t named) { return !UsersAlone(named, accounts); });
}

// Why others could put something else in the place of what the folder holds; nothing when only
// root and this user can. A file of any owner that this user namespace does not map shows one
// number, root's among them, and nothing inside tells them apart: a folder of that owner is
// taken for root's only where it is one of the system's own.
std::optional<SafePath> Unsafe(const std::string& folder, const struct stat& status, const Accounts& accounts,
                               std::optional<uid_t> unmapped)
{
    const std::string named = "the folder " + folder + " above it ";
    const bool system_folder = std::ranges::find(kSystemFolders, folder) != std::end(kSystemFolders);
    if (status.st_uid == unmapped && !system_folder)
        return Refused(named + "belongs to a user outside this user namespace, who cannot be known inside it and "
                               "could put a folder of theirs in its place",
                       true);
    const uid_t owner = status.st_uid == unmapped ? 0 : status.st_uid;
    if (owner != 0 && owner != ::geteuid())
        return Refused(named + "belongs to user " + std::to_string(owner) +
                       ", who could put a folder of theirs in its place");
    const std::optional<bool> group_writes = OthersWriteThroughGroup(folder, status, accounts);
    if (!group_writes)
        return Refused(named + "has an access list that cannot be read (" + std::strerror(errno) +
                       "), so who else may write it is not known");
    if ((status.st_mode & S_IWOTH) == 0 && !*group_writes)
        return std::nullopt;
    if ((status.st_mode & S_ISVTX) == 0)
        return Refused(named + "may be written by others and has no sticky bit, so another user could put a folder "
                               "of theirs in its place");
    if (owner != 0)
        return Refused(named + "may be written by others and belongs to user " + std::to_string(owner) +
                       ": a folder others may write is trusted only as root's, with the sticky bit");
    return std::nullopt;
}

// The names of a path, the first last, put on the stack of what is left to follow.
void PushNames(const std::string& path, std::vector<std::string>& left)
{
    const std::vector<std::string> names = NamesOf(path);
    left.insert(left.end(), names.rbegin(), names.rend());
}

}  // namespace

SafePath ResolveSafeFolder(const std::string& path, const Accounts& accounts)
{
    if (path.empty() || path.front() != '/')
        return {{}, "its path is not absolute"};
    const std::optional<uid_t> unmapped = accounts.UnmappedOwner();
    std::string at = "/";
    struct stat status {};
    if (::lstat(at.c_str(), &status) != 0)
        return {{}, std::strerror(errno)};
    if (std::optional<SafePath> unsafe = Unsafe(at, status, accounts, unmapped))
        return std::move(*unsafe);
    std::vector<std::string> left;
    PushNames(path, left);
    for (int links = 0; !left.empty();) {
        const std::string name = std::move(left.back());
        left.pop_back();
        if (name == ".")
            continue;
        if (name == "..") {
            // A folder above one checked, checked already.
            at = HolderOf(at);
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
            // Every path found begins at the root: an absolute target starts there again.
            if (target.starts_with('/'))
                at.erase(1);
            PushNames(target, left);
            continue;
        }
        if (!S_ISDIR(status.st_mode))
            return {{}, std::strerror(ENOTDIR)};
        if (std::optional<SafePath> unsafe = Unsafe(next, status, accounts, unmapped))
            return std::move(*unsafe);
        at = next;
    }
    return {at, std::nullopt};
}

}  // namespace platform
