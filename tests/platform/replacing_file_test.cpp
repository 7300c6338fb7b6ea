#include "platform/files/replacing_file.h"

#include "file_rights.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using platform::ReplacingFile;

namespace {

constexpr uid_t kNobody = 65534;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

mode_t ModeOf(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Opens, writes and commits; the errno of the failure, or 0.
int Replace(const fs::path& path, const std::string& text, ReplacingFile::Readers readers = ReplacingFile::kAnyone)
{
    ReplacingFile file;
    std::FILE* out = file.open(path.string(), readers);
    if (out == nullptr)
        return errno;
    std::fwrite(text.data(), 1, text.size(), out);
    return file.commit() ? 0 : errno;
}

// Two folders, "a" where the name is and "b" where links lead, and a umask of 022.
class Replacing : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rivozor-replacing-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(a());
        fs::create_directories(b());
        mask_ = ::umask(022);
    }
    void TearDown() override
    {
        ReplacingFile::SetUnnamedFiles(true);
        ::umask(mask_);
        std::error_code ignored;
        fs::permissions(a(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    fs::path a() const { return root_ / "a"; }
    fs::path b() const { return root_ / "b"; }
    // The names in a folder: a temporary file left over shows here.
    static std::set<std::string> Names(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    static void Write(const fs::path& path, const std::string& text, mode_t mode)
    {
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }

    fs::path root_;
    mode_t mask_ = 022;
};

TEST_F(Replacing, ANewFileHasTheModeItsWriterAsks)
{
    EXPECT_EQ(Replace(a() / "anyone", "x", ReplacingFile::kAnyone), 0);
    EXPECT_EQ(ModeOf(a() / "anyone"), 0644u);
    EXPECT_EQ(Replace(a() / "owner", "x", ReplacingFile::kOwner), 0);
    EXPECT_EQ(ModeOf(a() / "owner"), 0600u);
}

// What the user kept from others stays kept, whatever a new file would get.
TEST_F(Replacing, AReplacedFileKeepsItsPermissionBits)
{
    const struct {
        mode_t mode;
        ReplacingFile::Readers readers;
    } rows[] = {{0640, ReplacingFile::kAnyone}, {0600, ReplacingFile::kAnyone}, {0604, ReplacingFile::kOwner},
                {0664, ReplacingFile::kOwner}, {0755, ReplacingFile::kOwner}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        const fs::path file = a() / "log.xlsx";
        Write(file, "earlier", row.mode);
        EXPECT_EQ(Replace(file, "new", row.readers), 0);
        EXPECT_EQ(ReadFile(file), "new");
        EXPECT_EQ(ModeOf(file), row.mode);
        EXPECT_EQ(Names(a()), std::set<std::string>{"log.xlsx"});
    }
}

TEST_F(Replacing, RootKeepsTheEarlierFilesOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another user";
    const fs::path file = a() / "backup.dat";
    Write(file, "earlier", 0640);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(Replace(file, "new", ReplacingFile::kOwner), 0);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The earlier file's group could read it; the new one is another group's, which may not.
TEST_F(Replacing, AGroupThatCannotBeKeptIsGivenNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a file of a group its user is not in is made by root";
    const fs::path file = a() / "log.txt";
    Write(file, "earlier", 0664);
    ASSERT_EQ(::chown(file.c_str(), geteuid(), kNobody), 0);
    testharness::WithoutFileRights as_a_user;
    EXPECT_EQ(Replace(file, "new"), 0);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_NE(status.st_gid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadFile(file), "new");
}

// A link at the name stays a link: the file it leads to is replaced, its temporary file made
// beside it, as a writer through the name writes that file.
TEST_F(Replacing, ALinkAtTheNameIsFollowedAndItsFileReplacedBesideItself)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // made in order: where, to what
        const char* replaced;  // in b
        mode_t earlier;        // of that file, 0 when there is none
        mode_t after;
    } rows[] = {
        {"a link to a file in another folder", {{"a/log.xlsx", "%/b/real.xlsx"}}, "real.xlsx", 0640, 0640},
        {"relative links, one leading to the next",
         {{"a/log.xlsx", "../b/hop.xlsx"}, {"b/hop.xlsx", "real.xlsx"}}, "real.xlsx", 0600, 0600},
        {"a link that leads to nothing yet", {{"a/log.xlsx", "../b/made.xlsx"}}, "made.xlsx", 0, 0644},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(a());
        fs::remove_all(b());
        fs::create_directories(a());
        fs::create_directories(b());
        if (row.earlier != 0)
            Write(b() / row.replaced, "earlier", row.earlier);
        std::set<std::string> in_b = row.earlier != 0 ? std::set<std::string>{row.replaced} : std::set<std::string>{};
        for (const auto& [where, to] : row.links) {
            std::string target = to;
            if (target.starts_with('%'))
                target = root_.string() + target.substr(1);
            fs::create_symlink(target, root_ / where);
            if (where.starts_with("b/"))
                in_b.insert(where.substr(2));
        }
        ReplacingFile file;
        std::FILE* out = file.open((a() / "log.xlsx").string(), ReplacingFile::kAnyone);
        ASSERT_NE(out, nullptr) << std::strerror(errno);
        EXPECT_EQ(fs::weakly_canonical(file.target_path()), fs::weakly_canonical(b() / row.replaced));
        std::fputs("new", out);
        // Meanwhile the file being written is in neither folder's listing.
        EXPECT_EQ(Names(a()), std::set<std::string>{"log.xlsx"});
        EXPECT_EQ(Names(b()), in_b);
        ASSERT_TRUE(file.commit()) << std::strerror(errno);
        in_b.insert(row.replaced);
        EXPECT_EQ(Names(b()), in_b);
        EXPECT_TRUE(fs::is_symlink(a() / "log.xlsx"));
        EXPECT_EQ(ReadFile(a() / "log.xlsx"), "new");
        EXPECT_EQ(ReadFile(b() / row.replaced), "new");
        EXPECT_EQ(ModeOf(b() / row.replaced), row.after);
    }
}

// Any name the file system takes is saved, the longest too. Written unnamed, the file is in no
// listing until it replaces the earlier one; where the file system makes no unnamed file, its
// temporary name beside the final one fits the file system, begun by whole characters of it.
TEST_F(Replacing, AnyNameTheFileSystemTakesIsSaved)
{
    std::string chinese;
    for (int i = 0; i < 85; ++i)
        chinese += "\xe6\x97\xa5";
    const struct {
        const char* name;
        std::string file;
    } names[] = {
        {"8 bytes", "log.xlsx"},
        {"236 bytes", std::string(231, 'n') + ".xlsx"},
        {"255 bytes", std::string(250, 'n') + ".xlsx"},
        {"85 Chinese characters, 255 bytes", chinese},
    };
    for (const bool unnamed : {true, false}) {
        ReplacingFile::SetUnnamedFiles(unnamed);
        for (const auto& row : names) {
            for (const bool earlier : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + (unnamed ? ", unnamed" : ", named") +
                             (earlier ? ", over an earlier file" : ", a new file"));
                const fs::path file = a() / row.file;
                if (earlier)
                    Write(file, "earlier", 0640);
                ReplacingFile replacing;
                std::FILE* out = replacing.open(file.string(), ReplacingFile::kAnyone);
                ASSERT_NE(out, nullptr) << std::strerror(errno);
                std::fputs("new", out);
                std::set<std::string> beside = Names(a());
                beside.erase(row.file);
                if (unnamed) {
                    EXPECT_EQ(beside, std::set<std::string>{});
                } else {
                    ASSERT_EQ(beside.size(), 1u);
                    const std::string& temporary = *beside.begin();
                    EXPECT_LE(temporary.size(), 255u);
                    const std::string begun = temporary.substr(0, temporary.rfind(".tmp-"));
                    EXPECT_TRUE(row.file.starts_with(begun)) << temporary;
                    EXPECT_TRUE(begun.size() == row.file.size() ||
                                (static_cast<unsigned char>(row.file[begun.size()]) & 0xC0) != 0x80)
                        << "cut inside a character: " << temporary;
                }
                ASSERT_TRUE(replacing.commit()) << std::strerror(errno);
                EXPECT_EQ(ReadFile(file), "new");
                EXPECT_EQ(ModeOf(file), earlier ? 0640u : 0644u);
                EXPECT_EQ(Names(a()), std::set<std::string>{row.file});
                fs::remove(file);
            }
        }
    }
}

// A process killed while it writes leaves the earlier file whole; written unnamed, nothing
// beside it, and under a temporary name, that file alone.
TEST_F(Replacing, AKillWhileWritingLeavesTheEarlierFile)
{
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        ReplacingFile::SetUnnamedFiles(unnamed);
        const fs::path file = a() / "log.xlsx";
        Write(file, "earlier", 0644);
        int written[2];
        ASSERT_EQ(::pipe(written), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ReplacingFile replacing;
            std::FILE* out = replacing.open(file.string(), ReplacingFile::kAnyone);
            if (out != nullptr) {
                std::fputs("new", out);
                std::fflush(out);
            }
            const char told = out != nullptr ? 'w' : 'f';
            if (::write(written[1], &told, 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(written[1]);
        char told = 0;
        EXPECT_EQ(::read(written[0], &told, 1), 1);
        ::close(written[0]);
        EXPECT_EQ(told, 'w');
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_EQ(ReadFile(file), "earlier");
        std::set<std::string> beside = Names(a());
        beside.erase("log.xlsx");
        EXPECT_EQ(beside.size(), unnamed ? 0u : 1u);
        for (const std::string& name : beside)
            fs::remove(a() / name);
    }
}

TEST_F(Replacing, LinksThatLeadRoundReplaceNothing)
{
    fs::create_symlink("two", a() / "one");
    fs::create_symlink("one", a() / "two");
    EXPECT_EQ(Replace(a() / "one", "new"), ELOOP);
    EXPECT_EQ(Names(a()), (std::set<std::string>{"one", "two"}));
}

// A writer through the name would be refused: the file stays, and nothing is made beside it.
// Root writes any file of a disk it may write, and so replaces it, keeping its mode.
TEST_F(Replacing, AFileItsWriterMayNotWriteIsRefused)
{
    const fs::path file = a() / "log.xlsx";
    Write(file, "earlier", 0444);
    {
        testharness::WithoutFileRights as_a_user;
        EXPECT_EQ(Replace(file, "new"), EACCES);
    }
    EXPECT_EQ(ReadFile(file), "earlier");
    EXPECT_EQ(Names(a()), std::set<std::string>{"log.xlsx"});
    fs::create_directory(a() / "log.txt");
    EXPECT_EQ(Replace(a() / "log.txt", "new"), EISDIR);
    if (geteuid() == 0) {
        EXPECT_EQ(Replace(file, "new"), 0);
        EXPECT_EQ(ReadFile(file), "new");
        EXPECT_EQ(ModeOf(file), 0444u);
    }
}

TEST_F(Replacing, AFolderItsWriterMayNotWriteIsRefused)
{
    Write(a() / "log.xlsx", "earlier", 0644);
    ASSERT_EQ(::chmod(a().c_str(), 0555), 0);
    testharness::WithoutFileRights as_a_user;
    EXPECT_EQ(Replace(a() / "log.xlsx", "new"), EACCES);
    EXPECT_EQ(Replace(a() / "new.xlsx", "new"), EACCES);
    EXPECT_EQ(ReadFile(a() / "log.xlsx"), "earlier");
    EXPECT_EQ(Names(a()), std::set<std::string>{"log.xlsx"});
}

// On a disk of its own, in a mount namespace of a thread's own: a full one, then the same made
// read-only. The reason of a write that failed long before the commit is the commit's, however
// errno changed since.
TEST_F(Replacing, AFullOrReadOnlyDiskIsToldByItsOwnReason)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a disk of its own needs a mount namespace (root)";
    std::thread([this] {
        ASSERT_EQ(unshare(CLONE_NEWNS), 0);
        ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        ASSERT_EQ(mount("rivozor-small", a().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k"), 0);
        Write(a() / "log.txt", "earlier", 0640);
        {
            ReplacingFile file;
            std::FILE* out = file.open((a() / "log.txt").string(), ReplacingFile::kAnyone);
            ASSERT_NE(out, nullptr);
            const std::string page(4096, 'x');
            for (int i = 0; i < 64; ++i)
                std::fwrite(page.data(), 1, page.size(), out);
            errno = EAGAIN;  // a socket read after the failed write
            EXPECT_FALSE(file.commit());
            EXPECT_EQ(errno, ENOSPC);
        }
        EXPECT_EQ(ReadFile(a() / "log.txt"), "earlier");
        EXPECT_EQ(Names(a()), std::set<std::string>{"log.txt"});
        ASSERT_EQ(mount("rivozor-small", a().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
                  0);
        EXPECT_EQ(Replace(a() / "log.txt", "new"), EROFS);
        EXPECT_EQ(Replace(a() / "new.txt", "new"), EROFS);
        EXPECT_EQ(ReadFile(a() / "log.txt"), "earlier");
        umount2(a().c_str(), MNT_DETACH);
    }).join();
}

}  // namespace
