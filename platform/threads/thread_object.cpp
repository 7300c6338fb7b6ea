/*
 * Runs Windows-style threads on detached std::threads. CreateThread builds a ThreadObject, and
 * Launch starts the thread and waits for its id. On the new thread Run waits until the suspend
 * count is zero, calls the start routine and records its result. State changes are made under the
 * shared Waitable lock and followed by NotifyAll.
 */
#include "platform/threads/thread_object.h"

#include "platform/core/last_error.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace platform::detail {

ThreadObject::ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
    : start_(start), parameter_(parameter), suspend_count_(suspended ? 1 : 0)
{
}

bool ThreadObject::Launch(const std::shared_ptr<ThreadObject>& self, DWORD& thread_id)
{
    DWORD id = 0;
    bool started = false;
    try {
        // The copy of self keeps the object alive until Run returns, even with no handle left. id
        // and started live in Launch's frame, which holds because Launch waits for started and the
        // thread does not touch them afterwards.
        std::thread([self, &id, &started] {
            {
                std::lock_guard lock(Lock());
                id = GetCurrentThreadId();
                started = true;
            }
            NotifyAll();
            self->Run();
        }).detach();
    } catch (const std::system_error&) {
        // No thread was started, so waiting for started below would never end.
        return false;
    }
    // The caller learns the new thread's id before CreateThread returns.
    std::unique_lock lock(Lock());
    // The predicate covers a notification sent before this wait began, and those meant for other
    // objects.
    Condition().wait(lock, [&] { return started; });
    thread_id = id;
    return true;
}

void ThreadObject::Run()
{
    {
        std::unique_lock lock(Lock());
        // The block ends before start_ is called: holding the shared lock there would stall every
        // other Waitable.
        Condition().wait(lock, [this] { return suspend_count_ == 0; });
    }
    const DWORD code = start_(parameter_);
    {
        std::lock_guard lock(Lock());
        exit_code_ = code;
        // Set under the same lock as the exit code, so whoever sees the thread finished there also
        // sees its code.
        finished_ = true;
    }
    NotifyAll();
}

DWORD ThreadObject::Resume()
{
    DWORD previous = 0;
    {
        std::lock_guard lock(Lock());
        previous = suspend_count_;
        // The count stays at zero for a running thread. A thread created suspended gives 1 on the
        // first call and 0 on the next.
        if (suspend_count_ > 0)
            --suspend_count_;
    }
    NotifyAll();
    return previous;
}

bool ThreadObject::ExitCode(DWORD& code) const
{
    std::lock_guard lock(Lock());
    code = exit_code_;
    return true;
}

bool ThreadObject::Signalled() const
{
    return finished_;
}

}  // namespace platform::detail

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creation_flags, LPDWORD thread_id)
{
    using platform::detail::ThreadObject;
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>(start, parameter, (creation_flags & CREATE_SUSPENDED) != 0);
    DWORD id = 0;
    if (!thread->Launch(thread, id)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (thread_id)
        *thread_id = id;
    return platform::detail::HandleTable::Insert(std::move(thread));
}

DWORD ResumeThread(HANDLE handle)
{
    const auto thread = platform::detail::HandleTable::FindAs<platform::detail::ThreadObject>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    return thread->Resume();
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exit_code)
{
    const auto thread = platform::detail::HandleTable::FindAs<platform::detail::ThreadObject>(handle);
    if (!thread || !exit_code) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return thread->ExitCode(*exit_code) ? TRUE : FALSE;
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(syscall(SYS_gettid));
}
