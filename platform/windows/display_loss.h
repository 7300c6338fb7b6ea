#pragma once
// The end of a run whose display goes away: the X server ends or crashes, the session is logged
// out, an ssh -X link drops, the Wayland compositor ends. The toolkit then tells so in a message
// and ends the process from inside its event loop (exit or _exit), where nothing of the program
// below it unwinds. Here that message ends the run instead: the watch that lives ends the
// program's state, and the run ends where it stands (run_end.h), the line telling the user.

#include <functional>

namespace platform {

// From here on a lost display calls the living DisplayLossWatch's on_lost (none: nothing),
// then ends the run where it stands with LINE (and a newline) on standard error; while the
// toolkit starts, at once. What the toolkit says once its connection has broken is held back
// (toolkit_messages.h). Once per process; a later call only replaces the line, which must
// outlive the process's run (a literal).
void EndWhenDisplayLost(const char* line);

// Writes the line given above on standard error, once per process however often it is called;
// nothing before EndWhenDisplayLost. Async-signal-safe.
void TellDisplayLost();

// While it lives, a lost display calls on_lost once, on the UI thread, in place of the way
// out its owner would have taken: the event loop never returns to it. on_lost must not wait
// on the event loop (it would find the display gone again; the run then ends where it stands).
// One at a time: a newer watch takes the place of an older one until it goes.
class DisplayLossWatch {
public:
    explicit DisplayLossWatch(std::function<void()> on_lost);
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

private:
    std::function<void()> on_lost_;
    std::function<void()>* previous_;
};

}  // namespace platform
