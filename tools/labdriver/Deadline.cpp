#include "Deadline.h"

#include <algorithm>
#include <utility>

namespace labdriver {

namespace {

Deadline::Expiry& TheExpiry()
{
    static Deadline::Expiry expiry;
    return expiry;
}

// Every deadline in scope, the innermost last.
std::vector<Deadline*>& Running()
{
    static std::vector<Deadline*> running;
    return running;
}

}  // namespace

void Deadline::SetExpiry(Expiry expiry) { TheExpiry() = std::move(expiry); }

Deadline::Deadline(std::string what, unsigned ms) : what_(std::move(what)), ms_(ms)
{
    Running().push_back(this);
    Arm();
}

Deadline::~Deadline()
{
    Disarm();
    std::erase(Running(), this);
}

void Deadline::Arm()
{
    timer_ = platform::ScheduleTimerAfter(ms_, [this] {
        timer_ = 0;
        if (TheExpiry())
            TheExpiry()(what_);
    });
}

void Deadline::Disarm()
{
    if (timer_ != 0)
        platform::CancelTimer(std::exchange(timer_, 0));
}

Deadline::Hold::Hold()
{
    for (Deadline* deadline : Running()) {
        if (deadline->timer_ != 0) {
            deadline->Disarm();
            held_.push_back(deadline);
        }
    }
}

Deadline::Hold::~Hold()
{
    // A deadline that ended meanwhile (its scope left from a nested loop) is not armed again.
    for (Deadline* deadline : held_)
        if (std::ranges::find(Running(), deadline) != Running().end())
            deadline->Arm();
}

}  // namespace labdriver
