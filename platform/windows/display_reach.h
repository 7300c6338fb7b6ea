#pragma once
// Whether the toolkit can reach a window system, told before it starts: without one it aborts
// the process (a core where cores are on) with advice to reinstall, which is wrong for a
// program started over ssh or from a cron job.

#include <optional>
#include <string>

namespace platform {

// What the toolkit would look for and does not find, read from the command line (-platform,
// -display, also with two dashes) and the environment (QT_QPA_PLATFORM, DISPLAY,
// WAYLAND_DISPLAY) as the toolkit reads them, such as "DISPLAY and WAYLAND_DISPLAY are unset".
// Nothing when a display is named, or when a platform is chosen that needs none (offscreen)
// or whose needs are its own (wayland finds its default socket by itself).
std::optional<std::string> MissingDisplay(int argc, const char* const* argv);

// The displays the toolkit may try, read as it reads them: the X display (-display, DISPLAY)
// when its platforms may include xcb, the Wayland compositor's socket (WAYLAND_DISPLAY, under
// XDG_RUNTIME_DIR unless a whole path; wayland-0 when unset) when they may include wayland.
// Empty where it tries none; when no platform is chosen, those named.
struct Displays {
    std::string x11;
    std::string wayland;
};
Displays DisplaysToTry(int argc, const char* const* argv);

// Names the Wayland compositor the toolkit may try by its socket's whole path in WAYLAND_DISPLAY,
// as found under XDG_RUNTIME_DIR now: before that variable is pointed at another folder, the
// session's compositor stays the one reached, as the session's other programs reach it. Nothing
// where no Wayland compositor may be tried or its path is not absolute.
void NameCompositorByPath(int argc, const char* const* argv);

// From here on, a display that is named but does not answer (a DISPLAY whose server is gone)
// calls report with what was tried, then ends the run where it stands (run_end.h), in place of
// the toolkit's abort. While the toolkit starts (ToolkitStartGuard) what it says is held back
// (toolkit_messages.h), and its fatal message with the display found gone ends the run as a lost
// display does, without a word of the toolkit's; a start that ends otherwise says what was held
// back first. Other failures of the toolkit's start stay its own.
void EndWhenDisplayUnreachable(void (*report)(const std::string& what));

}  // namespace platform
