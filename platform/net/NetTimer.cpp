#include "NetTimer.h"

namespace platform::net {

NetTimer::~NetTimer()
{
    Stop();
}

void NetTimer::Shutdown()
{
    sink_ = nullptr;
    Stop();
}

int NetTimer::Start(uint32_t milliseconds, uintptr_t parameter)
{
    Stop();
    // A period of 0 would fire forever without time passing.
    period_ = milliseconds > 0 ? milliseconds : 1;
    parameter_ = parameter;
    Arm();
    return 0;
}

int NetTimer::Stop()
{
    if (pending_ != 0)
        platform::CancelTimer(pending_);
    pending_ = 0;
    return 0;
}

void NetTimer::Arm()
{
    pending_ = platform::ScheduleTimerAfter(period_, [this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired())
            return;
        NetContext::Dispatch dispatch;
        pending_ = 0;
        Fire();
    });
}

void NetTimer::Fire()
{
    if (!sink_)
        return;
    // Armed again before the call, so that Stop or Start inside OnTimer has the last word.
    Arm();
    sink_->OnTimer(parameter_, this);
}

}  // namespace platform::net
