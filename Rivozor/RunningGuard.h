#pragma once
// Brackets the process-wide state of a run: the running-copy lock (with, for the first copy,
// the listener for a second start's request to show it; a copy found listening there makes
// this start a second one) and the process set-up on
// construction; on destruction, also when an exception leaves the main loop, the listener and
// the lock are let go, the shell's process-wide objects (the hub's search and NVRs, the main
// windows, the tab pages) are let go while the platform still stands, and the set-up is undone.

#include "RefusedStart.h"
#include "platform/windows/show_requests.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

class RunningGuard {
public:
    // A first copy calls on_show_request for each second start that asks it to show itself;
    // without one it does not listen.
    explicit RunningGuard(std::function<void()> on_show_request = {});
    ~RunningGuard();
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

    // False when another copy of the program of this user runs, or the start is refused.
    bool IsFirstInstance() const { return m_firstInstance; }
    // Why the start is refused, when the lock cannot be taken: it cannot be opened, looked at or
    // locked, it is not the user's own regular file as opened, or other files took its name each
    // time it was locked. Such a start is neither the first copy nor a second.
    const std::optional<StartRefusal>& Refusal() const { return m_refusal; }
    // The process id of the copy that runs, as it wrote it into the lock; nothing when this is
    // the first copy or the lock does not say (yet).
    std::optional<pid_t> RunningProcess() const { return m_runningProcess; }

    // The lock file: one per user, in the user's runtime folder when it is the user's alone,
    // else in a folder of the user's own in the temporary folder (see UseRuntimeFolder).
    static std::string LockPath();
    // Where the running copy listens for a second one's request to show itself: beside the lock.
    static std::string SocketPath();
    // The variable that names the folder of the lock and the socket: XDG_RUNTIME_DIR or TMPDIR.
    static std::string LockFolderVariable();

    // Before the toolkit starts. The lock and the socket are kept in a folder of this user's
    // alone: the session's runtime folder when it is one, else rivozor-<uid> in the temporary
    // folder, made when absent. A name everyone can predict in a folder everyone may write could
    // be made first, and locked, by another user; so a folder found there that is not the user's
    // alone is not used, nor one below a folder another user could change (where they could swap
    // it for one of theirs after its check), and the start is refused, naming the folder and what
    // is wrong. Folders are used as their paths resolved when checked. In the folder found, a lock
    // file that is not the user's own regular file, or a socket's name that is another user's,
    // refuses the start too, naming it: another user may have put it there while the folder was
    // open to them.
    // A session's runtime folder that is missing, that the toolkit cannot use or that is below
    // such a folder is replaced with a private one for the toolkit, so that it neither warns of it
    // nor makes anything there; the lock does not go there, as a private folder would give every
    // copy a lock of its own. Where none can be made (a full disk) the start is refused too. The
    // session's Wayland compositor is then named by its socket's whole path (argv: the command
    // line, for the platforms the toolkit may try).
    static std::optional<StartRefusal> UseRuntimeFolder(int argc, const char* const* argv);
    // After a refused start, for the toolkit of its box: points XDG_RUNTIME_DIR at a folder of
    // the user's alone, so that the toolkit makes nothing in a folder passed over; false where
    // none is found.
    static bool UseRuntimeFolderForBox();

private:
    void CreateRunningMutex();
    void ReleaseRunningMutex();

    bool m_firstInstance = true;
    std::optional<pid_t> m_runningProcess;
    std::optional<StartRefusal> m_refusal;
    int m_lock = -1;
    std::unique_ptr<platform::ShowRequestListener> m_showRequests;
};
