#include "RunningGuard.h"

#include "CNVRCommand.h"
#include "MainWndMgr.h"
#include "ProcessSetup.h"
#include "TabPages.h"
#include "platform/files/own_folder.h"
#include "platform/files/runtime_folder.h"
#include "platform/files/shown_name.h"
#include "platform/files/temporary_folder.h"
#include "platform/windows/display_reach.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string UserNumber() { return std::to_string(::geteuid()); }

// Set once the process has settled where its lock goes.
std::optional<std::string>& KeptLockFolder()
{
    static std::optional<std::string> folder;
    return folder;
}

// Before it is settled (a run inside a test): the runtime folder the test set.
std::string LockFolder()
{
    if (KeptLockFolder())
        return *KeptLockFolder();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime == '/' ? runtime : platform::TemporaryFolder();
}

// What the lock's holder wrote into it: its process id, a line of digits.
std::optional<pid_t> ProcessInLock(int lock)
{
    char text[16] = {};
    const ssize_t got = ::pread(lock, text, sizeof text - 1, 0);
    if (got < 2 || text[got - 1] != '\n')
        return std::nullopt;
    long number = 0;
    for (ssize_t i = 0; i < got - 1; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return number > 0 && number <= std::numeric_limits<pid_t>::max() ? std::optional<pid_t>(static_cast<pid_t>(number))
                                                                     : std::nullopt;
}

// What another user may have put at the lock's or the socket's name while their folder was
// open: only the user's own lock file is locked and believed, and only a socket of the user's
// is listened at or asked (a regular file of the user's there is a stale one, replaced). What
// else of the user's is at the socket's name, the running copy and a second start tell.
std::optional<StartRefusal> InTheWayOfLock()
{
    const struct {
        StartRefusal::Place place;
        std::string path;
        mode_t type;
    } kept[] = {
        {StartRefusal::Place::LockFile, RunningGuard::LockPath(), S_IFREG},
        {StartRefusal::Place::Socket, RunningGuard::SocketPath(), S_IFSOCK},
    };
    for (const auto& [place, path, type] : kept) {
        struct stat found {};
        if (::lstat(path.c_str(), &found) != 0)
            continue;
        if (place == StartRefusal::Place::Socket && found.st_uid == ::geteuid())
            continue;
        if (std::optional<platform::NotOwn> not_own = platform::NotUsersOwn(found, type))
            return StartRefusal{place, path, std::move(not_own->why), platform::OwnFolderFault::InTheWay, found,
                                ::geteuid(), 0, not_own->owner_unknown};
    }
    return std::nullopt;
}

}  // namespace

std::string RunningGuard::LockPath() { return LockFolder() + "/rivozor-" + UserNumber() + ".lock"; }

std::string RunningGuard::SocketPath() { return LockFolder() + "/rivozor-" + UserNumber() + ".socket"; }

std::string RunningGuard::LockFolderVariable()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && LockFolder() == runtime ? "XDG_RUNTIME_DIR" : "TMPDIR";
}

std::optional<StartRefusal> RunningGuard::UseRuntimeFolder(int argc, const char* const* argv)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime == '/') {
        if (const platform::SafePath own = platform::FindOwnFolder(runtime); !own.problem) {
            // The toolkit too uses the folder as it was checked, not a path through links.
            ::setenv("XDG_RUNTIME_DIR", own.path.c_str(), 1);
            KeptLockFolder() = own.path;
            return InTheWayOfLock();
        }
    }
    platform::NameCompositorByPath(argc, argv);
    const std::string folder = platform::TemporaryFolder() + "/rivozor-" + UserNumber();
    const platform::OwnFolderPath own = platform::MakeOwnFolder(folder);
    if (own.problem)
        return StartRefusal{StartRefusal::Place::LockFolder, folder, *own.problem, own.fault, own.found, ::geteuid(),
                            own.error, own.owner_unknown, own.unread, own.at};
    KeptLockFolder() = own.path;
    if (std::optional<StartRefusal> in_the_way = InTheWayOfLock())
        return in_the_way;
    if (const std::optional<std::string> problem = platform::UsePrivateRuntimeFolder()) {
        const int error = errno;
        return StartRefusal{StartRefusal::Place::ToolkitFolder, platform::TemporaryFolder(), *problem,
                            platform::OwnFolderFault::System, {}, ::geteuid(), error};
    }
    return std::nullopt;
}

bool RunningGuard::UseRuntimeFolderForBox()
{
    // Where the toolkit's own folder could not be made, the lock's, checked, is the user's alone:
    // the toolkit finds there what it looks for in a start (a folder, and no more).
    if (KeptLockFolder())
        return ::setenv("XDG_RUNTIME_DIR", KeptLockFolder()->c_str(), 1) == 0;
    // Where the temporary folder is not safe, or full, /tmp may be; where that is full too, the
    // shared memory's folder, which no disk fills: the toolkit looks for a runtime folder in every
    // start, and without one would make its own in /tmp, or say it cannot.
    return !platform::UsePrivateRuntimeFolder() || !platform::UsePrivateRuntimeFolder("/tmp") ||
           !platform::UsePrivateRuntimeFolder("/dev/shm");
}

RunningGuard::RunningGuard(std::function<void()> on_show_request)
{
    CreateRunningMutex();
    // At once, before the set-up: a second start meanwhile waits for this copy's loop to
    // answer, rather than finding nobody listening.
    if (m_firstInstance && on_show_request) {
        m_showRequests = std::make_unique<platform::ShowRequestListener>(SocketPath(), std::move(on_show_request));
        if (!m_showRequests->Listening())
            std::fprintf(stderr, "rivozor: a second start cannot reach this copy: cannot listen at %s: %s\n",
                         platform::ShownName(SocketPath()).c_str(), m_showRequests->Problem().c_str());
    }
    ProcessInit();
}

RunningGuard::~RunningGuard()
{
    ReleaseRunningMutex();
    // Nothing of the shell may outlive the set-up: the search and the NVRs' connections use the
    // network library, the windows and pages the skin.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Stop();
    hub.SetActiveNVR(nullptr, 0, false);
    CMainWndMgr::Release();
    DestroyTabPages();
    ProcessFini();
}

// A lock the kernel holds for the open file: it goes with the process however the process
// ends, so a crashed run never leaves a stale lock behind.
void RunningGuard::CreateRunningMutex()
{
    m_lock = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock < 0)
        return;
    // Another user's file, or what is no file, is neither locked nor written, nor is a process
    // number in it believed: as a lock that cannot be made.
    struct stat opened {};
    if (::fstat(m_lock, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
        ::close(m_lock);
        m_lock = -1;
        return;
    }
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
        // Who holds it, for a second start to name.
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const bool written =
            ::ftruncate(m_lock, 0) == 0 && ::pwrite(m_lock, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
        return;
    }
    if (errno == EWOULDBLOCK) {
        m_firstInstance = false;
        m_runningProcess = ProcessInLock(m_lock);
    }
    ::close(m_lock);
    m_lock = -1;
}

void RunningGuard::ReleaseRunningMutex()
{
    // The socket goes while the lock is held, so that the next copy's is never removed.
    m_showRequests.reset();
    if (m_lock < 0)
        return;
    ::flock(m_lock, LOCK_UN);
    ::close(m_lock);
    m_lock = -1;
}
