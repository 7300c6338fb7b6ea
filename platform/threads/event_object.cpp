/*
 * Implements event handles over one mutex and one condition variable that all Waitable objects
 * share. NewEvent puts an EventObject into the handle table, and SetEvent and ResetEvent find it
 * again through OnEvent. Set changes the flag under the lock before it notifies.
 */
#include "platform/threads/event_object.h"

#include "platform/core/last_error.h"
#include "platform/threads/threads.h"

namespace platform::detail {

std::mutex& Waitable::Lock()
{
    // Never destroyed, so a detached thread can still use it while static objects are torn down at
    // exit.
    static auto* lock = new std::mutex;
    return *lock;
}

std::condition_variable& Waitable::Condition()
{
    static auto* condition = new std::condition_variable;
    return *condition;
}

void Waitable::NotifyAll()
{
    // Waiters for different objects share the condition, so waking just one could pick a thread
    // that waits for something else.
    Condition().notify_all();
}

EventObject::EventObject(bool manual_reset, bool initial_state)
    : manual_reset_(manual_reset), signalled_(initial_state)
{
}

void EventObject::Set()
{
    {
        std::lock_guard lock(Lock());
        signalled_ = true;
    }
    NotifyAll();
}

void EventObject::Reset()
{
    std::lock_guard lock(Lock());
    signalled_ = false;
}

bool EventObject::Signalled() const
{
    // Reads a plain bool without locking, so the caller must hold Lock(); taking that
    // non-recursive mutex here again would deadlock.
    return signalled_;
}

void EventObject::Acquire()
{
    // An auto-reset event is used up by the acquire, while a manual-reset one stays set until
    // Reset.
    if (!manual_reset_)
        signalled_ = false;
}

}  // namespace platform::detail

namespace {

HANDLE NewEvent(BOOL manual_reset, BOOL initial_state, bool named)
{
    if (named) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return platform::detail::HandleTable::Insert(
        std::make_shared<platform::detail::EventObject>(manual_reset != FALSE, initial_state != FALSE));
}

template <typename Action>
BOOL OnEvent(HANDLE handle, Action action)
{
    const auto event = platform::detail::HandleTable::FindAs<platform::detail::EventObject>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    action(*event);
    return TRUE;
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCSTR name)
{
    return NewEvent(manual_reset, initial_state, name != nullptr);
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCWSTR name)
{
    return NewEvent(manual_reset, initial_state, name != nullptr);
}

BOOL SetEvent(HANDLE event)
{
    return OnEvent(event, [](platform::detail::EventObject& e) { e.Set(); });
}

BOOL ResetEvent(HANDLE event)
{
    return OnEvent(event, [](platform::detail::EventObject& e) { e.Reset(); });
}
