#include "RunningGuard.h"

#include "CNVRCommand.h"
#include "MainWndMgr.h"
#include "ProcessSetup.h"
#include "TabPages.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::string RunningGuard::LockPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && *runtime == '/' ? runtime : "/tmp";
    return folder + "/rivozor-" + std::to_string(getuid()) + ".lock";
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
