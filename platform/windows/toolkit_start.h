#pragma once
// The display's end while the toolkit starts. The toolkit's start connects to the display and
// reads the screens, the keyboard and the extensions through it; a server that ends meanwhile
// leaves the toolkit to abort (a core, and advice to reinstall), to crash inside its set-up,
// or Xlib to print its own line and exit. While a ToolkitStartGuard lives each of these ends
// the run as a lost display does (run_end.h), once the display is found gone on a connection of
// the program's own, opened before the toolkit's. A crash with the display still there stays the
// crash it was, with its core.

namespace platform {

// Lives around the construction of the toolkit's application; one at a time. Nothing for a
// platform without a display (offscreen). Its end, with the display found gone then, ends the
// run the same way. On X, Xlib's handler of a broken connection is the program's until the
// toolkit sets its own (which tells the break in the words EndWhenDisplayLost watches for). On
// Wayland the program's connection to the compositor stays open for the run (see
// CompositorFoundGone).
class ToolkitStartGuard {
public:
    ToolkitStartGuard(int argc, const char* const* argv);
    ~ToolkitStartGuard();
    ToolkitStartGuard(const ToolkitStartGuard&) = delete;
    ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;
};

// Whether a ToolkitStartGuard lives.
bool ToolkitStarting();

// Whether the display the toolkit starts on is found gone on the program's own connection to it,
// waiting up to two seconds for a server's end to show there (its connections close one by
// one); once found there, later calls do not wait. A Wayland compositor is asked for an answer
// there first: its end shown before its answer tells it gone. False without such a connection.
// Async-signal-safe.
bool DisplayFoundGone();

// After the toolkit's start on Wayland, whether its compositor is found gone on the program's
// connection to it, which stays open for the run (the toolkit shows its own to no one): gone
// there before it answers a request, waiting up to two seconds (a compositor silent that long
// is taken to be there). False elsewhere.
bool CompositorFoundGone();

}  // namespace platform
