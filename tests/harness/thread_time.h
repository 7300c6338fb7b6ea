#pragma once
// Processor time of the calling thread: what a piece of work cost, however busy the machine is.

#include <ctime>

namespace testharness {

inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace testharness
