#include "Deadline.h"

#include <utility>

namespace labdriver {

namespace {

Deadline::Expiry& TheExpiry()
{
    static Deadline::Expiry expiry;
    return expiry;
}

}  // namespace

void Deadline::SetExpiry(Expiry expiry) { TheExpiry() = std::move(expiry); }

Deadline::Deadline(std::string what, unsigned ms)
    : timer_(platform::ScheduleTimerAfter(ms, [what = std::move(what)] {
          if (TheExpiry())
              TheExpiry()(what);
      }))
{
}

Deadline::~Deadline() { platform::CancelTimer(timer_); }

}  // namespace labdriver
