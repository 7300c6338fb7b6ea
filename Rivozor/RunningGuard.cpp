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
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string UserNumber() { return std::to_string(::geteuid()); }

// How often the lock is taken again when the file locked is no longer the one at its name.
constexpr int kLockTries = 3;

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

// Why what was found at the lock's or the socket's name is not the user's own file of the type,
// as a refusal naming it; nothing when it is.
std::optional<StartRefusal> InTheWay(StartRefusal::Place place, const std::string& path, const struct stat& found,
                                     mode_t type)
{
    std::optional<platform::NotOwn> not_own = platform::NotUsersOwn(found, type);
    if (!not_own)
        return std::nullopt;
    return StartRefusal{place, path, std::move(not_own->why), platform::OwnFolderFault::InTheWay, found, ::geteuid(), 0,
                        not_own->owner_unknown};
}

// The lock that cannot be opened, locked or looked at, for the system's reason (error); without
// one (0), the lock that other files took the name of each time it was locked.
StartRefusal LockRefusal(const std::string& path, int error)
{
    StartRefusal refusal{StartRefusal::Place::LockFile, path, "", platform::OwnFolderFault::System, {}, ::geteuid(),
                         error};
    refusal.why = error != 0 ? std::strerror(error) : "other files took its name each time it was taken";
    refusal.changing = error == 0;
    return refusal;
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
        if (std::optional<StartRefusal> in_the_way = InTheWay(place, path, found, type))
            return in_the_way;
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
                            own.error, own.owner_unknown, own.unread, own.at, false, own.source};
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
        if (m_showRequests->CopyListens()) {
            // A copy whose lock was taken from it (its file removed or replaced) still runs: this
            // start is a second one, and asks it.
            m_showRequests.reset();
            ReleaseRunningMutex();
            m_firstInstance = false;
        } else if (!m_showRequests->Listening()) {
            std::fprintf(stderr, "rivozor: a second start cannot reach this copy: cannot listen at %s: %s\n",
                         platform::ShownName(SocketPath()).c_str(), m_showRequests->Problem().c_str());
        }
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
// ends, so a crashed run never leaves a stale lock behind. A lock that cannot be taken refuses
// the start: counted as the first copy, it would take over the running copy's socket.
void RunningGuard::CreateRunningMutex()
{
    const std::string path = LockPath();
    m_firstInstance = false;
    for (int tries = 0; tries < kLockTries; ++tries) {
        const int lock = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat opened {};
        if (lock < 0 || ::fstat(lock, &opened) != 0) {
            const int error = errno;
            if (lock >= 0)
                ::close(lock);
            // What is at the name says more than the system's reason, where it is in the way (a
            // link, a folder).
            struct stat found {};
            if (::lstat(path.c_str(), &found) == 0)
                m_refusal = InTheWay(StartRefusal::Place::LockFile, path, found, S_IFREG);
            if (!m_refusal)
                m_refusal = LockRefusal(path, error);
            return;
        }
        // Another user's file, or what is no file, is neither locked nor written, nor is a process
        // number in it believed.
        m_refusal = InTheWay(StartRefusal::Place::LockFile, path, opened, S_IFREG);
        if (m_refusal) {
            ::close(lock);
            return;
        }
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK)
                m_runningProcess = ProcessInLock(lock);
            else
                m_refusal = LockRefusal(path, error);
            ::close(lock);
            return;
        }
        // Only the file at the lock's name is the lock: one renamed there or away meanwhile keeps
        // no later start out.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            m_lock = lock;
            m_firstInstance = true;
            // Who holds it, for a second start to name.
            const std::string pid = std::to_string(::getpid()) + "\n";
            [[maybe_unused]] const bool written = ::ftruncate(m_lock, 0) == 0 &&
                                                  ::pwrite(m_lock, pid.data(), pid.size(), 0) ==
                                                      static_cast<ssize_t>(pid.size());
            return;
        }
        ::close(lock);
    }
    m_refusal = LockRefusal(path, 0);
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
