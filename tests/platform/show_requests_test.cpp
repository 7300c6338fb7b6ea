// A second copy's request to show the running one, over a real Unix-domain socket in a scratch
// runtime folder. The asking side blocks, so it runs on a thread of its own while the test's
// event loop serves the listener.
#include "platform/windows/event_loop.h"
#include "platform/windows/show_requests.h"
#include "name_swapper.h"
#include "silent_socket.h"
#include "watched_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <mutex>
#include <poll.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What a test does at the moment the process renames the file at a path, or connects to a socket
// there: once, on the thread that does it, before it is done.
struct Moment {
    std::string path;
    std::function<void()> run;
};
std::mutex moments;
std::optional<Moment> before_rename;
std::optional<Moment> before_connect;

void Meet(std::optional<Moment>& moment, const char* path)
{
    std::function<void()> run;
    {
        const std::lock_guard lock(moments);
        if (moment && moment->path == path)
            run = std::exchange(moment, std::nullopt)->run;
    }
    if (run)
        run();
}

void Await(std::optional<Moment>& moment, Moment what)
{
    const std::lock_guard lock(moments);
    moment = std::move(what);
}

void Forget(std::optional<Moment>& moment)
{
    const std::lock_guard lock(moments);
    moment.reset();
}

// Whether the moment came (and went).
bool Met(const std::optional<Moment>& moment)
{
    const std::lock_guard lock(moments);
    return !moment.has_value();
}

}  // namespace

// Every rename and connect of the process comes here first.
extern "C" int rename(const char* from, const char* to) noexcept
{
    Meet(before_rename, from);
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int connect(int socket, const sockaddr* address, socklen_t size)
{
    if (address != nullptr && address->sa_family == AF_UNIX)
        Meet(before_connect, reinterpret_cast<const sockaddr_un*>(address)->sun_path);
    return static_cast<int>(::syscall(SYS_connect, socket, address, size));
}

namespace {

namespace fs = std::filesystem;

// Whether the thread sleeps in poll(): while nothing listens, the ask sleeps there only between
// its tries.
bool WaitsBetweenTries(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;  // the file says "running" while the thread runs
    if (!(in >> number))
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

using Clock = std::chrono::steady_clock;
using Kind = platform::ShowAnswer::Kind;

constexpr int kAnswerMs = 1000;

class ShowRequests : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "show-requests-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = (folder / "program.socket").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // AskToShow from another thread, the event loop served meanwhile; how long it took.
    platform::ShowAnswer Ask(Clock::duration* took = nullptr, int timeout_ms = kAnswerMs)
    {
        const Clock::time_point start = Clock::now();
        std::future<platform::ShowAnswer> asked =
            std::async(std::launch::async, [this, timeout_ms] { return platform::AskToShow(path, timeout_ms); });
        platform::ProcessEventsUntil(
            [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
        if (took != nullptr)
            *took = Clock::now() - start;
        return asked.get();
    }

    // A raw socket connected to path (nothing checked), or -1.
    int Connect() const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(peer);
            return -1;
        }
        return peer;
    }

    // A socket listening at path that never accepts: a copy that hangs.
    int ListenSilently() const { return rivozor::test::ListenSilently(path); }

    // Whether the listener closed the raw connection (end of file) within the bound.
    static bool ClosedByListener(int peer)
    {
        char byte = 0;
        ssize_t got = -1;
        platform::ProcessEventsUntil(
            [&] {
                got = ::recv(peer, &byte, 1, MSG_DONTWAIT);
                return got >= 0;
            },
            10000);
        return got == 0;
    }

    fs::path folder;
    std::string path;
};

TEST_F(ShowRequests, TheAnsweredRequestShowsTheRunningCopyAndItsSocketGoesWithIt)
{
    int shown = 0;
    {
        const platform::ShowRequestListener listener(path, [&] { ++shown; });
        ASSERT_TRUE(listener.Listening());
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Ask().kind, Kind::Shown);
        platform::ProcessEvents();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Ask().kind, Kind::Shown) << "the listener serves every later start too";
        platform::ProcessEvents();
        EXPECT_EQ(shown, 2);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

// No copy listens (no file), one crashed (its socket file left) or one hangs (it listens and
// never accepts): the second start is not held up past the bound, and is told which.
TEST_F(ShowRequests, AnAbsentOrSilentCopyEndsTheAskWithinTheBound)
{
    Clock::duration took{};
    EXPECT_EQ(Ask(&took).kind, Kind::NotListening);
    EXPECT_LT(took, std::chrono::milliseconds(kAnswerMs + 1000));

    const int silent = ListenSilently();
    ASSERT_GE(silent, 0);
    EXPECT_EQ(Ask(&took).kind, Kind::Silent);
    EXPECT_LT(took, std::chrono::milliseconds(kAnswerMs + 1000));
    ::close(silent);

    ASSERT_TRUE(fs::is_socket(path)) << "the socket file of a crashed copy";
    EXPECT_EQ(Ask(&took).kind, Kind::NotListening);
    EXPECT_LT(took, std::chrono::milliseconds(kAnswerMs + 1000));
}

// Another program of the user's renames the running copy's socket away at the moment a second
// start connects to it: the ask, which found nothing, tries again within its bound and is
// answered once the name is back; where it stays away, or a stale socket takes its place, the ask
// ends within the bound, told that nothing listens.
TEST_F(ShowRequests, AnAskWhoseSocketIsRenamedAwayAtItsConnectEndsWithinTheBound)
{
    int shown = 0;
    const platform::ShowRequestListener running(path, [&] { ++shown; });
    ASSERT_TRUE(running.Listening());
    const std::string away = path + ".away";
    const auto rename_away = [&] { ::rename(path.c_str(), away.c_str()); };
    const struct Row {
        const char* name;
        std::function<void()> at_connect;
        Kind answer;
    } rows[] = {
        {"back at the next try", [&] {
             rename_away();
             Await(before_connect, {path, [&] { ::rename(away.c_str(), path.c_str()); }});
         }, Kind::Shown},
        {"away for good", rename_away, Kind::NotListening},
        {"a stale socket in its place", [&] {
             rename_away();
             ::close(ListenSilently());
         }, Kind::NotListening},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Await(before_connect, {path, row.at_connect});
        Clock::duration took{};
        EXPECT_EQ(Ask(&took).kind, row.answer);
        EXPECT_TRUE(Met(before_connect)) << "the ask never connected";
        EXPECT_LT(took, std::chrono::milliseconds(kAnswerMs + 1000));
        platform::ProcessEvents();
        EXPECT_EQ(shown, row.answer == Kind::Shown ? 1 : 0);
        shown = 0;
        Forget(before_connect);
        if (fs::exists(fs::symlink_status(away)))
            ::rename(away.c_str(), path.c_str());
    }
}

// A copy that takes the connection and never answers (hung after its accept): the ask ends
// within its bound, told the copy does not answer.
TEST_F(ShowRequests, ACopyThatAcceptsAndNeverAnswersEndsTheAskWithinTheBound)
{
    const int listening = ListenSilently();
    ASSERT_GE(listening, 0);
    int taken = -1;
    std::thread accepting([&] {
        pollfd entry{listening, POLLIN, 0};
        if (::poll(&entry, 1, 10000) == 1)
            taken = ::accept(listening, nullptr, nullptr);
    });
    Clock::duration took{};
    EXPECT_EQ(Ask(&took).kind, Kind::Silent);
    accepting.join();
    EXPECT_GE(taken, 0) << "the connection was never taken";
    EXPECT_LT(took, std::chrono::milliseconds(kAnswerMs + 1000));
    ::close(taken);
    ::close(listening);
}

// A copy that took its lock a moment ago listens a moment later: the ask that found nothing
// tries again within its bound and is answered.
TEST_F(ShowRequests, ACopyThatListensAMomentLaterIsAnswered)
{
    int shown = 0;
    std::atomic<pid_t> asker{0};
    std::future<platform::ShowAnswer> asked = std::async(std::launch::async, [this, &asker] {
        asker = static_cast<pid_t>(::syscall(SYS_gettid));
        return platform::AskToShow(path, 20000);
    });
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return asker != 0 && WaitsBetweenTries(asker); }, 10000))
        << "the ask never found nothing and waited to try again";
    const platform::ShowRequestListener listener(path, [&] { ++shown; });
    ASSERT_TRUE(listener.Listening());
    platform::ProcessEventsUntil([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                 20000);
    EXPECT_EQ(asked.get().kind, Kind::Shown);
}

TEST_F(ShowRequests, AStaleSocketFileDoesNotStopTheNextCopyListening)
{
    ::close(ListenSilently());
    ASSERT_TRUE(fs::is_socket(path));
    int shown = 0;
    const platform::ShowRequestListener listener(path, [&] { ++shown; });
    ASSERT_TRUE(listener.Listening());
    EXPECT_EQ(Ask().kind, Kind::Shown);
    platform::ProcessEvents();
    EXPECT_EQ(shown, 1);
}

// A copy that runs is never taken for a stale one: a socket of the user's that takes connections
// (a listener, or a copy that hangs with its queue full) is left, and the listener that found it
// says a copy listens there; the copy is asked as before, and its socket stays when that
// listener goes.
TEST_F(ShowRequests, ASocketACopyListensAtIsLeftToIt)
{
    int shown = 0;
    const platform::ShowRequestListener running(path, [&] { ++shown; });
    ASSERT_TRUE(running.Listening());
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    {
        const platform::ShowRequestListener later(path, [] { ADD_FAILURE() << "listened"; });
        EXPECT_FALSE(later.Listening());
        EXPECT_TRUE(later.CopyListens());
        EXPECT_EQ(later.Problem(), "a copy listens there");
    }
    EXPECT_EQ(Ask().kind, Kind::Shown);
    platform::ProcessEvents();
    EXPECT_EQ(shown, 1);
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    path = (folder / "hung.socket").string();
    const int silent = ListenSilently();
    ASSERT_GE(silent, 0);
    // Its queue full: a connection is refused with EAGAIN, not because nobody listens.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    std::vector<int> waiting;
    for (int result = 0; result == 0 && waiting.size() < 64;) {
        waiting.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        result = ::connect(waiting.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    EXPECT_EQ(errno, EAGAIN) << "the queue never filled";
    {
        const platform::ShowRequestListener later(path, [] {});
        EXPECT_TRUE(later.CopyListens());
    }
    EXPECT_TRUE(fs::is_socket(path));
    for (const int peer : waiting)
        ::close(peer);
    ::close(silent);
}

// Another copy puts its socket at the name in the moment the listener moves the stale socket it
// found aside to remove it, the stale one gone meanwhile: a file system hands a freed inode on at
// once (ext4 does), so the socket made then would be taken for the stale one by its device and
// inode, and removed. The stale file is held open from the look until it is compared, and no
// other file has its inode: the other copy's socket is left, and the listener finds it listening.
TEST_F(ShowRequests, ASocketPutAtTheNameWhileTheStaleOneIsRemovedIsLeftToItsCopy)
{
    ::close(ListenSilently());
    struct stat stale {};
    ASSERT_EQ(::lstat(path.c_str(), &stale), 0);
    int other = -1;
    bool inode_taken = false;
    std::vector<int> made;
    Await(before_rename, {path, [&] {
              ::unlink(path.c_str());
              // The other copy's socket is made at names of its own, kept, until one has the stale
              // socket's inode, or for a while.
              std::string name;
              for (int i = 0; i < 64 && !inode_taken; ++i) {
                  name = (folder / ("other-" + std::to_string(i))).string();
                  made.push_back(rivozor::test::ListenSilently(name));
                  struct stat found {};
                  inode_taken = ::lstat(name.c_str(), &found) == 0 && found.st_ino == stale.st_ino;
              }
              other = made.back();
              made.pop_back();
              ::rename(name.c_str(), path.c_str());
          }});
    {
        const platform::ShowRequestListener later(path, [] { ADD_FAILURE() << "listened"; });
        EXPECT_TRUE(Met(before_rename)) << "the stale socket was never moved aside";
        EXPECT_TRUE(later.CopyListens()) << later.Problem();
        EXPECT_FALSE(later.Listening());
    }
    std::printf("the other copy's socket %s the stale one's inode\n", inode_taken ? "took" : "did not take");
    ASSERT_GE(other, 0);
    const testharness::WatchedSocket at_name(path);
    EXPECT_TRUE(at_name.Listens()) << "the other copy's socket was removed";
    for (const int socket : made)
        ::close(socket);
    ::close(other);
}

// Another program of the user's exchanging the socket's name with a stale socket's as fast as it
// can while listeners come and go: each takes the name only from a stale socket, removing
// nothing but what it asked, and the running copy's socket keeps a name and takes connections
// throughout.
TEST_F(ShowRequests, ListenersWhileTheNameIsExchangedNeverRemoveTheRunningCopysSocket)
{
    const platform::ShowRequestListener running(path, [] {});
    ASSERT_TRUE(running.Listening());
    const testharness::WatchedSocket running_socket(path);
    ASSERT_TRUE(running_socket.Opened());
    constexpr int kListeners = 2000;
    int listened = 0;
    int copy_listens = 0;
    int removed = 0;
    unsigned long swaps = 0;
    {
        const testharness::NameSwapper renamer(folder.string(), {{fs::path(path).filename(), "stale"}}, std::nullopt,
                                               "stale");
        for (int i = 0; i < kListeners && removed == 0; ++i) {
            {
                const platform::ShowRequestListener later(path, [] {});
                listened += later.Listening() ? 1 : 0;
                copy_listens += later.CopyListens() ? 1 : 0;
            }
            removed += running_socket.Removed() ? 1 : 0;
        }
        EXPECT_TRUE(renamer.Swapping());
        swaps = renamer.Swaps();
    }
    std::printf("%d listeners during %lu exchanges: %d listened, %d found the copy listening; the running copy's "
                "socket removed %d times\n",
                kListeners, swaps, listened, copy_listens, removed);
    EXPECT_EQ(removed, 0);
    EXPECT_GT(listened, 0) << "the race was not met";
    EXPECT_GT(copy_listens, 0);
    EXPECT_TRUE(running_socket.Listens());
}

// Only the one request: other bytes, more bytes or silence close the connection unanswered,
// and a file that is no socket is left alone.
TEST_F(ShowRequests, AnythingButTheRequestIsDroppedWithoutEffect)
{
    int shown = 0;
    const platform::ShowRequestListener listener(path, [&] { ++shown; });
    ASSERT_TRUE(listener.Listening());
    const std::string sends[] = {"hello\n", "show\nshow\n", "SHOW\n", std::string("show\0", 5), "sh", ""};
    for (const std::string& sent : sends) {
        SCOPED_TRACE(sent);
        const int peer = Connect();
        ASSERT_GE(peer, 0);
        ASSERT_EQ(::send(peer, sent.data(), sent.size(), MSG_NOSIGNAL), static_cast<ssize_t>(sent.size()));
        EXPECT_TRUE(ClosedByListener(peer));
        ::close(peer);
    }
    EXPECT_EQ(shown, 0);
}

// What stands at the socket's path when the listener starts: a socket or a regular file of the
// user's own is a stale one, replaced; anything else is left, the listener says why it does not
// listen, and a second start is told what is in the socket's place, as nothing can ever answer
// there.
TEST_F(ShowRequests, WhatIsInTheSocketsPlaceIsReplacedOnlyWhenItIsAStaleFileOfTheUsers)
{
    const bool root = ::geteuid() == 0;
    using Way = platform::InTheWay::Kind;
    const struct Row {
        const char* name;
        std::function<void(const std::string&)> found;
        std::string problem;  // empty: listens
        Way in_the_way;
    } rows[] = {
        {"a stale socket", [this](const std::string&) { ::close(ListenSilently()); }, "", {}},
        {"a regular file", [](const std::string& at) { std::ofstream(at) << "x"; }, "", {}},
        {"an empty regular file", [](const std::string& at) { std::ofstream{at}; }, "", {}},
        {"a folder", [](const std::string& at) { fs::create_directory(at); }, "a folder is in its place", Way::Folder},
        {"a link", [this](const std::string& at) { fs::create_symlink(folder / "elsewhere", at); },
         "a symbolic link is in its place", Way::SymbolicLink},
        {"a link to a folder",
         [this](const std::string& at) {
             fs::create_directory(folder / "elsewhere");
             fs::create_symlink(folder / "elsewhere", at);
         },
         "a symbolic link is in its place", Way::SymbolicLink},
        {"a pipe", [](const std::string& at) { ::mkfifo(at.c_str(), 0600); }, "a named pipe is in its place",
         Way::NamedPipe},
        {"a character device", [](const std::string& at) { ::mknod(at.c_str(), S_IFCHR | 0600, ::makedev(1, 3)); },
         "a file that is no socket is in its place", Way::NotASocket},
        {"another user's file",
         [](const std::string& at) {
             std::ofstream(at) << "x";
             [[maybe_unused]] const int changed = ::chown(at.c_str(), 65534, 65534);
         },
         "a file of user 65534 is in its place", Way::OtherUsersFile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if ((std::string(row.name) == "another user's file" || std::string(row.name) == "a character device") && !root)
            continue;
        fs::remove_all(path);
        row.found(path);
        int shown = 0;
        {
            const platform::ShowRequestListener listener(path, [&] { ++shown; });
            EXPECT_EQ(listener.Problem(), row.problem);
            EXPECT_EQ(listener.Listening(), row.problem.empty());
            const platform::ShowAnswer answer = Ask();
            if (listener.Listening()) {
                EXPECT_EQ(answer.kind, Kind::Shown);
                platform::ProcessEvents();
                EXPECT_EQ(shown, 1);
            } else {
                EXPECT_EQ(answer.kind, Kind::InTheWay);
                ASSERT_TRUE(answer.in_the_way.has_value());
                EXPECT_EQ(answer.in_the_way->kind, row.in_the_way);
                EXPECT_EQ(platform::Describe(*answer.in_the_way) + " is in its place", row.problem)
                    << "the first copy and a second one tell it alike";
                if (row.in_the_way == Way::OtherUsersFile) {
                    EXPECT_EQ(answer.in_the_way->owner, 65534u);
                }
                EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << "what was there is left";
            }
        }
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), !row.problem.empty());
    }

    // 107 bytes and its end fit the address; one more does not.
    const std::string longest = (folder / std::string(107 - folder.string().size() - 1, 'x')).string();
    ASSERT_EQ(longest.size(), 107u);
    for (const std::string& at : {longest, longest + "x"}) {
        SCOPED_TRACE(at.size());
        path = at;
        const platform::ShowRequestListener listener(path, [] {});
        const bool fits = at.size() == 107;
        EXPECT_EQ(listener.Listening(), fits);
        EXPECT_EQ(listener.Problem(), fits ? "" : "the path is too long for a socket");
        Clock::duration took{};
        EXPECT_EQ(Ask(&took).kind, fits ? Kind::Shown : Kind::PathTooLong);
        EXPECT_LT(took, std::chrono::milliseconds(kAnswerMs + 1000));
    }
}

// The socket is outside input: a peer of another user that can reach it (the folder and file
// opened up here) is closed at once, unanswered.
TEST_F(ShowRequests, APeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to be another user";
    int shown = 0;
    const platform::ShowRequestListener listener(path, [&] { ++shown; });
    ASSERT_TRUE(listener.Listening());
    fs::permissions(folder, fs::perms(0711), fs::perm_options::replace);
    fs::permissions(path, fs::perms(0666), fs::perm_options::replace);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the child of a threaded process.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int peer = Connect();
        if (peer < 0)
            ::_exit(4);
        ::send(peer, "show\n", 5, MSG_NOSIGNAL);
        // Closed with the request unread: a reset, else the end of the stream.
        char byte = 0;
        const ssize_t got = ::recv(peer, &byte, 1, 0);
        ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 5);
    }
    int status = -1;
    platform::ProcessEventsUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::hex << status;
    platform::ProcessEvents();
    EXPECT_EQ(shown, 0);
}

}  // namespace
