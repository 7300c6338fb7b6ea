#pragma once

#include "platform/threads/threads.h"
#include "platform/threads/waitable.h"

namespace platform::detail {

// A thread: signalled when its function has returned.
class ThreadObject : public Waitable {
public:
    ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended);

    // Starts the system thread; false when it cannot be made.
    bool Launch(const std::shared_ptr<ThreadObject>& self, DWORD& thread_id);
    DWORD Resume();
    bool ExitCode(DWORD& code) const;
    bool Signalled() const override;

private:
    void Run();

    LPTHREAD_START_ROUTINE start_;
    LPVOID parameter_;
    // Guarded by Waitable::Lock().
    DWORD suspend_count_;
    bool finished_ = false;
    DWORD exit_code_ = STILL_ACTIVE;
};

}  // namespace platform::detail
