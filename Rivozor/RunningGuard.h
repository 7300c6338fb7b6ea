#pragma once
// Brackets the process-wide state of a run: the running-copy lock and the process set-up on
// construction; on destruction, also when an exception leaves the main loop, the lock is
// released, the shell's process-wide objects (the hub's search and NVRs, the main windows, the
// tab pages) are let go while the platform still stands, and the set-up is undone.

#include <string>

class RunningGuard {
public:
    RunningGuard();
    ~RunningGuard();
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

    // False when another copy of the program of this user runs.
    bool IsFirstInstance() const { return m_firstInstance; }

    // The lock file: one per user, in the user's runtime folder (else the temporary folder).
    // A lock that cannot be taken because the file cannot be made counts as the first copy.
    static std::string LockPath();
    // Where the running copy listens for a second one's request to show itself: beside the lock.
    static std::string SocketPath();

    // Before the toolkit starts: a session's runtime folder that is missing or that the toolkit
    // cannot use (not a folder of this user's alone) is replaced with a private one, so that
    // the toolkit does not warn of it. The lock stays where the session's folder puts it: a
    // private folder would give every copy a lock of its own.
    static void UseRuntimeFolder();

private:
    void CreateRunningMutex();
    void ReleaseRunningMutex();

    bool m_firstInstance = true;
    int m_lock = -1;
};
