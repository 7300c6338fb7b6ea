// Who may change a folder above the one the program keeps, where the owner and group numbers
// alone do not tell: a group that may write it (and every record of its number), an access list
// that names others, and the owner a user namespace shows for users it does not map. The records
// of users and groups are the test's own, never the machine's; folders of other owners are made
// as root makes them (chown).
#include "platform/files/own_folder.h"
#include "platform/files/safe_path.h"

#include "access_list_bytes.h"
#include "account_records.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

std::string OfAnUnknownOwner(const fs::path& folder)
{
    return "the folder " + folder.string() +
           " above it belongs to a user outside this user namespace, who cannot be known inside it and could put a "
           "folder of theirs in its place";
}

// What a forked child (one thread, so that it may enter namespaces of its own) tells, a line a
// result; "skip WHY" where it could not do what it was for.
std::vector<std::string> ToldByChild(const std::function<std::string()>& run)
{
    int results[2];
    if (::pipe(results) != 0)
        return {"skip no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(results[0]);
        const std::string told = run();
        [[maybe_unused]] const ssize_t written = ::write(results[1], told.data(), told.size());
        ::_exit(0);
    }
    ::close(results[1]);
    std::string told;
    char bytes[512];
    for (ssize_t got; child > 0 && (got = ::read(results[0], bytes, sizeof bytes)) > 0;)
        told.append(bytes, static_cast<std::size_t>(got));
    ::close(results[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return {"skip the child did not end well: " + told};
    std::vector<std::string> lines;
    for (std::string::size_type begin = 0, end; (end = told.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(told.substr(begin, end - begin));
    return lines;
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

    // The folder "above" made anew, root's or the user's, with the user's group.
    fs::path AboveAnew(bool roots, unsigned mode) const
    {
        fs::remove_all(shared / "above");
        return Above("above", roots ? 0 : user, group, mode);
    }

    // What the user finds of the folder below `above`: a root test drops its rights to the user's
    // for the look and takes them back after.
    platform::SafePath ResolveAsUser(const fs::path& above, const Records& records) const
    {
        if (root)
            EXPECT_TRUE(::setegid(group) == 0 && ::seteuid(user) == 0);
        const platform::SafePath found = platform::ResolveSafeFolder((above / "holder").string(), records);
        if (root)
            EXPECT_TRUE(::seteuid(0) == 0 && ::setegid(0) == 0);
        return found;
    }

    const bool root = ::geteuid() == 0;
    // Root's rights are dropped to this user's for what a plain user finds.
    const uid_t user = root ? kPlain : ::geteuid();
    // One the test may give a folder: root may give any, a plain user its own.
    const gid_t group = root ? kPlain : ::getegid();
    fs::path shared;
};

// A folder its group may write is the user's alone where the group is the user's own private
// group as the machine's own files keep it: named as the user is there, the user in it, nobody else
// listed, and no other user's primary group; the group of the user's own that each user has on
// many systems, which a umask of 002 leaves writable. Any other group may have members that no
// walk of the records shows (a directory that lists none, a group's password, a login's
// configuration), and whoever is in it could put a folder of theirs in the place of what it holds.
TEST_F(SafePath, WrittenByItsGroupIsSafeWhereTheGroupIsTheUsersOwnInTheMachinesFiles)
{
    using Group = Records::Group;
    const struct Row {
        const char* name;
        unsigned mode;
        bool roots;  // else the user's
        bool user_primary;
        bool other_primary;
        std::vector<Group> records;  // of the folder's group
        bool safe;
        bool user_in_files = true;
        bool other_in_files = true;
    } rows[] = {
        {"the user's own group, as the user's primary", 0775, false, true, false, {{group, "me", {}}}, true},
        {"the user's own group, listing the user", 0775, false, false, false, {{group, "me", {"me"}}}, true},
        {"the user's own group, on a folder of root's", 0775, true, true, false, {{group, "me", {}}}, true},
        {"the user's own group, with the sticky bit", 01775, false, true, false, {{group, "me", {}}}, true},
        {"the user's own group, open to others too", 0777, false, true, false, {{group, "me", {}}}, false},
        {"a group listing another user too", 0775, false, true, false, {{group, "me", {"me", "other"}}}, false},
        {"another user's primary group too", 0775, false, true, true, {{group, "me", {}}}, false},
        {"another user's primary group, listing the user", 0775, false, false, true, {{group, "me", {"me"}}}, false},
        {"a second record of its number, listing another user", 0775, false, true, false,
         {{group, "me", {}}, {group, "share", {"other"}}}, false},
        // Whoever has the second name's password is let in by it.
        {"a second record of its number, under another name", 0775, false, true, false,
         {{group, "me", {}}, {group, "share", {"me"}}}, false},
        {"a group named otherwise", 0775, false, true, false, {{group, "staff", {}}}, false},
        {"a group that only a directory keeps", 0775, false, true, false, {{group, "me", {}, false}}, false},
        {"a second record in a directory, listing another user", 0775, false, true, false,
         {{group, "me", {}}, {group, "me", {"other"}, false}}, false},
        {"another user's primary group in a directory", 0775, false, true, true, {{group, "me", {}}}, false, true,
         false},
        {"a group the user is not in", 0775, false, false, false, {{group, "me", {}}}, false},
        {"a group with no record", 0775, false, true, false, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.roots && !root)
            continue;
        const fs::path above = AboveAnew(row.roots, row.mode);
        Records records;
        records.users[user] = {"me", row.user_primary ? group : kOtherGroup, row.user_in_files};
        records.users[kOther] = {"other", row.other_primary ? group : kOtherGroup, row.other_in_files};
        records.groups = row.records;
        const platform::SafePath found = ResolveAsUser(above, records);
        EXPECT_EQ(found.problem, row.safe ? std::nullopt : std::optional<std::string>(WrittenByOthers(above)));
        EXPECT_EQ(found.path, row.safe ? (above / "holder").string() : "");
    }
}

// A read of the records that fails is not one that found nobody: a folder its group may write is
// refused whichever read failed, in words naming the folder and the system's reason.
TEST_F(SafePath, WrittenByItsGroupIsRefusedWhereItsRecordsCannotBeRead)
{
    using Read = Records::Read;
    const fs::path above = Above("above", user, group, 0775);
    for (const Read read : {Read::UserFile, Read::GroupFile, Read::FindGroup, Read::ServiceGroups, Read::ServiceUsers,
                            Read::NameSources}) {
        SCOPED_TRACE(static_cast<int>(read));
        Records records;
        records.users[user] = {"me", group};
        records.groups = {{group, "me", {}}};
        EXPECT_EQ(ResolveAsUser(above, records).problem, std::nullopt) << "the user's own group, read";
        records.failing[read] = EIO;
        const platform::SafePath found = ResolveAsUser(above, records);
        EXPECT_EQ(found.problem, "the folder " + above.string() +
                                     " above it may be written by its group, whose members could not be read (" +
                                     std::strerror(EIO) + "), so who else may write it is not known");
        EXPECT_EQ(found.unread, platform::Unread::GroupMembers);
        EXPECT_EQ(found.error, EIO);
        EXPECT_EQ(found.at, above.string());
        EXPECT_EQ(found.path, "");
    }
}

// Who else is in the folder's group cannot be read where the user is not in the machine's own
// files (a directory's account), or where the name service asks a source that need not list its
// users (a directory that answers lookups alone): a user of it may have the group as their
// primary, and no walk shows them. Such a folder is refused as not known, in words saying why;
// one whose records show another user in its group is refused as written by others.
TEST_F(SafePath, WrittenByItsGroupIsNotJudgedWhereItsMembersCannotAllBeListed)
{
    const std::string unlisted_members = "the folder %s above it may be written by its group, whose other members "
                                         "cannot be read here: ";
    const struct Row {
        const char* name;
        bool user_in_files;
        std::vector<std::string> sources;
        std::vector<Records::Group> records;
        platform::Unread unread;
        std::string why;  // after the words above; empty: written by others
        std::string source = {};
        bool other_primary = false;
    } rows[] = {
        {"a user that only a directory keeps", false, {"files", "systemd"}, {{group, "me", {}}},
         platform::Unread::AccountNotInFiles, "your account is not in the machine's own files (/etc/passwd)"},
        {"a user that only a directory keeps, in a group of two listed", false, {"files"},
         {{group, "share", {"other", "third"}}}, platform::Unread::Nothing, ""},
        {"a user that only a directory keeps, another's primary group", false, {"files"}, {{group, "me", {}}},
         platform::Unread::Nothing, "", "", true},
        {"a source that need not list its users", true, {"files", "sss", "systemd"}, {{group, "me", {}}},
         platform::Unread::UnlistedSource, "the name service asks sss, which need not list its users", "sss"},
        {"files read through compatibility entries", true, {"compat"}, {{group, "me", {}}},
         platform::Unread::UnlistedSource, "the name service asks compat, which need not list its users", "compat"},
        {"a source that need not list its users, another user listed", true, {"files", "ldap"},
         {{group, "me", {"me", "other"}}}, platform::Unread::Nothing, ""},
    };
    const fs::path above = Above("above", user, group, 0775);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Records records;
        records.users[user] = {"me", group, row.user_in_files};
        records.users[kOther] = {"other", row.other_primary ? group : kOtherGroup};
        records.groups = row.records;
        records.sources = row.sources;
        const platform::SafePath found = ResolveAsUser(above, records);
        std::string expected = WrittenByOthers(above);
        if (!row.why.empty()) {
            expected = unlisted_members;
            expected.replace(expected.find("%s"), 2, above.string());
            expected += row.why + ", so who else may write it is not known";
        }
        EXPECT_EQ(found.problem, expected);
        EXPECT_EQ(found.unread, row.unread);
        EXPECT_EQ(found.source, row.source);
        EXPECT_EQ(found.path, "");
    }
}

// The mode decides first: a folder root's with the sticky bit (as /tmp), one open to all, or one
// closed to its group costs no read of the records, however many the system has; a folder its
// group may write and others may not is the only one that does.
TEST_F(SafePath, TheModeDecidesBeforeAnyRecordIsRead)
{
    const struct Row {
        const char* name;
        unsigned mode;
        bool roots;
        bool safe;
        bool reads;
    } rows[] = {
        {"root's, open to all with the sticky bit", 01777, true, true, false},
        {"root's, written by its group with the sticky bit", 01770, true, true, false},
        {"the user's, closed to others", 0700, false, true, false},
        {"the user's, read by others", 0755, false, true, false},
        {"the user's, open to all", 0777, false, false, false},
        {"the user's, open to all with the sticky bit", 01777, false, false, false},
        {"the user's, written by its group", 0775, false, true, true},
    };
    Records records;
    records.users[user] = {"me", group};
    records.groups = {{group, "me", {}}};
    // What the folders above the test's own cost, whatever they are where it runs.
    [[maybe_unused]] const platform::SafePath the_shared = platform::ResolveSafeFolder(shared.string(), records);
    const int above_the_shared = records.ReadsMade();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.roots && !root)
            continue;
        const fs::path above = AboveAnew(row.roots, row.mode);
        records.reads.clear();
        const platform::SafePath found = ResolveAsUser(above, records);
        EXPECT_EQ(found.problem.has_value(), !row.safe) << found.problem.value_or("");
        EXPECT_EQ(records.ReadsMade() - above_the_shared > 0, row.reads);
    }
}

// In a user namespace that maps only some users, a file of any other shows one owner number,
// root's and other users' alike: nothing inside tells them apart, so a folder of that owner is
// refused, whatever its mode, unless it is one of the system's own on the way to /tmp (see the
// namespace below). Outside such a namespace the same number is a user's (nobody's) like any
// other.
TEST_F(SafePath, OfTheOwnerShownForUnmappedUsersIsRefusedOutsideTheSystemsOwnFolders)
{
    if (!root)
        GTEST_SKIP() << "giving a folder another owner takes root";
    const std::string owned = " above it belongs to user 65534, who could put a folder of theirs in its place";
    const struct Row {
        const char* name;
        unsigned mode;
        bool unmapped;  // the namespace does not map the owner
    } rows[] = {
        {"closed to others", 0755, true},
        {"open to all with the sticky bit", 01777, true},
        {"written by its group with the sticky bit", 01775, true},
        {"open to all without the sticky bit", 0777, true},
        {"closed to others, where that number is a user's", 0755, false},
        {"open to all with the sticky bit, where that number is a user's", 01777, false},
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
        const platform::SafePath found = ResolveAsUser(above, records);
        EXPECT_EQ(found.problem, row.unmapped ? OfAnUnknownOwner(above) : "the folder " + above.string() + owned);
        EXPECT_EQ(found.owner_unknown, row.unmapped);
        EXPECT_EQ(found.path, "");
    }
}

// The same, as the kernel shows it: a child enters a user namespace of its own that maps only
// the user (as unprivileged sandboxes make), with the test's folder bound over /tmp in a mount
// namespace of its own, so that /, /tmp and the folders in it show the unmapped owner as they
// show it there. / and /tmp are taken for root's: the program starts with TMPDIR unset, or a
// folder of the user's own in /tmp; a folder of another user, or of root's own that is not the
// system's, is refused whatever its mode.
TEST_F(SafePath, InAUserNamespaceOnlyTheSystemsOwnFoldersOfAnUnmappedOwnerAreTakenForRoots)
{
    if (!root)
        GTEST_SKIP() << "binding a folder over /tmp and giving folders other owners take root";
    const struct Row {
        const char* name;  // of a folder in /tmp that holds the user's; nullptr: /tmp itself
        uid_t owner;
        unsigned mode;
        bool safe;
    } rows[] = {
        {nullptr, 0, 01777, true},
        {"the user's", user, 0700, true},
        {"another user's, closed to others", kOther, 0755, false},
        {"another user's, open to all with the sticky bit", kOther, 01777, false},
        {"another user's, open to all without the sticky bit", kOther, 0777, false},
        {"root's, not the system's", 0, 0755, false},
    };
    for (const Row& row : rows) {
        if (row.name != nullptr)
            Above(row.name, row.owner, row.owner == user ? group : kOtherGroup, row.mode);
    }
    const auto own = [](const Row& row) {
        return row.name == nullptr ? std::string("/tmp/rivozor-own") : "/tmp/" + std::string(row.name) + "/holder/rivozor-own";
    };
    const std::vector<std::string> told = ToldByChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(shared.c_str(), "/tmp", nullptr, MS_BIND, nullptr) != 0)
            return std::string("skip no mount namespace here: ") + std::strerror(errno) + "\n";
        // Still dumpable once the user's: its own maps are then its own to write.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
            ::setresuid(user, user, user) != 0 || ::prctl(PR_SET_DUMPABLE, 1) != 0 || ::unshare(CLONE_NEWUSER) != 0)
            return std::string("skip no user namespace here: ") + std::strerror(errno) + "\n";
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << user << ' ' << user << " 1";
        std::ofstream("/proc/self/gid_map") << group << ' ' << group << " 1";
        struct stat top {};
        std::string lines = "/tmp shows " + std::to_string(::lstat("/tmp", &top) == 0 ? top.st_uid : 0) + " to " +
                            std::to_string(::geteuid()) + "\n";
        for (const Row& row : rows) {
            const platform::OwnFolderPath made = platform::MakeOwnFolder(own(row));
            lines += made.problem.value_or("") + (made.owner_unknown ? " (unknown)" : "") + "\n";
        }
        return lines;
    });
    ASSERT_FALSE(told.empty());
    if (told.front().starts_with("skip "))
        GTEST_SKIP() << told.front();
    ASSERT_EQ(told.size(), std::size(rows) + 1);
    uid_t overflow = 0;
    std::ifstream("/proc/sys/kernel/overflowuid") >> overflow;
    EXPECT_EQ(told[0], "/tmp shows " + std::to_string(overflow) + " to " + std::to_string(user)) << "root is unmapped";
    for (std::size_t at = 0; at < std::size(rows); ++at) {
        const Row& row = rows[at];
        SCOPED_TRACE(row.name != nullptr ? row.name : "/tmp itself");
        EXPECT_EQ(told[at + 1], row.safe ? "" : OfAnUnknownOwner(fs::path("/tmp") / row.name) + " (unknown)");
        const fs::path made = row.name == nullptr ? shared / "rivozor-own" : shared / row.name / "holder" / "rivozor-own";
        EXPECT_EQ(fs::exists(made), row.safe);
    }
}

// The machine's own files are read for the folder's group, every record of its number, as the
// kernel lets in the members of each, and through the system's name service too: a child binds a
// group file of the test's own over /etc/group (and a user file over /etc/passwd, and a name
// service that asks the files alone) in a mount namespace of its own, and finds the folder with
// the user's rights. A group file the user cannot read tells nobody's membership; a line that the
// readers of records skip as a comment gives its members the group at login all the same.
TEST_F(SafePath, EveryRecordOfItsGroupNumberIsReadFromTheSystemsGroupFile)
{
    if (!root)
        GTEST_SKIP() << "binding files of the test's own over /etc takes root";
    constexpr gid_t kShared = 3301;
    const fs::path above = Above("above", user, kShared, 0775);
    const fs::path users = shared / "passwd";
    const fs::path groups = shared / "group";
    // The machine's own name service may ask a directory; the child's asks the files alone.
    const fs::path services = shared / "nsswitch.conf";
    std::ofstream(services) << "passwd: files\ngroup: files\n";
    std::ofstream(users) << "me:x:" << user << ':' << kShared << "::/:/bin/sh\nother:x:" << kOther << ':'
                         << kOtherGroup << "::/:/bin/sh\n";
    // A group no machine has, by which the child sees whether the name service reads the file.
    const std::string probe = "rivozor-probe-group:x:4399:\n";
    const std::string unread = "the folder " + above.string() +
                               " above it may be written by its group, whose members could not be read (" +
                               std::strerror(EACCES) + "), so who else may write it is not known";
    const struct Row {
        const char* name;
        std::string records;
        std::string problem;
        bool unreadable = false;  // the group file closed to the user
    } rows[] = {
        {"one record, of the user's alone", "me:x:3301:\n", ""},
        {"a second record of its number, listing another user", "me:x:3301:\nshare:x:3301:other\n",
         WrittenByOthers(above)},
        {"a second record of its number, under another name", "me:x:3301:\nshare:x:3301:me\n", WrittenByOthers(above)},
        {"one record, named otherwise", "staff:x:3301:\n", WrittenByOthers(above)},
        // The lookup of a user's groups at login reads a line marked as a comment as a record.
        {"a line marked as a comment, listing another user", "me:x:3301:\n#share:x:3301:other\n",
         WrittenByOthers(above)},
        {"an indented line, listing another user", "me:x:3301:\n  share:x:3301:other\n", WrittenByOthers(above)},
        {"a line marked as a comment, of another number", "me:x:3301:\n#share:x:3302:other\n", ""},
        {"one record, of the user's alone, in a file the user cannot read", "me:x:3301:\n", unread, true},
    };
    std::ofstream(groups) << probe;
    const std::vector<std::string> told = ToldByChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(users.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(groups.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(services.c_str(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0)
            return std::string("skip no mount namespace here: ") + std::strerror(errno) + "\n";
        if (::getgrnam("rivozor-probe-group") == nullptr)
            return std::string("skip the name service does not read /etc/group\n");
        std::string lines;
        for (const Row& row : rows) {
            // Written in place: the file bound over /etc/group is the same.
            std::ofstream(groups, std::ios::trunc) << probe << row.records;
            if (::chmod(groups.c_str(), row.unreadable ? 0 : 0644) != 0 || ::setegid(kShared) != 0 ||
                ::seteuid(user) != 0)
                return std::string("skip ") + std::strerror(errno) + "\n";
            lines += platform::ResolveSafeFolder((above / "holder").string()).problem.value_or("") + "\n";
            if (::seteuid(0) != 0 || ::setegid(0) != 0)
                return std::string("skip ") + std::strerror(errno) + "\n";
        }
        return lines;
    });
    ASSERT_FALSE(told.empty());
    if (told.front().starts_with("skip "))
        GTEST_SKIP() << told.front();
    ASSERT_EQ(told.size(), std::size(rows));
    for (std::size_t at = 0; at < std::size(rows); ++at) {
        SCOPED_TRACE(rows[at].name);
        EXPECT_EQ(told[at], rows[at].problem);
    }
}

// With an access list, a folder's group bits are the list's mask: a folder of the user's with
// its own group shows 0775 however many others the list lets write it. Users and groups the
// list names are judged as its group is; what the mask keeps from writing writes nothing.
TEST_F(SafePath, WithAnAccessListIsJudgedByWhomTheListLetsWrite)
{
    using platformtest::Entry;
    using Tag = Entry::Tag;
    const struct Row {
        const char* name;
        bool own_group;  // else a group that holds others
        std::vector<Entry> named;
        unsigned mask;
        bool safe;
    } rows[] = {
        {"another user who may write", true, {{Tag::User, 7, kOther}}, 7, false},
        {"another user whom the mask keeps from writing", true, {{Tag::User, 7, kOther}}, 5, true},
        {"another user who may read", true, {{Tag::User, 5, kOther}}, 5, true},
        {"the user", true, {{Tag::User, 7, user}}, 7, true},
        {"a group that holds others, which may write", true, {{Tag::Group, 7, kOtherGroup}}, 7, false},
        {"the user's own group, named by the list, which may write", true, {{Tag::Group, 7, group}}, 7, true},
        {"readers alone, the folder's group holding others", false, {{Tag::User, 5, kOther}}, 7, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!root && !row.own_group)
            continue;
        fs::remove_all(shared / "above");
        const fs::path above = Above("above", user, row.own_group ? group : kOtherGroup, 0755);
        std::vector<Entry> entries = {{Tag::Owner, 7}};
        for (const Entry& entry : row.named) {
            if (entry.tag == Tag::User)
                entries.push_back(entry);
        }
        entries.push_back({Tag::OwningGroup, 5});
        for (const Entry& entry : row.named) {
            if (entry.tag == Tag::Group)
                entries.push_back(entry);
        }
        entries.push_back({Tag::Mask, static_cast<std::uint16_t>(row.mask)});
        entries.push_back({Tag::Others, 5});
        const std::string attribute = platformtest::AccessListAttribute(entries);
        if (::setxattr(above.c_str(), "system.posix_acl_access", attribute.data(), attribute.size(), 0) != 0) {
            if (errno == EOPNOTSUPP)
                GTEST_SKIP() << "the file system of " << shared << " keeps no access lists";
            FAIL() << "the kernel took no list: " << std::strerror(errno);
        }
        struct stat status {};
        ASSERT_EQ(::lstat(above.c_str(), &status), 0);
        ASSERT_EQ(status.st_mode & 070, row.mask << 3) << "the group bits are the mask";
        Records records;
        records.users[user] = {"me", group};
        records.users[kOther] = {"other", kOtherGroup};
        records.groups = {{group, "me", {}}};
        const platform::SafePath found = ResolveAsUser(above, records);
        EXPECT_EQ(found.problem, row.safe ? std::nullopt : std::optional<std::string>(WrittenByOthers(above)));
    }
}

}  // namespace
