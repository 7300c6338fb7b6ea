// A folder of the user's alone in a folder everyone may write: what is found at its name, and
// every folder above it as its path resolves, decide whether it is used; another user's is found
// as root makes it (chown), and what a plain user finds as root with its rights dropped.
#include "platform/files/own_folder.h"

#include "account_records.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoOnesGroup = 4302;

class OwnFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "own-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        shared = fs::canonical(pattern);
        // As the temporary folder is: everyone may write, nobody removes another's; only a
        // folder of root's is trusted so, and a plain user's test has one of its own instead.
        fs::permissions(shared, fs::perms(root ? 01777 : 0700), fs::perm_options::replace);
        path = (shared / "rivozor-0").string();
    }
    void TearDown() override { fs::remove_all(shared); }

    static unsigned Mode(const std::string& at)
    {
        struct stat status {};
        return ::lstat(at.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    const bool root = ::geteuid() == 0;
    fs::path shared;
    std::string path;
};

TEST_F(OwnFolder, IsMadeWhenAbsentAndUsedOnlyWhenItIsTheUsersAlone)
{
    const struct Row {
        const char* name;
        std::function<void(const std::string&)> found;  // what is at the name before
        std::optional<std::string> problem;
        unsigned mode_after;  // 0: not a folder
    } rows[] = {
        {"absent", [](const std::string&) {}, std::nullopt, 0700},
        {"own", [](const std::string& at) { ::mkdir(at.c_str(), 0700); }, std::nullopt, 0700},
        {"open to others", [](const std::string& at) { ::mkdir(at.c_str(), 0700);
             ::chmod(at.c_str(), 0755); },
         "its mode is 0755, not 0700", 0755},
        {"open to the group", [](const std::string& at) { ::mkdir(at.c_str(), 0700);
             ::chmod(at.c_str(), 0770); },
         "its mode is 0770, not 0700", 0770},
        {"closed to its owner", [](const std::string& at) { ::mkdir(at.c_str(), 0500); },
         "its mode is 0500, not 0700: it does not give you all of read, write and enter", 0500},
        // A folder made in it takes its group, not the user's; `chmod 700` leaves the bit.
        {"set-group-id", [](const std::string& at) { ::mkdir(at.c_str(), 0700);
             ::chmod(at.c_str(), 02700); },
         "its mode is 2700, not 0700: it has the set-group-id bit", 02700},
        {"set-user-id and sticky", [](const std::string& at) { ::mkdir(at.c_str(), 0700);
             ::chmod(at.c_str(), 05700); },
         "its mode is 5700, not 0700: it has the set-user-id and sticky bits", 05700},
        {"set-group-id, open to the group", [](const std::string& at) { ::mkdir(at.c_str(), 0700);
             ::chmod(at.c_str(), 02750); },
         "its mode is 2750, not 0700", 02750},
        {"a link to an own folder",
         [this](const std::string& at) {
             ::mkdir((shared / "elsewhere").c_str(), 0700);
             EXPECT_EQ(::symlink((shared / "elsewhere").c_str(), at.c_str()), 0);
         },
         "it is a symbolic link", 0},
        {"a regular file", [](const std::string& at) { std::ofstream(at) << "x"; }, "it is not a folder", 0},
        {"another user's",
         [](const std::string& at) {
             ::mkdir(at.c_str(), 0700);
             [[maybe_unused]] const int changed = ::chown(at.c_str(), kNobody, kNobody);
         },
         "it belongs to user 65534", 0700},
    };
    const mode_t umask_before = ::umask(077);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (std::string(row.name) == "another user's" && !root)
            continue;
        fs::remove_all(shared / "elsewhere");
        fs::remove_all(path);
        row.found(path);
        const platform::OwnFolderPath made = platform::MakeOwnFolder(path);
        EXPECT_EQ(made.problem, row.problem);
        EXPECT_EQ(made.path, row.problem ? "" : path);
        // What is in the way, for what the user can do about it.
        EXPECT_EQ(made.fault, row.problem ? platform::OwnFolderFault::InTheWay : platform::OwnFolderFault::None);
        if (row.problem) {
            EXPECT_EQ(made.found.st_mode & 07777, Mode(path));
        }
        EXPECT_EQ(platform::FindOwnFolder(path).problem, row.problem);
        if (row.mode_after != 0) {
            EXPECT_EQ(Mode(path), row.mode_after) << "a folder found is not changed";
        } else {
            struct stat status {};
            ASSERT_EQ(::lstat(path.c_str(), &status), 0);
            EXPECT_FALSE(S_ISDIR(status.st_mode)) << "what was found is left";
        }
    }
    ::umask(umask_before);
}

// Inside a user namespace, another user's folder at its name shows the owner of every user the
// namespace does not map, root's among them: not a number to name, nor anyone to ask by it.
TEST_F(OwnFolder, OfAnOwnerTheUserNamespaceDoesNotMapIsNamedByNoNumber)
{
    if (!root)
        GTEST_SKIP() << "giving a folder another owner takes root";
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    platformtest::Records records;
    records.unmapped = kNobody;
    const platform::OwnFolderPath found = platform::FindOwnFolder(path, records);
    EXPECT_EQ(found.problem, "it belongs to a user outside this user namespace, who cannot be known inside it");
    EXPECT_EQ(found.fault, platform::OwnFolderFault::InTheWay);
    EXPECT_TRUE(found.owner_unknown);
}

// A umask that takes the owner's rights still makes a folder its owner can use.
TEST_F(OwnFolder, IsMadeWholeWhateverTheUmask)
{
    const mode_t umask_before = ::umask(0777);
    EXPECT_EQ(platform::MakeOwnFolder(path).problem, std::nullopt);
    ::umask(umask_before);
    EXPECT_EQ(Mode(path), 0700u);
}

// Whoever may rename what a folder holds can put a folder of theirs in the place of the next one
// on the way, between the check and the use: its owner, and anyone where group or others may
// write it without the sticky bit. So every folder above, from the root down, must be root's
// or the user's, and closed to others unless it is root's with the sticky bit (as /tmp). Rows
// found by a plain user (65534) run with root's rights dropped; "other" is then user 1. The
// records know no group and map every user: a group is others, 65534 another user.
TEST_F(OwnFolder, IsUsedOnlyWhereNoFolderAboveItCanBeChangedByAnotherUser)
{
    enum class Owner { Root, User, Other };
    enum class Why { Fine, Owned, Open, NotRoots };
    const struct Row {
        const char* name;
        unsigned above_mode;  // a folder above the one that holds it
        Owner above_owner;
        unsigned holder_mode;
        Owner holder_owner;
        bool plain_user;
        bool told_above;  // else the holder is told
        Why why;
    } rows[] = {
        {"as /tmp: root's with the sticky bit", 0755, Owner::Root, 01777, Owner::Root, false, false, Why::Fine},
        {"root's with the sticky bit, written by its group", 0755, Owner::Root, 01770, Owner::Root, false, false,
         Why::Fine},
        {"the user's own", 0700, Owner::User, 0700, Owner::User, false, false, Why::Fine},
        {"a plain user's own under root's", 0755, Owner::Root, 0700, Owner::User, true, false, Why::Fine},
        {"a plain user's own above", 0755, Owner::User, 0755, Owner::User, true, false, Why::Fine},
        {"another user's with the sticky bit", 0755, Owner::Root, 01777, Owner::Other, false, false, Why::Owned},
        {"a plain user's own with the sticky bit", 0755, Owner::User, 01777, Owner::User, true, false, Why::NotRoots},
        {"another user's above, closed to others", 0755, Owner::Other, 0755, Owner::User, false, true, Why::Owned},
        {"another user's above, open to all", 0777, Owner::Other, 0700, Owner::User, false, true, Why::Owned},
        {"another user's above, seen by a plain user", 0755, Owner::Other, 0755, Owner::User, true, true, Why::Owned},
        {"written by its group above", 0775, Owner::User, 0700, Owner::User, false, true, Why::Open},
        {"written by all above, root's without the sticky bit", 0777, Owner::Root, 0755, Owner::Root, false, true,
         Why::Open},
        {"the holder written by others", 0755, Owner::Root, 0757, Owner::User, false, false, Why::Open},
    };
    const fs::path above = shared / "above";
    const fs::path holder = above / "holder";
    const std::string own = (holder / "rivozor-own").string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const uid_t user = row.plain_user ? kNobody : ::geteuid();
        const auto uid = [&](Owner owner) -> uid_t {
            return owner == Owner::Root ? 0 : owner == Owner::User ? user : row.plain_user ? 1 : kNobody;
        };
        if (!root && (row.plain_user || row.above_owner != Owner::User || row.holder_owner != Owner::User))
            continue;
        fs::remove_all(above);
        ASSERT_EQ(::mkdir(above.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(holder.c_str(), 0700), 0);
        for (const auto& [folder, mode, owner] : {std::tuple(holder, row.holder_mode, row.holder_owner),
                                                  std::tuple(above, row.above_mode, row.above_owner)}) {
            if (root) {
                ASSERT_EQ(::chown(folder.c_str(), uid(owner), uid(owner)), 0);
            }
            ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        }
        std::optional<std::string> expected;
        const std::string told = "the folder " + (row.told_above ? above : holder).string() + " above it ";
        const uid_t owner = uid(row.told_above ? row.above_owner : row.holder_owner);
        switch (row.why) {
        case Why::Fine: break;
        case Why::Owned:
            expected = told + "belongs to user " + std::to_string(owner) + ", who could put a folder of theirs in its place";
            break;
        case Why::Open:
            expected = told + "may be written by others and has no sticky bit, so another user could put a folder of "
                              "theirs in its place";
            break;
        case Why::NotRoots:
            expected = told + "may be written by others and belongs to user " + std::to_string(owner) +
                       ": a folder others may write is trusted only as root's, with the sticky bit";
            break;
        }
        if (row.plain_user) {
            ASSERT_TRUE(::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0);
        }
        // The user is in the machine's files; the folders' group is nobody's own there.
        platformtest::Records records;
        records.users[user] = {"me", kNoOnesGroup};
        const platform::OwnFolderPath made = platform::MakeOwnFolder(own, records);
        const platform::OwnFolderPath found = platform::FindOwnFolder(own, records);
        const bool exists = fs::exists(own);
        if (row.plain_user) {
            ASSERT_TRUE(::seteuid(0) == 0 && ::setegid(0) == 0);
        }
        EXPECT_EQ(made.problem, expected);
        EXPECT_EQ(found.problem, expected);
        EXPECT_EQ(made.path, expected ? "" : own);
        EXPECT_EQ(found.fault, expected ? platform::OwnFolderFault::Above : platform::OwnFolderFault::None);
        EXPECT_EQ(exists, !expected) << "made where it is not safe";
    }
}

// A link on the way is followed, and what it leads to is checked as the rest of the path is: a
// link in a folder others may write could be changed to lead elsewhere after the check, and one
// in a safe folder may lead to an unsafe place. The path to use is the one found, through no link.
TEST_F(OwnFolder, IsFoundThroughLinksWhereTheyLead)
{
    for (const char* folder : {"safe", "open", "elsewhere", "open/inner"})
        ASSERT_EQ(::mkdir((shared / folder).c_str(), 0755), 0);
    ASSERT_EQ(::chmod((shared / "open").c_str(), 0777), 0);
    std::ofstream(shared / "file") << "x";
    const std::string open = "the folder " + (shared / "open").string() +
                             " above it may be written by others and has no sticky bit, so another user could put a "
                             "folder of theirs in its place";
    const struct Link {
        const char* at;
        std::string to;
    } links[] = {
        {"safe/link", (shared / "elsewhere").string()},
        {"safe/relative", "../elsewhere"},
        {"safe/chain", "link"},
        {"safe/to-open", (shared / "open" / "inner").string()},
        {"safe/loop", "loop"},
        {"open/link", (shared / "elsewhere").string()},
    };
    for (const Link& link : links)
        ASSERT_EQ(::symlink(link.to.c_str(), (shared / link.at).c_str()), 0);
    const struct Row {
        const char* holder;  // the path of the folder that holds it, under the shared folder
        const char* resolved;
        std::optional<std::string> problem;
    } rows[] = {
        {"safe/link", "elsewhere", std::nullopt},
        {"safe/relative", "elsewhere", std::nullopt},
        {"safe/chain", "elsewhere", std::nullopt},
        {"safe/../elsewhere", "elsewhere", std::nullopt},
        {"safe/link/../safe", "safe", std::nullopt},
        {"safe/to-open", nullptr, open},
        {"open/link", nullptr, open},
        {"safe/link/../open/inner", nullptr, open},
        {"safe/loop", nullptr, std::strerror(ELOOP)},
        {"file/inner", nullptr, std::strerror(ENOTDIR)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.holder);
        const std::string own = (shared / row.holder / "rivozor-own").string();
        const platform::SafePath made = platform::MakeOwnFolder(own);
        EXPECT_EQ(made.problem, row.problem);
        if (row.resolved == nullptr) {
            EXPECT_EQ(made.path, "");
            continue;
        }
        const std::string resolved = (shared / row.resolved / "rivozor-own").string();
        EXPECT_EQ(made.path, resolved);
        EXPECT_EQ(Mode(resolved), 0700u);
        EXPECT_EQ(platform::FindOwnFolder(own).path, resolved);
        fs::remove(resolved);
    }
    EXPECT_FALSE(fs::exists(shared / "open" / "inner" / "rivozor-own"));
    EXPECT_FALSE(fs::exists(shared / "open" / "link" / "rivozor-own"));
}

TEST_F(OwnFolder, ThatCannotBeMadeSaysWhy)
{
    const platform::OwnFolderPath below_missing = platform::MakeOwnFolder((shared / "missing" / "rivozor-0").string());
    EXPECT_EQ(below_missing.problem, std::string(std::strerror(ENOENT)));
    EXPECT_EQ(below_missing.fault, platform::OwnFolderFault::Above) << "a folder above that cannot be followed";
    EXPECT_EQ(platform::FindOwnFolder("").problem, "its path is not absolute");
    EXPECT_EQ(platform::FindOwnFolder("relative/rivozor-0").problem, "its path is not absolute");
    // The system's refusal carries its number, by which a full disk is told whatever its words.
    const platform::OwnFolderPath refused = platform::MakeOwnFolder((shared / std::string(300, 'a')).string());
    EXPECT_EQ(refused.fault, platform::OwnFolderFault::System);
    EXPECT_EQ(refused.problem, std::string(std::strerror(ENAMETOOLONG)));
    EXPECT_EQ(refused.error, ENAMETOOLONG);
}

}  // namespace
