#pragma once
// Records of users and groups that a test lays out itself, reads of them that fail as the test
// says, and the owner its user namespace shows for unmapped users: what the machine's own records
// hold decides nothing in a test.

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
        bool in_files = true;  // else only a directory of the name service's has it
    };
    // A group file's record: one number may be on more than one.
    struct Group {
        gid_t number;
        std::string name;
        std::vector<std::string> members;
        bool in_files = true;
    };
    // Each way the records are read.
    enum class Read { UserFile, GroupFile, FindGroup, ServiceUsers, ServiceGroups, NameSources };

    std::map<uid_t, User> users;
    std::vector<Group> groups;
    std::optional<uid_t> unmapped;
    // The sources the name service asks, as its configuration names them.
    std::vector<std::string> sources = {"files", "systemd"};
    // The system's number that a read fails with at once.
    std::map<Read, int> failing;
    // How many times each read was made.
    mutable std::map<Read, int> reads;

    int WalkUsers(platform::RecordSource source,
                  const std::function<void(const platform::UserRecord&)>& each) const override
    {
        const bool files = source == platform::RecordSource::Files;
        if (const int error = Made(files ? Read::UserFile : Read::ServiceUsers))
            return error;
        for (const auto& [uid, user] : users) {
            if (user.in_files || !files)
                each({user.name, uid, user.primary});
        }
        return 0;
    }
    int WalkGroups(platform::RecordSource source,
                   const std::function<void(const platform::GroupRecord&)>& each) const override
    {
        const bool files = source == platform::RecordSource::Files;
        if (const int error = Made(files ? Read::GroupFile : Read::ServiceGroups))
            return error;
        for (const Group& group : groups) {
            if (group.in_files || !files)
                each({group.name, group.number, group.members});
        }
        return 0;
    }
    int FindGroup(gid_t number, std::optional<platform::GroupRecord>& found) const override
    {
        found.reset();
        if (const int error = Made(Read::FindGroup))
            return error;
        for (const Group& group : groups) {
            if (group.number == number) {
                found = platform::GroupRecord{group.name, group.number, group.members};
                break;
            }
        }
        return 0;
    }
    int NameSources(std::vector<std::string>& named) const override
    {
        named = sources;
        return Made(Read::NameSources);
    }
    std::optional<uid_t> UnmappedOwner() const override { return unmapped; }

    int ReadsMade() const
    {
        int made = 0;
        for (const auto& [read, count] : reads)
            made += count;
        return made;
    }

private:
    int Made(Read read) const
    {
        ++reads[read];
        const auto fails = failing.find(read);
        return fails == failing.end() ? 0 : fails->second;
    }
};

}  // namespace platformtest
