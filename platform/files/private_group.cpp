#include "platform/files/private_group.h"

#include <algorithm>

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
        return {false, error};
    if (!name || others_primary)
        return {};
    Found found;
    const auto groups = [&](const GroupRecord& record) {
        if (record.group != group)
            return;
        found.any = true;
        found.users_own = found.users_own && UsersOwn(record, *name);
        found.user_listed = found.user_listed || !record.members.empty();
    };
    if (const int error = accounts.WalkGroups(RecordSource::Files, groups))
        return {false, error};
    // A group the user is not in may be a program's, whose set-group-id runs write for it.
    if (!found.any || !found.users_own || !(user_primary || found.user_listed))
        return {};
    // Another source may give the number to a group of others: where it comes first, or lists it.
    std::optional<GroupRecord> first;
    if (const int error = accounts.FindGroup(group, first))
        return {false, error};
    if (first && !UsersOwn(*first, *name))
        return {};
    if (const int error = accounts.WalkGroups(RecordSource::NameService, groups))
        return {false, error};
    if (const int error = accounts.WalkUsers(RecordSource::NameService, users))
        return {false, error};
    return {found.users_own && !others_primary, 0};
}

}  // namespace platform
