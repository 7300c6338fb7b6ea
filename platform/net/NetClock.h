#pragma once

// The clock under the network library's timers and UDP connect time-outs: a millisecond tick and
// one-shot callbacks on the calling thread. The system clock runs them from the Qt event loop;
// tests install a VirtualNetClock and move time by hand.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace platform::net {

class NetClock {
public:
    using TimerId = uint64_t;

    virtual ~NetClock() = default;
    virtual uint32_t Now() = 0;
    // Runs callback once, delay milliseconds from now, on the calling thread; 0 is never an id.
    virtual TimerId Schedule(uint32_t delay, std::function<void()> callback) = 0;
    // Cancelling an id that has run or is unknown does nothing.
    virtual void Cancel(TimerId id) = 0;
};

// The clock in use: the system clock unless a test installed another (nullptr restores it).
NetClock& CurrentClock();
void SetCurrentClock(NetClock* clock);

// Virtual time for tests: Advance runs every due callback in deadline order (equal deadlines
// in the order they were scheduled), with Now() at each callback's deadline.
class VirtualNetClock : public NetClock {
public:
    explicit VirtualNetClock(uint32_t start = 1000) : now_(start) {}

    uint32_t Now() override { return now_; }
    TimerId Schedule(uint32_t delay, std::function<void()> callback) override;
    void Cancel(TimerId id) override;
    void Advance(uint32_t milliseconds);
    size_t Pending() const { return timers_.size(); }

private:
    uint64_t now_;
    TimerId next_id_ = 1;
    // (deadline, id) -> callback; ids grow, so equal deadlines keep their order.
    std::map<std::pair<uint64_t, TimerId>, std::function<void()>> timers_;
};

}  // namespace platform::net
