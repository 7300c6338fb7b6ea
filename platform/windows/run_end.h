#pragma once
// The one way out of a run that cannot unwind: its display cannot be reached or has gone, met
// while the toolkit's objects are half made, in a signal handler, or inside the toolkit's event
// loop, which never returns to the program. No exit handler runs: the toolkit's would tear down
// what it made for the display and crash there (the UI thread's storage ends an OpenGL context
// already gone). What the run made that must not outlive it goes first.
//
// No stream is flushed: standard error is written unbuffered, standard output carries nothing
// once the toolkit starts, and the only buffered streams then open are the saves' part files,
// which go. A flush could also wait for ever on a stream's lock held by the code that a signal
// interrupted, or by a thread the end leaves where it stands.

namespace platform {

enum class RunEnd {
    kDisplayUnreachable,  // its reporter has told it (EndWhenDisplayUnreachable)
    kDisplayLost,         // told here, in the line of EndWhenDisplayLost
};

// Removes the part files of saves under way and the private runtime folder, tells a lost
// display, and ends the process with status 1. Async-signal-safe.
[[noreturn]] void EndRunWhereItStands(RunEnd why);

}  // namespace platform
