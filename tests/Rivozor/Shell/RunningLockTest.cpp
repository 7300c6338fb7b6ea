// The running-copy lock and the socket beside it where what is at their names cannot be trusted:
// a lock or socket another user put in the user's folder, a lock that cannot be taken, a copy
// that listens without its lock, and files renamed in the folder while starts come and go.
#include "RefusedStart.h"
#include "RunningCopy.h"
#include "RunningGuard.h"
#include "UserInput.h"
#include "file_rights.h"
#include "name_swapper.h"
#include "watched_socket.h"
#include "platform/files/shell_word.h"
#include "platform/windows/show_requests.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace shelltest {
namespace {

namespace fs = std::filesystem;

std::string OwnName() { return "rivozor-" + std::to_string(geteuid()); }

std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file at path as the file it is (its device and inode), whatever name it has later.
struct stat FileAt(const std::string& path)
{
    struct stat found {};
    EXPECT_EQ(::lstat(path.c_str(), &found), 0) << path;
    return found;
}

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Another user's lock, held and naming a process of theirs, put at the lock's name while the
// user's folder was open to them.
int PlantHeldLock(const std::string& lock)
{
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    EXPECT_EQ(::write(fd, "4242\n", 5), 5);
    EXPECT_EQ(::fchown(fd, 65534, 65534), 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
}

// While the user's folder was open to them, another user may have put a lock of theirs in it, or
// a socket at the socket's name; the folder closed since, it is the user's alone again. The start
// is refused before anything starts, naming what is in the way (as it is for whatever of the
// user's own that is no lock file is at the lock's name).
TEST_F(RunningCopy, APlantedLockOrSocketIsInTheWay)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to be another user";
    const std::string lock = (folder_ / (OwnName() + ".lock")).string();
    const std::string socket = (folder_ / (OwnName() + ".socket")).string();
    const std::string remove = ": remove it and start Rivozor again";
    std::ofstream(folder_ / "elsewhere") << "x";
    const struct Row {
        const char* name;
        std::function<int()> plant;  // what is put there; a descriptor to close afterwards, or -1
        std::string line;
    } rows[] = {
        {"another user's lock, held, naming a process", [&] { return PlantHeldLock(lock); },
         "rivozor: cannot use the running-copy lock " + lock + ": it belongs to user 65534" + remove},
        {"a link of the user's at the lock's name",
         [&] { return ::symlink((folder_ / "elsewhere").c_str(), lock.c_str()) == 0 ? -1 : -2; },
         "rivozor: cannot use the running-copy lock " + lock + ": it is a symbolic link" + remove},
        {"a folder at the lock's name", [&] { return ::mkdir(lock.c_str(), 0700) == 0 ? -1 : -2; },
         "rivozor: cannot use the running-copy lock " + lock + ": it is not a regular file" + remove},
        {"another user's socket",
         [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
             EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             EXPECT_EQ(::listen(fd, 1), 0);
             EXPECT_EQ(::chown(socket.c_str(), 65534, 65534), 0);
             return fd;
         },
         "rivozor: cannot use the socket for a second start " + socket + ": it belongs to user 65534" + remove},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int planted = row.plant();
        ASSERT_NE(planted, -2) << std::strerror(errno);
        const std::optional<StartRefusal> refusal = RunningGuard::UseRuntimeFolder(1, kCommandLine);
        EXPECT_EQ(refusal ? RefusedStartLine(*refusal) : "(not refused)", row.line);
        if (planted >= 0)
            ::close(planted);
        fs::remove_all(lock);
        fs::remove_all(socket);
    }
}

// Another user's held lock put there after the start looked, found once the lock is taken: the
// start is refused, naming it, and the lock is neither taken nor written nor its number believed.
// The program itself, which meets it before anything starts, says so and ends with status 1.
TEST_F(RunningCopy, AnotherUsersHeldLockIsNeitherTakenNorWrittenNorBelieved)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to be another user";
    ASSERT_FALSE(RunningGuard::UseRuntimeFolder(1, kCommandLine).has_value());
    const std::string lock = RunningGuard::LockPath();
    const int planted = PlantHeldLock(lock);
    const std::string line =
        "rivozor: cannot use the running-copy lock " + lock + ": it belongs to user 65534: remove it and start Rivozor again";
    {
        const RunningGuard guard([] { ADD_FAILURE() << "listened"; });
        ASSERT_TRUE(guard.Refusal().has_value());
        EXPECT_EQ(RefusedStartLine(*guard.Refusal()), line);
        EXPECT_FALSE(guard.IsFirstInstance());
        EXPECT_EQ(guard.RunningProcess(), std::nullopt) << "a number in another user's lock";
    }
    EXPECT_EQ(Contents(lock), "4242\n") << "written over";
    EXPECT_FALSE(fs::exists(fs::symlink_status(RunningGuard::SocketPath())));
    const pid_t pid = Spawn("planted.txt");
    const int status = Ended(pid, 20000);
    if (status < 0) {
        ::kill(pid, SIGKILL);
        Ended(pid, 20000);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Printed("planted.txt"), line + "\n");
    ::close(planted);
}

// The user's own lock made unopenable (chmod 000) while a copy runs: a start is refused, naming
// the lock, why and what to do, and never listens in the running copy's place, whose socket
// stays as it was. So is the program itself, which says so in a box too, and ends with status 1.
TEST_F(RunningCopy, ALockThatCannotBeOpenedRefusesTheStartAndLeavesTheRunningCopysSocket)
{
    ASSERT_FALSE(RunningGuard::UseRuntimeFolder(1, kCommandLine).has_value());
    const std::string lock = RunningGuard::LockPath();
    const int held = HoldLock(lock);
    int asked = 0;
    const platform::ShowRequestListener running(RunningGuard::SocketPath(), [&] { ++asked; });
    ASSERT_TRUE(running.Listening());
    const struct stat socket = FileAt(RunningGuard::SocketPath());
    ASSERT_EQ(::chmod(lock.c_str(), 0), 0);
    const std::string line = "rivozor: cannot use the running-copy lock " + lock +
                             ": Permission denied: make it readable and writable by you (chmod 600 " +
                             platform::ShellWord(lock) + ") and start Rivozor again";
    {
        const testharness::WithoutFileRights as_a_user;
        const RunningGuard guard([] { ADD_FAILURE() << "listened"; });
        ASSERT_TRUE(guard.Refusal().has_value());
        EXPECT_EQ(RefusedStartLine(*guard.Refusal()), line);
        EXPECT_FALSE(guard.IsFirstInstance());
    }
    EXPECT_TRUE(SameFile(FileAt(RunningGuard::SocketPath()), socket));

    const pid_t pid = SpawnWithoutFileRights("refused.txt");
    EXPECT_TRUE(uidrive::WaitUntil([&] { return Printed("refused.txt").find('\n') != std::string::npos; }, 20000))
        << Printed("refused.txt");
    EXPECT_TRUE(SameFile(FileAt(RunningGuard::SocketPath()), socket)) << "taken over";
    // Its box waits for its user; a session's end closes it.
    ::kill(pid, SIGTERM);
    EXPECT_EQ(Ended(pid, 20000), 1);
    EXPECT_EQ(Printed("refused.txt"), line + "\n");
    EXPECT_EQ(asked, 0);
    ::close(held);
}

// A copy whose lock file was removed runs on and listens: a start takes the lock anew, finds the
// copy answering at the socket, lets the lock go and is a second start, leaving the socket as it
// was; the program itself brings that copy to the front and ends.
TEST_F(RunningCopy, ACopyListeningWithoutItsLockIsAskedNotReplaced)
{
    ASSERT_FALSE(RunningGuard::UseRuntimeFolder(1, kCommandLine).has_value());
    int asked = 0;
    const platform::ShowRequestListener running(RunningGuard::SocketPath(), [&] { ++asked; });
    ASSERT_TRUE(running.Listening());
    const struct stat socket = FileAt(RunningGuard::SocketPath());
    {
        const RunningGuard guard([] { ADD_FAILURE() << "listened"; });
        EXPECT_FALSE(guard.Refusal().has_value());
        EXPECT_FALSE(guard.IsFirstInstance());
        EXPECT_EQ(guard.RunningProcess(), std::nullopt);
        const int lock = ::open(RunningGuard::LockPath().c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "the lock let go";
        ::close(lock);
    }
    EXPECT_TRUE(SameFile(FileAt(RunningGuard::SocketPath()), socket));
    const pid_t pid = Spawn("second.txt");
    EXPECT_EQ(Ended(pid, 20000), 0) << Printed("second.txt");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Printed("second.txt"), "");
    EXPECT_TRUE(SameFile(FileAt(RunningGuard::SocketPath()), socket));
}

// Another program of the user's renaming files in the user's own folder as fast as it can while
// a copy runs and starts come and go: the lock's name exchanged with a folder's (a lock that
// cannot be opened) or with an unlocked file's (a lock that is nobody's), and the socket's with a
// stale socket's. A start without the lock is refused or asks the copy, and never listens; one
// that locked a file then at the lock's name may; none removes the running copy's socket, which
// keeps a name in the folder and takes connections throughout.
TEST_F(RunningCopy, StartsWhileFilesAreRenamedNeverRemoveTheRunningCopysSocket)
{
    const struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool never_first;
    } rows[] = {
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }, true},
        {"an unlocked file", [](const fs::path& at) { std::ofstream(at) << "4242\n"; }, false},
    };
    constexpr int kStarts = 30;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path runtime = folder_ / (std::string("with ") + row.name);
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ASSERT_FALSE(RunningGuard::UseRuntimeFolder(1, kCommandLine).has_value());
        const int held = HoldLock(RunningGuard::LockPath());
        const platform::ShowRequestListener running(RunningGuard::SocketPath(), [] {});
        ASSERT_TRUE(running.Listening());
        const testharness::WatchedSocket running_socket(RunningGuard::SocketPath());
        ASSERT_TRUE(running_socket.Opened());
        row.make(runtime / "decoy");
        int refused = 0;
        int second = 0;
        int first = 0;
        int removed = 0;
        unsigned long swaps = 0;
        {
            const testharness::NameSwapper renamer(
                runtime, {{OwnName() + ".lock", "decoy"}, {OwnName() + ".socket", "stale"}}, std::nullopt, "stale");
            for (int i = 0; i < kStarts && removed == 0; ++i) {
                {
                    SCOPED_TRACE("start " + std::to_string(i + 1));
                    const RunningGuard guard([] {});
                    const std::optional<pid_t> named = guard.RunningProcess();
                    if (guard.Refusal()) {
                        // For what was at the lock's name, and neither copy.
                        ++refused;
                        EXPECT_EQ(guard.Refusal()->place, StartRefusal::Place::LockFile);
                        EXPECT_FALSE(guard.IsFirstInstance());
                        EXPECT_EQ(named, std::nullopt);
                    } else if (guard.IsFirstInstance()) {
                        // Only a file it could lock was at the lock's name: never a folder.
                        ++first;
                        EXPECT_FALSE(row.never_first) << "a first copy without the lock";
                        EXPECT_EQ(named, std::nullopt);
                    } else {
                        // It found the running copy's lock, which names this process; or it
                        // locked the unlocked file at the lock's name and then found the copy
                        // listening. Never the number in a file that is not the lock.
                        ++second;
                        EXPECT_TRUE(named == ::getpid() || (!row.never_first && named == std::nullopt))
                            << "the second start names " << (named ? std::to_string(*named) : "nobody");
                    }
                }
                removed += running_socket.Removed() ? 1 : 0;
            }
            EXPECT_TRUE(renamer.Swapping());
            swaps = renamer.Swaps();
        }
        std::printf("the lock's name exchanged with %s's: %d starts during %lu exchanges: %d refused, %d second "
                    "starts, %d first; the running copy's socket removed %d times\n",
                    row.name, kStarts, swaps, refused, second, first, removed);
        EXPECT_EQ(removed, 0);
        EXPECT_GT(refused + (row.never_first ? 0 : first), 0) << "the race was not met";
        EXPECT_TRUE(running_socket.Listens());
        ::close(held);
    }
}

}  // namespace
}  // namespace shelltest
