/*
 * Gives each test its own runtime folder and starts the program in it as a separate process. SetUp
 * points the environment at the folder, and both ways of spawning pass that environment on, so the
 * child looks for its lock where the test does. The child's standard error goes to a file there,
 * which Printed reads back, and Ended reaps the child. TearDown deletes the folder, so output must
 * be read before then.
 */
#include "RunningCopy.h"

#include "UserInput.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace shelltest {

namespace fs = std::filesystem;

void RunningCopy::SetUp()
{
    folder_ = fs::temp_directory_path() / ("rivozor-run-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "tmp");
    // A runtime folder others may enter makes the toolkit warn.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // An unset variable is kept as nullopt, apart from one set to empty, so that TearDown can
        // unset it again.
        saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    // The spawned programs' temporary folder: where they keep their lock without a usable runtime folder.
    setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
}

void RunningCopy::TearDown()
{
    for (const auto& [name, value] : saved_) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    fs::remove_all(folder_);
}

int RunningCopy::HoldLock(const std::string& path)
{
    // The lock lasts as long as this open file does: the caller owns the descriptor, and closing
    // it lets the lock go.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::string pid = std::to_string(getpid()) + "\n";
    EXPECT_EQ(::write(fd, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
    return fd;
}

pid_t RunningCopy::Spawn(const std::string& err)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ / err).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char* argv[] = {RIVOZOR_PROGRAM, nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, RIVOZOR_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

pid_t RunningCopy::SpawnWithoutFileRights(const std::string& err)
{
    // Built before the fork, because allocating memory in the child could deadlock.
    const std::string err_path = (folder_ / err).string();
    const char* argv[] = {RIVOZOR_PROGRAM, nullptr};
    const pid_t pid = ::fork();
    if (pid != 0) {
        EXPECT_GT(pid, 0);
        return pid;
    }
    // Only system calls here: the child of a threaded process. Root's program gets every right
    // its bounding and inheritable sets hold: they are given up before it starts.
    const int fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The copy at 2 survives execve, while fd itself closes there. Status 126 means the setup
    // failed, 127 that the program did not start.
    if (fd < 0 || ::dup2(fd, 2) < 0)
        ::_exit(126);
    if (::geteuid() == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct rights[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capget, &header, rights) != 0)
            ::_exit(126);
        for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            // Capabilities lie 32 to a word: CAP_DAC_READ_SEARCH, number 2, is bit 2 of rights[0].
            rights[right / 32].inheritable &= ~(1u << (right % 32));
            if (::prctl(PR_CAPBSET_DROP, right, 0, 0, 0) != 0)
                ::_exit(126);
        }
        if (::syscall(SYS_capset, &header, rights) != 0 || ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0)
            ::_exit(126);
    }
    ::execve(RIVOZOR_PROGRAM, const_cast<char**>(argv), environ);
    ::_exit(127);
}

std::string RunningCopy::Printed(const std::string& err) const
{
    std::ifstream in(folder_ / err);
    return {std::istreambuf_iterator<char>(in), {}};
}

int RunningCopy::Ended(pid_t pid, unsigned ms)
{
    int status = 0;
    bool ended = false;
    // Once the child is reaped, another waitpid would fail, so ended keeps the first success.
    if (!uidrive::WaitUntil([&] { return ended || (ended = waitpid(pid, &status, WNOHANG) == pid); }, ms))
        return -1;
    // A child killed by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace shelltest
