#pragma once
// Records of users and groups that a test lays out itself, and the owner its user namespace
// shows for unmapped users: what the machine's own records hold decides nothing in a test.

#include "platform/files/accounts.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platformtest {

class Records final : public platform::Accounts {
public:
    struct User {
        std::string name;
        gid_t primary;
    };
    // A group file's record: one number may be on more than one.
    struct Group {
        gid_t number;
        std::vector<std::string> members;
    };
    std::map<uid_t, User> users;
    std::vector<Group> groups;
    std::optional<uid_t> unmapped;

    std::optional<std::string> UserName(uid_t user) const override
    {
        const auto found = users.find(user);
        return found == users.end() ? std::nullopt : std::optional<std::string>(found->second.name);
    }
    std::vector<std::vector<std::string>> GroupMembers(gid_t group) const override
    {
        std::vector<std::vector<std::string>> records;
        for (const Group& record : groups) {
            if (record.number == group)
                records.push_back(record.members);
        }
        return records;
    }
    std::vector<uid_t> UsersOfPrimaryGroup(gid_t group) const override
    {
        std::vector<uid_t> of;
        for (const auto& [uid, user] : users) {
            if (user.primary == group)
                of.push_back(uid);
        }
        return of;
    }
    std::optional<uid_t> UnmappedOwner() const override { return unmapped; }
};

}  // namespace platformtest
