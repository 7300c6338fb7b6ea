#pragma once
// Kernel objects a thread can wait for. All of them share one lock and one condition, so a
// wait for several objects sees a consistent picture of them.

#include "platform/core/handle_table.h"

#include <condition_variable>
#include <mutex>

namespace platform::detail {

class Waitable : public KernelObject {
public:
    static std::mutex& Lock();
    // Wakes every waiter to look again; call after a state change, with Lock() released or held.
    static void NotifyAll();
    static std::condition_variable& Condition();

    // Both with Lock() held.
    virtual bool Signalled() const = 0;
    // A wait succeeded on this object: an auto-reset event resets.
    virtual void Acquire() {}
};

}  // namespace platform::detail
