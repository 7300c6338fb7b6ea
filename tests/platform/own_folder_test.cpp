// A folder of the user's alone in a folder everyone may write: what is found at its name
// decides whether it is used; another user's is found as root makes it (chown).
#include "platform/files/own_folder.h"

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
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class OwnFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "own-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        shared = pattern;
        // As the temporary folder is: everyone may write, nobody removes another's.
        fs::permissions(shared, fs::perms(01777), fs::perm_options::replace);
        path = (shared / "rivozor-0").string();
    }
    void TearDown() override { fs::remove_all(shared); }

    static unsigned Mode(const std::string& at)
    {
        struct stat status {};
        return ::lstat(at.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    fs::path shared;
    std::string path;
};

TEST_F(OwnFolder, IsMadeWhenAbsentAndUsedOnlyWhenItIsTheUsersAlone)
{
    const bool root = ::geteuid() == 0;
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
        {"closed to its owner", [](const std::string& at) { ::mkdir(at.c_str(), 0500); }, "its mode is 0500, not 0700",
         0500},
        {"a link to an own folder",
         [this](const std::string& at) {
             ::mkdir((shared / "elsewhere").c_str(), 0700);
             ::symlink((shared / "elsewhere").c_str(), at.c_str());
         },
         "it is a symbolic link", 0},
        {"a regular file", [](const std::string& at) { std::ofstream(at) << "x"; }, "it is not a folder", 0},
        {"another user's",
         [](const std::string& at) {
             ::mkdir(at.c_str(), 0700);
             [[maybe_unused]] const int changed = ::chown(at.c_str(), 65534, 65534);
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
        const std::optional<std::string> problem = platform::MakeOwnFolder(path);
        EXPECT_EQ(problem, row.problem);
        EXPECT_EQ(platform::IsOwnFolder(path), !row.problem.has_value());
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

// A umask that takes the owner's rights still makes a folder its owner can use.
TEST_F(OwnFolder, IsMadeWholeWhateverTheUmask)
{
    const mode_t umask_before = ::umask(0777);
    EXPECT_EQ(platform::MakeOwnFolder(path), std::nullopt);
    ::umask(umask_before);
    EXPECT_EQ(Mode(path), 0700u);
}

// A folder that holds it and that others may write to without the sticky bit lets any user swap
// even a folder of the user's alone for one of theirs between its check and its use: such a
// folder is never made there, nor one found there used.
TEST_F(OwnFolder, IsNeverUsedWhereAnyoneMaySwapIt)
{
    const std::string unsafe = "the folder that holds it, " + shared.string() +
                               ", may be written by others and has no sticky bit, so another user could put a folder "
                               "of theirs in its place";
    const struct Row {
        unsigned holder_mode;
        bool safe;
    } rows[] = {{01777, true}, {0755, true}, {01770, true}, {0777, false}, {0770, false}, {0757, false}};
    for (const Row& row : rows) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", row.holder_mode);
        SCOPED_TRACE(mode);
        for (const bool found : {false, true}) {
            fs::remove_all(path);
            if (found) {
                ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
            }
            fs::permissions(shared, fs::perms(row.holder_mode), fs::perm_options::replace);
            EXPECT_EQ(platform::MakeOwnFolder(path), row.safe ? std::nullopt : std::optional<std::string>(unsafe));
            EXPECT_EQ(platform::IsOwnFolder(path), row.safe);
            EXPECT_EQ(fs::exists(path), found || row.safe) << "made where it is not safe";
        }
    }
}

TEST_F(OwnFolder, ThatCannotBeMadeSaysWhy)
{
    EXPECT_EQ(platform::MakeOwnFolder((shared / "missing" / "rivozor-0").string()), std::string(std::strerror(ENOENT)));
    EXPECT_FALSE(platform::IsOwnFolder(""));
}

}  // namespace
