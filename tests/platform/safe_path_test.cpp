// Who may change a folder above the one the program keeps, where the owner and group numbers
// alone do not tell: a group that may write it, and the owner a user namespace shows for users
// it does not map. The records of users and groups are the test's own, never the machine's;
// folders of other owners are made as root makes them (chown).
#include "platform/files/own_folder.h"
#include "platform/files/safe_path.h"

#include "account_records.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Numbers no record of the machine's is needed for: the user a root test becomes, another user,
// another group, and the owner a user namespace shows for unmapped users.
constexpr uid_t kPlain = 4300;
constexpr uid_t kOther = 4301;
constexpr gid_t kOtherGroup = 4302;
constexpr uid_t kOverflow = 65534;

using platformtest::Records;

std::string WrittenByOthers(const fs::path& folder)
{
    return "the folder " + folder.string() +
           " above it may be written by others and has no sticky bit, so another user could put a folder of "
           "theirs in its place";
}

class SafePath : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "safe-path-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        shared = fs::canonical(pattern);
        // As the temporary folder is where root can make one; a plain user's test has one of
        // its own instead.
        fs::permissions(shared, fs::perms(root ? 01777 : 0700), fs::perm_options::replace);
    }
    void TearDown() override { fs::remove_all(shared); }

    // A folder in the shared one with an owner, a group and a mode, and one of the user's in it.
    fs::path Above(const char* name, uid_t owner, gid_t group, unsigned mode) const
    {
        const fs::path above = shared / name;
        EXPECT_EQ(::mkdir(above.c_str(), 0700), 0);
        EXPECT_EQ(::mkdir((above / "holder").c_str(), 0700), 0);
        if (root) {
            EXPECT_EQ(::chown((above / "holder").c_str(), user, ::getegid()), 0);
            EXPECT_EQ(::chown(above.c_str(), owner, group), 0);
        }
        EXPECT_EQ(::chmod(above.c_str(), mode), 0);
        return above;
    }

    const bool root = ::geteuid() == 0;
    // Root's rights are dropped to this user's for what a plain user finds.
    const uid_t user = root ? kPlain : ::geteuid();
    // One the test may give a folder: root may give any, a plain user its own.
    const gid_t group = root ? kPlain : ::getegid();
    fs::path shared;
};

// A folder its group may write is the user's alone where the group holds the user and nobody
// else: the group of the user's own that each user has on many systems, which a umask of 002
// leaves writable. Any other group's members, or users whose primary group it is, could put a
// folder of theirs in the place of what it holds.
TEST_F(SafePath, WrittenByItsGroupIsSafeWhereTheGroupHoldsOnlyTheUser)
{
    enum class In { Nobody, Primary, Listed };  // how a user is in the folder's group
    const struct Row {
        const char* name;
        unsigned mode;
        bool roots;  // else the user's
        bool known;  // the group has a record
        In user_in;
        In other_in;
        bool safe;
    } rows[] = {
        {"the user's own group, as the user's primary", 0775, false, true, In::Primary, In::Nobody, true},
        {"the user's own group, listing the user", 0775, false, true, In::Listed, In::Nobody, true},
        {"the user's own group, on a folder of root's", 0775, true, true, In::Primary, In::Nobody, true},
        {"the user's own group, with the sticky bit", 01775, false, true, In::Primary, In::Nobody, true},
        {"the user's own group, open to others too", 0777, false, true, In::Primary, In::Nobody, false},
        {"a group listing another user too", 0775, false, true, In::Primary, In::Listed, false},
        {"another user's primary group too", 0775, false, true, In::Primary, In::Primary, false},
        {"another user's primary group, listing the user", 0775, false, true, In::Listed, In::Primary, false},
        {"a group nobody is in", 0775, false, true, In::Nobody, In::Nobody, false},
        {"a group with no record", 0775, false, false, In::Nobody, In::Nobody, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.roots && !root)
            continue;
        fs::remove_all(shared / "above");
        const fs::path above = Above("above", row.roots ? 0 : user, group, row.mode);
        Records records;
        records.users[user] = {"me", row.user_in == In::Primary ? group : kOtherGroup};
        records.users[kOther] = {"other", row.other_in == In::Primary ? group : kOtherGroup};
        if (row.known) {
            std::vector<std::string>& members = records.groups[group];
            for (const auto& [in, name] : {std::pair(row.user_in, "me"), std::pair(row.other_in, "other")}) {
                if (in == In::Listed)
                    members.emplace_back(name);
            }
        }
        if (root) {
            ASSERT_TRUE(::setegid(group) == 0 && ::seteuid(user) == 0);
        }
        const platform::SafePath found = platform::ResolveSafeFolder((above / "holder").string(), records);
        if (root) {
            ASSERT_TRUE(::seteuid(0) == 0 && ::setegid(0) == 0);
        }
        EXPECT_EQ(found.problem, row.safe ? std::nullopt : std::optional<std::string>(WrittenByOthers(above)));
        EXPECT_EQ(found.path, row.safe ? (above / "holder").string() : "");
    }
}

// In a user namespace that maps only some users, a file of any other shows one owner number:
// / and the temporary folder show it where only the user is mapped. Nobody inside can make a
// file of that owner, so its folders are judged as root's; outside such a namespace the same
// number is a user's (nobody's) like any other.
TEST_F(SafePath, OfTheOwnerShownForUnmappedUsersIsJudgedAsRoots)
{
    if (!root)
        GTEST_SKIP() << "giving a folder another owner takes root";
    const std::string owned = " above it belongs to user 65534, who could put a folder of theirs in its place";
    const struct Row {
        const char* name;
        unsigned mode;
        bool unmapped;  // the namespace does not map the owner
        bool safe;
        bool open;  // else the owner is told
    } rows[] = {
        {"closed to others", 0755, true, true, false},
        {"open to all with the sticky bit", 01777, true, true, false},
        {"written by its group with the sticky bit", 01775, true, true, false},
        {"open to all without the sticky bit", 0777, true, false, true},
        {"written by its group without the sticky bit", 0775, true, false, true},
        {"closed to others, where that number is a user's", 0755, false, false, false},
        {"open to all with the sticky bit, where that number is a user's", 01777, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(shared / "above");
        // The group an unmapped one shows too, which no record of the test's has.
        const fs::path above = Above("above", kOverflow, kOverflow, row.mode);
        Records records;
        records.users[user] = {"me", group};
        if (row.unmapped)
            records.unmapped = kOverflow;
        ASSERT_TRUE(::setegid(group) == 0 && ::seteuid(user) == 0);
        const platform::SafePath found = platform::ResolveSafeFolder((above / "holder").string(), records);
        ASSERT_TRUE(::seteuid(0) == 0 && ::setegid(0) == 0);
        std::optional<std::string> expected;
        if (!row.safe)
            expected = row.open ? WrittenByOthers(above) : "the folder " + above.string() + owned;
        EXPECT_EQ(found.problem, expected);
    }
}

// The same, as the kernel shows it: in a namespace of its own that maps only the user (as
// unprivileged sandboxes make), a child makes its folder below / and the temporary folder, which
// show the unmapped owner, and below folders of a user it does not map.
TEST_F(SafePath, IsFoundInAUserNamespaceThatMapsOnlyTheUser)
{
    const struct Row {
        const char* name;
        uid_t owner;
        unsigned mode;
        bool safe;
    } rows[] = {
        {"the user's", user, 0755, true},
        {"another user's, closed to others", kOther, 0755, true},
        {"another user's, open to all with the sticky bit", kOther, 01777, true},
        {"another user's, open to all without the sticky bit", kOther, 0777, false},
    };
    std::vector<const Row*> tried;
    for (const Row& row : rows) {
        if (root || row.owner == user) {
            Above(row.name, row.owner, row.owner == user ? group : kOtherGroup, row.mode);
            tried.push_back(&row);
        }
    }
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child alone goes into the namespace: a process with more than one thread cannot.
        ::close(results[0]);
        std::string told;
        const bool dropped = !root || (::setgroups(0, nullptr) == 0 && ::setresgid(group, group, group) == 0 &&
                                       ::setresuid(user, user, user) == 0);
        if (!dropped || ::unshare(CLONE_NEWUSER) != 0) {
            told = std::string("skip ") + std::strerror(errno) + "\n";
        } else {
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << user << ' ' << user << " 1";
            std::ofstream("/proc/self/gid_map") << group << ' ' << group << " 1";
            struct stat top {};
            told = "/ shows " + std::to_string(::lstat("/", &top) == 0 ? top.st_uid : 0) + "\n";
            for (const Row* row : tried) {
                const std::string own = (shared / row->name / "holder" / "rivozor-own").string();
                told += platform::MakeOwnFolder(own).problem.value_or("") + "\n";
            }
        }
        [[maybe_unused]] const ssize_t written = ::write(results[1], told.data(), told.size());
        ::_exit(0);
    }
    ::close(results[1]);
    std::string told;
    char bytes[512];
    for (ssize_t got; (got = ::read(results[0], bytes, sizeof bytes)) > 0;)
        told.append(bytes, static_cast<std::size_t>(got));
    ::close(results[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (told.starts_with("skip "))
        GTEST_SKIP() << "no user namespace here: " << told;
    std::vector<std::string> lines;
    for (std::string::size_type begin = 0, end; (end = told.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(told.substr(begin, end - begin));
    ASSERT_EQ(lines.size(), tried.size() + 1) << told;
    uid_t overflow = 0;
    std::ifstream("/proc/sys/kernel/overflowuid") >> overflow;
    EXPECT_EQ(lines[0], "/ shows " + std::to_string(overflow)) << "root is mapped";
    for (std::size_t at = 0; at < tried.size(); ++at) {
        SCOPED_TRACE(tried[at]->name);
        EXPECT_EQ(lines[at + 1], tried[at]->safe ? "" : WrittenByOthers(shared / tried[at]->name));
        EXPECT_EQ(fs::exists(shared / tried[at]->name / "holder" / "rivozor-own"), tried[at]->safe);
    }
}

}  // namespace
