#pragma once
// Lives on one thread's event loop and wakes it for that thread's earliest clock timer.

#include <QObject>
#include <QTimer>

namespace platform::detail {

class TimerThreadAgent : public QObject {
public:
    TimerThreadAgent();

    // Sets the wake-up for the earliest timer of this thread (none under a virtual clock,
    // whose time moves only by Advance). Call on the agent's thread.
    void Rearm();

private:
    QTimer wake_;
};

}  // namespace platform::detail
