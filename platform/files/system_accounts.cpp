#include "platform/files/accounts.h"

#include "platform/files/name_sources.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <mutex>
#include <pwd.h>

namespace platform {

namespace {

constexpr char kUserFile[] = "/etc/passwd";
constexpr char kGroupFile[] = "/etc/group";
constexpr char kNameServiceFile[] = "/etc/nsswitch.conf";

// A record's strings go in a buffer its caller gives; a group of many members needs more than
// any first guess, and no sane record more than the last.
constexpr std::size_t kFirstBuffer = 4096;
constexpr std::size_t kLargestBuffer = 1u << 24;

UserRecord UserOf(const passwd& record) { return {record.pw_name, record.pw_uid, record.pw_gid}; }

GroupRecord GroupOf(const struct group& record)
{
    GroupRecord group{record.gr_name, record.gr_gid, {}};
    for (char** member = record.gr_mem; member != nullptr && *member != nullptr; ++member)
        group.members.emplace_back(*member);
    return group;
}

// Reads record after record with `next`, one of the C library's reentrant readers, which says
// ENOENT at the end and ERANGE for a record its buffer does not hold (read again then).
template <typename Record, typename Next, typename Each>
int ReadAll(Next next, Each each)
{
    std::vector<char> buffer(kFirstBuffer);
    for (;;) {
        Record record {};
        Record* found = nullptr;
        const int error = next(&record, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < kLargestBuffer) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error == ENOENT || (error == 0 && found == nullptr))
            return 0;
        if (error != 0)
            return error;
        each(*found);
    }
}

template <typename Record, typename Next, typename Each>
int ReadFile(const char* path, Next next, Each each)
{
    FILE* file = std::fopen(path, "re");
    if (file == nullptr)
        return errno == ENOENT ? 0 : errno;
    // The reader notes where each record starts: a stream not yet told where it is asks the
    // kernel, a system call a record.
    if (::fseeko(file, 0, SEEK_SET) != 0) {
        const int error = errno;
        std::fclose(file);
        return error;
    }
    const auto from_file = [&](Record* record, char* buffer, size_t size, Record** found) {
        return next(file, record, buffer, size, found);
    };
    const int error = ReadAll<Record>(from_file, each);
    std::fclose(file);
    return error;
}

// The group file as the lookup of a user's groups at login reads it: every line is a record to it,
// one marked as a comment or indented too, where the readers of records skip those. Each line is
// handed to the same parser behind a first character that is neither, and the record's name has
// that character taken off again.
int ReadGroupFileAsLogin(const std::function<void(const GroupRecord&)>& each)
{
    FILE* file = std::fopen(kGroupFile, "re");
    if (file == nullptr)
        return errno == ENOENT ? 0 : errno;
    std::string lines;
    char* line = nullptr;
    size_t size = 0;
    errno = 0;
    while (::getline(&line, &size, file) >= 0) {
        lines += '_';
        lines += line;
        if (lines.back() != '\n')
            lines += '\n';
    }
    const int read_error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    std::free(line);
    std::fclose(file);
    if (read_error != 0)
        return read_error;
    if (lines.empty())
        return 0;
    FILE* marked = ::fmemopen(lines.data(), lines.size(), "r");
    if (marked == nullptr)
        return errno;
    const auto from_lines = [&](struct group* record, char* buffer, size_t length, struct group** found) {
        return ::fgetgrent_r(marked, record, buffer, length, found);
    };
    const int error = ReadAll<struct group>(from_lines, [&](const struct group& record) {
        GroupRecord group = GroupOf(record);
        group.name.erase(0, 1);
        each(group);
    });
    std::fclose(marked);
    return error;
}

// A walk through the name service's records of a kind has one position for the whole process.
// Its sources that cannot be reached end it as its end does: the C library tells them apart from
// the end only for a source that asks to be tried again.
std::mutex& Walking()
{
    static std::mutex walking;
    return walking;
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

class SystemRecords final : public Accounts {
public:
    int WalkUsers(RecordSource source, const std::function<void(const UserRecord&)>& each) const override
    {
        const auto read = [&](const passwd& record) { each(UserOf(record)); };
        if (source == RecordSource::Files)
            return ReadFile<passwd>(kUserFile, ::fgetpwent_r, read);
        const std::lock_guard<std::mutex> lock(Walking());
        ::setpwent();
        const int error = ReadAll<passwd>(::getpwent_r, read);
        ::endpwent();
        return error;
    }

    int WalkGroups(RecordSource source, const std::function<void(const GroupRecord&)>& each) const override
    {
        const auto read = [&](const struct group& record) { each(GroupOf(record)); };
        if (source == RecordSource::Files)
            return ReadGroupFileAsLogin(each);
        const std::lock_guard<std::mutex> lock(Walking());
        ::setgrent();
        const int error = ReadAll<struct group>(::getgrent_r, read);
        ::endgrent();
        return error;
    }

    int FindGroup(gid_t group, std::optional<GroupRecord>& found) const override
    {
        found.reset();
        std::vector<char> buffer(kFirstBuffer);
        struct group record {};
        struct group* result = nullptr;
        int error = 0;
        while ((error = ::getgrgid_r(group, &record, buffer.data(), buffer.size(), &result)) == ERANGE &&
               buffer.size() < kLargestBuffer)
            buffer.resize(buffer.size() * 2);
        // Some sources say that nothing is found in words of their own.
        if (error == ENOENT || error == ESRCH)
            return 0;
        if (error == 0 && result != nullptr)
            found = GroupOf(*result);
        return error;
    }

    int NameSources(std::vector<std::string>& sources) const override
    {
        return ReadNameSources(kNameServiceFile, sources);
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
