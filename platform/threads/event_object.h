/*
 * An event as a Waitable whose flag Set raises, and Reset or an auto-reset Acquire clears.
 */
#pragma once

#include "platform/threads/waitable.h"

namespace platform::detail {

class EventObject : public Waitable {
public:
    EventObject(bool manual_reset, bool initial_state);
    void Set();
    void Reset();
    bool Signalled() const override;
    void Acquire() override;

private:
    const bool manual_reset_;
    bool signalled_;
};

}  // namespace platform::detail
