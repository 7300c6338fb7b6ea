/*
 * Implements the wait calls for handles that resolve to Waitable objects. WaitForMultipleObjects
 * turns its handles into shared pointers, then Wait retries TryTake under the one lock all
 * Waitables share, sleeping on their shared condition between tries. Code that makes an object
 * signalled must therefore call NotifyAll, or a sleeping waiter is not told to look again.
 */
#include "platform/core/last_error.h"
#include "platform/threads/threads.h"
#include "platform/threads/waitable.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using platform::detail::Waitable;

// With the lock held: the wait's result when it can be satisfied now (taking the objects).
std::optional<DWORD> TryTake(const std::vector<std::shared_ptr<Waitable>>& objects, bool wait_all)
{
    // Checking every object before acquiring the first means a failed try changes nothing: with A
    // signalled and B not, A stays signalled for other waiters.
    if (wait_all) {
        for (const auto& o : objects)
            if (!o->Signalled())
                return std::nullopt;
        for (const auto& o : objects)
            o->Acquire();
        return WAIT_OBJECT_0;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->Signalled()) {
            objects[i]->Acquire();
            return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        }
    }
    return std::nullopt;
}

DWORD Wait(const std::vector<std::shared_ptr<Waitable>>& objects, bool wait_all, DWORD milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock lock(Waitable::Lock());
    for (;;) {
        if (const auto result = TryTake(objects, wait_all))
            return *result;
        if (milliseconds == INFINITE) {
            Waitable::Condition().wait(lock);
        } else if (Waitable::Condition().wait_until(lock, deadline) == std::cv_status::timeout) {
            // An object may have become signalled just as time ran out, so one last try takes
            // precedence over WAIT_TIMEOUT. With 0 milliseconds the call is a poll.
            return TryTake(objects, wait_all).value_or(WAIT_TIMEOUT);
        }
    }
}

}  // namespace

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Shared ownership keeps the objects alive for the whole wait, even if a handle is closed
    // meanwhile.
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = platform::detail::HandleTable::FindAs<Waitable>(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    return Wait(objects, wait_all != FALSE, milliseconds);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}
