/*
 * Each expiry of a one-shot clock timer arms the next one and then calls the sink, so the period
 * repeats until Stop cancels the pending expiry.
 */
#pragma once

// A periodic timer on the project's one clock (clock.h).

#include "platform/time/clock.h"
#include "NetContext.h"
#include "Network.h"

#include <memory>

namespace platform::net {

class NetTimer final : public INetTimer, public NetObject {
public:
    NetTimer(NetContext&, INetTimerSink* sink) : sink_(sink) {}
    ~NetTimer() override;

    int Start(uint32_t milliseconds, uintptr_t parameter) override;
    int Stop() override;
    void Shutdown() override;

private:
    void Arm();
    void Fire();

    INetTimerSink* sink_;
    uint32_t period_ = 0;
    uintptr_t parameter_ = 0;
    platform::TimerId pending_ = 0;
    // The armed callback holds this weakly and returns before touching a member once the timer is
    // gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::net
