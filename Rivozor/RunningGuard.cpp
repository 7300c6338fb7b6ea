#include "RunningGuard.h"

#include "CNVRCommand.h"
#include "MainWndMgr.h"
#include "ProcessSetup.h"
#include "TabPages.h"
#include "platform/files/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string SessionLockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime == '/' ? runtime : "/tmp";
}

// Set once the process has a runtime folder of its own.
std::optional<std::string>& KeptLockFolder()
{
    static std::optional<std::string> folder;
    return folder;
}

// What the toolkit asks of a runtime folder.
bool UsableRuntimeFolder(const char* path)
{
    struct stat status {};
    return path != nullptr && *path == '/' && ::stat(path, &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

}  // namespace

std::string RunningGuard::LockPath()
{
    return KeptLockFolder().value_or(SessionLockFolder()) + "/rivozor-" + std::to_string(getuid()) + ".lock";
}

std::string RunningGuard::SocketPath()
{
    return KeptLockFolder().value_or(SessionLockFolder()) + "/rivozor-" + std::to_string(getuid()) + ".socket";
}

void RunningGuard::UseRuntimeFolder()
{
    if (UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR")))
        return;
    const std::string lock_folder = SessionLockFolder();
    if (platform::UsePrivateRuntimeFolder())
        KeptLockFolder() = lock_folder;
}

RunningGuard::RunningGuard()
{
    m_firstInstance = true;
    CreateRunningMutex();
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
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno == EWOULDBLOCK)
        m_firstInstance = false;
    ::close(m_lock);
    m_lock = -1;
}

void RunningGuard::ReleaseRunningMutex()
{
    if (m_lock < 0)
        return;
    ::flock(m_lock, LOCK_UN);
    ::close(m_lock);
    m_lock = -1;
}
