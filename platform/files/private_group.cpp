#include "platform/files/private_group.h"

#include "platform/files/name_sources.h"

#include <algorithm>
#include <set>
#include <utility>

namespace platform {

namespace {

// A record of the number that lets in nobody but the user of that name.
bool UsersOwn(const GroupRecord& record, const std::string& name)
{
    return record.name == name &&
           std::ranges::all_of(record.members, [&](const std::string& member) { return member == name; });
}

// What the records a source holds of the group say.
struct Found {
    bool any = false;
    bool users_own = true;
    bool user_listed = false;
};

PrivateGroup Unreadable(int error)
{
    PrivateGroup unread;
    unread.error = error;
    return unread;
}

PrivateGroup Unseen(GroupUnseen why, std::string source)
{
    PrivateGroup unseen;
    unseen.unseen = why;
    unseen.source = std::move(source);
    return unseen;
}

}  // namespace

PrivateGroup UsersPrivateGroup(gid_t group, uid_t user, const Accounts& accounts)
{
    std::optional<std::string> name;
    bool user_primary = false;
    bool others_primary = false;
    const auto users = [&](const UserRecord& record) {
        if (record.user == user && !name)
            name = record.name;
        if (record.primary == group)
            (record.user == user ? user_primary : others_primary) = true;
    };
    if (const int error = accounts.WalkUsers(RecordSource::Files, users))
        return Unreadable(error);
    if (others_primary)
        return {};
    Found found;
    std::set<std::string> listed;
    const auto groups = [&](const GroupRecord& record) {
        if (record.group != group)
            return;
        found.any = true;
        found.users_own = found.users_own && name && UsersOwn(record, *name);
        found.user_listed = found.user_listed || !record.members.empty();
        listed.insert(record.members.begin(), record.members.end());
    };
    if (const int error = accounts.WalkGroups(RecordSource::Files, groups))
        return Unreadable(error);
    // Without the user's name, two members listed are another user at least.
    if (!name)
        return listed.size() > 1 ? PrivateGroup{} : Unseen(GroupUnseen::AccountNotInFiles, {});
    // A group the user is not in may be a program's, whose set-group-id runs write for it.
    if (!found.any || !found.users_own || !(user_primary || found.user_listed))
        return {};
    // Another source may give the number to a group of others: where it comes first, or lists it.
    std::optional<GroupRecord> first;
    if (const int error = accounts.FindGroup(group, first))
        return Unreadable(error);
    if (first && !UsersOwn(*first, *name))
        return {};
    if (const int error = accounts.WalkGroups(RecordSource::NameService, groups))
        return Unreadable(error);
    if (const int error = accounts.WalkUsers(RecordSource::NameService, users))
        return Unreadable(error);
    if (!found.users_own || others_primary)
        return {};
    std::vector<std::string> sources;
    if (const int error = accounts.NameSources(sources))
        return Unreadable(error);
    const auto unlisted = std::ranges::find_if(sources, [](const std::string& source) { return !ListsEveryRecord(source); });
    if (unlisted != sources.end())
        return Unseen(GroupUnseen::UnlistedSource, *unlisted);
    PrivateGroup alone;
    alone.users_alone = true;
    return alone;
}

}  // namespace platform
