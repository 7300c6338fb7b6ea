#include "platform/files/safe_path.h"

#include "platform/files/access_list.h"
#include "platform/files/link_text.h"
#include "platform/files/path_names.h"
#include "platform/files/private_group.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The folders on the way to the system's temporary folder, which no user owns on any sane
// system: inside a user namespace, where root's show the owner of every unmapped user, these
// alone are taken for root's.
constexpr std::string_view kSystemFolders[] = {"/", "/tmp", "/var", "/var/tmp"};

SafePath Refused(const std::string& folder, std::string problem)
{
    SafePath refused;
    refused.problem = "the folder " + folder + " above it " + std::move(problem);
    refused.at = folder;
    return refused;
}

// Who else may write the folder is not known, as what should tell could not be read.
SafePath NotKnown(const std::string& folder, Unread unread, int error, const std::string& what)
{
    SafePath refused = Refused(folder, what + ", so who else may write it is not known");
    refused.unread = unread;
    refused.error = error;
    return refused;
}

// A call on the way failed.
SafePath Failed(int error)
{
    SafePath failed;
    failed.problem = std::strerror(error);
    failed.error = error;
    return failed;
}

SafePath WrittenByOthers(const std::string& folder, const struct stat& status, uid_t owner)
{
    if ((status.st_mode & S_ISVTX) == 0)
        return Refused(folder, "may be written by others and has no sticky bit, so another user could put a folder of "
                               "theirs in its place");
    return Refused(folder, "may be written by others and belongs to user " + std::to_string(owner) +
                               ": a folder others may write is trusted only as root's, with the sticky bit");
}

// Why a user other than root and this one may write the folder through its list or its group,
// or why that is not known; nothing when nobody may.
std::optional<SafePath> WrittenThroughList(const std::string& folder, const struct stat& status, uid_t owner,
                                           const Accounts& accounts)
{
    const ListedWriters listed = WritersBesidesOwner(folder, status);
    switch (listed.problem) {
    case ListProblem::None:
        break;
    case ListProblem::Unreadable:
        return NotKnown(folder, Unread::AccessList, listed.error,
                        std::string("has an access list that cannot be read (") + std::strerror(listed.error) + ")");
    case ListProblem::OtherKind:
        return NotKnown(folder, Unread::ListKind, 0, "has an access list of a kind that is not read here");
    }
    const Writers& writers = listed.writers;
    const uid_t user = ::geteuid();
    if (writers.others ||
        std::ranges::any_of(writers.users, [&](uid_t named) { return named != user && named != 0; }))
        return WrittenByOthers(folder, status, owner);
    std::vector<std::pair<gid_t, std::string>> groups;
    if (writers.owning_group)
        groups.emplace_back(status.st_gid, "its group");
    for (const gid_t named : writers.groups)
        groups.emplace_back(named, "the group " + std::to_string(named) + " that its access list names");
    for (const auto& [group, which] : groups) {
        const PrivateGroup found = UsersPrivateGroup(group, user, accounts);
        if (found.error != 0)
            return NotKnown(folder, Unread::GroupMembers, found.error,
                            "may be written by " + which + ", whose members could not be read (" +
                                std::strerror(found.error) + ")");
        switch (found.unseen) {
        case GroupUnseen::Nothing:
            break;
        case GroupUnseen::AccountNotInFiles:
            return NotKnown(folder, Unread::AccountNotInFiles, 0,
                            "may be written by " + which +
                                ", whose other members cannot be read here: your account is not in the machine's "
                                "own files (/etc/passwd)");
        case GroupUnseen::UnlistedSource: {
            SafePath refused = NotKnown(folder, Unread::UnlistedSource, 0,
                                        "may be written by " + which +
                                            ", whose other members cannot be read here: the name service asks " +
                                            found.source + ", which need not list its users");
            refused.source = found.source;
            return refused;
        }
        }
        if (!found.users_alone)
            return WrittenByOthers(folder, status, owner);
    }
    return std::nullopt;
}

// Why others could put something else in the place of what the folder holds; nothing when only
// root and this user can. A file of any owner that this user namespace does not map shows one
// number, root's among them, and nothing inside tells them apart: a folder of that owner is
// taken for root's only where it is one of the system's own.
std::optional<SafePath> Unsafe(const std::string& folder, const struct stat& status, const Accounts& accounts,
                               std::optional<uid_t> unmapped)
{
    const bool system_folder = std::ranges::find(kSystemFolders, folder) != std::end(kSystemFolders);
    if (status.st_uid == unmapped && !system_folder) {
        SafePath refused = Refused(folder, "belongs to a user outside this user namespace, who cannot be known inside "
                                           "it and could put a folder of theirs in its place");
        refused.owner_unknown = true;
        return refused;
    }
    const uid_t owner = status.st_uid == unmapped ? 0 : status.st_uid;
    if (owner != 0 && owner != ::geteuid())
        return Refused(folder, "belongs to user " + std::to_string(owner) +
                                   ", who could put a folder of theirs in its place");
    // Only an entry's owner may move it, whoever else may write.
    if ((status.st_mode & S_ISVTX) != 0 && owner == 0)
        return std::nullopt;
    if ((status.st_mode & S_IWOTH) != 0)
        return WrittenByOthers(folder, status, owner);
    return WrittenThroughList(folder, status, owner, accounts);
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
    if (path.empty() || path.front() != '/') {
        SafePath relative;
        relative.problem = "its path is not absolute";
        return relative;
    }
    const std::optional<uid_t> unmapped = accounts.UnmappedOwner();
    std::string at = "/";
    struct stat status {};
    if (::lstat(at.c_str(), &status) != 0)
        return Failed(errno);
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
            return Failed(errno);
        if (S_ISLNK(status.st_mode)) {
            // What it leads to is checked as the rest is, and the path found goes around it: a
            // link its owner changes later (in a folder with the sticky bit) changes nothing.
            std::string target;
            if (++links > kMostLinks)
                return Failed(ELOOP);
            if (!ReadLinkText(next, target))
                return Failed(errno);
            // Every path found begins at the root: an absolute target starts there again.
            if (target.starts_with('/'))
                at.erase(1);
            PushNames(target, left);
            continue;
        }
        if (!S_ISDIR(status.st_mode))
            return Failed(ENOTDIR);
        if (std::optional<SafePath> unsafe = Unsafe(next, status, accounts, unmapped))
            return std::move(*unsafe);
        at = next;
    }
    SafePath found;
    found.path = std::move(at);
    return found;
}

}  // namespace platform
