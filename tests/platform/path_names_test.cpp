// A path split at its slashes, as the callers use it: the folder that holds the last name, with
// that name, names what the path names, and the names walked in turn reach it; whatever the
// path's repeated or trailing slashes, dots, or its root.
#include "platform/files/path_names.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The file a path names, as the system resolves it.
struct Named {
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
};

Named NamedBy(int fd)
{
    struct stat status {};
    Named named;
    if (fd >= 0 && ::fstat(fd, &status) == 0)
        named = {true, status.st_dev, status.st_ino};
    return named;
}

Named NamedBy(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    const Named named = NamedBy(fd);
    if (fd >= 0)
        ::close(fd);
    return named;
}

bool operator==(const Named& one, const Named& other)
{
    return one.found && other.found && one.device == other.device && one.inode == other.inode;
}

// The names opened one in the other, from the root or the working folder.
Named Walked(const std::string& path)
{
    int at = ::open(path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& name : platform::NamesOf(path)) {
        const int next = ::openat(at, name.c_str(), O_PATH | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    const Named named = NamedBy(at);
    if (at >= 0)
        ::close(at);
    return named;
}

class PathNames : public testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = fs::path(testing::TempDir()) / ("path-names-" + std::to_string(::getpid()));
        fs::create_directories(scratch_ / "a" / "b");
        std::ofstream(scratch_ / "a" / "b" / "f") << "x";
    }
    void TearDown() override { fs::remove_all(scratch_); }
    fs::path scratch_;
};

TEST_F(PathNames, TheHolderWithTheLastNameAndTheNamesInTurnReachWhatThePathNames)
{
    const std::string s = scratch_.string();
    const std::string paths[] = {
        "/", ".", s, s + "/a/b/f", "/" + s + "/a//b/f", s + "/a/b/", s + "//a//b//", s + "/a/./b/f", s + "/a/../a/b",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Named named = NamedBy(path);
        ASSERT_TRUE(named.found);
        const std::string holder = platform::HolderOf(path);
        struct stat status {};
        ASSERT_EQ(::stat(holder.c_str(), &status), 0) << holder;
        EXPECT_TRUE(S_ISDIR(status.st_mode)) << holder;
        EXPECT_TRUE(NamedBy(holder + "/" + path.substr(platform::LastNameAt(path))) == named) << holder;
        EXPECT_TRUE(Walked(path) == named);
    }
}

// What the callers tell apart by the last name alone: a path with no slash is a name in the
// working folder, and one that ends in a slash (or is the root) has no last name.
TEST(PathNamesOfText, NoSlashATrailingSlashAndTheRoot)
{
    EXPECT_EQ(platform::HolderOf("file"), ".");
    EXPECT_EQ(platform::LastNameAt("file"), 0u);
    for (const std::string path : {"/", "/a/b/", "//"})
        EXPECT_EQ(platform::LastNameAt(path), path.size()) << path;
}

}  // namespace
