#pragma once

#include "ServerConn/IServerTimer.h"

#include <cstdint>
#include <memory>

namespace ServerMan {

// Delays the server items start their timers with.
inline constexpr std::uint32_t kSoonMs = 500;
inline constexpr std::uint32_t kClosedRetryMs = 5000;
inline constexpr std::uint32_t kIdleMs = 300000;

// A server timer owned by its item; every call is safe on a timer that could not be made.
class ServerTimerPtr {
public:
    explicit ServerTimerPtr(IServerTimerSink* sink) : timer_(CreateServerTimer(sink)) {}

    void Start(std::uint32_t ms) const
    {
        if (timer_ != nullptr)
            timer_->Start(ms, 0);
    }
    void Stop() const
    {
        if (timer_ != nullptr)
            timer_->Stop();
    }
    bool IsRunning() const { return timer_ != nullptr && timer_->IsRunning(); }
    std::uint32_t Interval() const { return timer_ == nullptr ? 0 : timer_->GetInterval(); }
    bool Is(const IServerTimer* timer) const { return timer_ != nullptr && timer == timer_.get(); }

private:
    struct Destroy {
        void operator()(IServerTimer* timer) const
        {
            timer->Stop();
            DestroyServerTimer(timer);
        }
    };
    std::unique_ptr<IServerTimer, Destroy> timer_;
};

} // namespace ServerMan
