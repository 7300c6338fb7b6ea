#include "platform/files/accounts.h"

#include <cerrno>
#include <fstream>
#include <grp.h>
#include <mutex>
#include <pwd.h>

namespace platform {

namespace {

// A record's strings go in a buffer its caller gives; a group of many members needs more than
// any first guess.
template <typename Record, typename Key, typename Lookup>
std::optional<Record> FindRecord(Key key, Lookup lookup, std::vector<char>& buffer)
{
    Record record {};
    Record* found = nullptr;
    for (buffer.resize(4096);; buffer.resize(buffer.size() * 2)) {
        const int error = lookup(key, &record, buffer.data(), buffer.size(), &found);
        if (error != ERANGE || buffer.size() >= (1u << 24))
            break;
    }
    if (found == nullptr)
        return std::nullopt;
    return record;
}

// Whether the user namespace's map, as the kernel lists it (a range a line: first inside,
// first outside, count), holds user. Without a map to read, every user is taken as mapped: an
// owner is then judged by its number, as outside any namespace.
bool Mapped(uid_t user)
{
    std::ifstream map("/proc/self/uid_map");
    if (!map)
        return true;
    unsigned long long inside = 0;
    unsigned long long outside = 0;
    unsigned long long count = 0;
    while (map >> inside >> outside >> count) {
        if (user >= inside && user - inside < count)
            return true;
    }
    return false;
}

std::vector<std::string> Members(const struct group& record)
{
    std::vector<std::string> members;
    for (char** member = record.gr_mem; member != nullptr && *member != nullptr; ++member)
        members.emplace_back(*member);
    return members;
}

// A walk through every record of a kind has one position for the whole process.
std::mutex& Walking()
{
    static std::mutex walking;
    return walking;
}

class SystemRecords final : public Accounts {
public:
    std::optional<std::string> UserName(uid_t user) const override
    {
        std::vector<char> buffer;
        const std::optional<passwd> found = FindRecord<passwd>(user, ::getpwuid_r, buffer);
        if (!found)
            return std::nullopt;
        return std::string(found->pw_name);
    }

    std::vector<std::vector<std::string>> GroupMembers(gid_t group) const override
    {
        // The lookup by number stops at the first record; the walk reads every record, but only
        // those a source lists in a walk (a directory may list none). A record both find is
        // there twice, which changes nothing of who is in the group.
        std::vector<std::vector<std::string>> records;
        std::vector<char> buffer;
        if (const std::optional<struct group> found = FindRecord<struct group>(group, ::getgrgid_r, buffer))
            records.push_back(Members(*found));
        const std::lock_guard<std::mutex> lock(Walking());
        ::setgrent();
        while (const struct group* record = ::getgrent()) {
            if (record->gr_gid == group)
                records.push_back(Members(*record));
        }
        ::endgrent();
        return records;
    }

    std::vector<uid_t> UsersOfPrimaryGroup(gid_t group) const override
    {
        const std::lock_guard<std::mutex> lock(Walking());
        std::vector<uid_t> users;
        ::setpwent();
        while (const passwd* record = ::getpwent()) {
            if (record->pw_gid == group)
                users.push_back(record->pw_uid);
        }
        ::endpwent();
        return users;
    }

    std::optional<uid_t> UnmappedOwner() const override
    {
        std::ifstream shown("/proc/sys/kernel/overflowuid");
        uid_t overflow = 0;
        if (!(shown >> overflow) || Mapped(overflow))
            return std::nullopt;
        return overflow;
    }
};

}  // namespace

const Accounts& SystemAccounts()
{
    static const SystemRecords records;
    return records;
}

}  // namespace platform
