#pragma once
// What the toolkit says passes one watch before it is printed (by the handler before it, or as
// the toolkit's own would). Its words that it cannot reach a display, or that its connection
// broke, end the run (display_reach.h, display_loss.h). Whatever else it says while its words
// cannot yet be told from what comes of a display gone is held back here, and only here: while
// it starts, to be said once its start ends with the display there; once its connection has
// broken, for good, the line that ends the run telling it all.

#include <QtGlobal>

namespace platform {

// Writes what the toolkit said while it started and was held back, once. Async-signal-safe.
void SayHeldMessages();

namespace detail {

// Sets the watch up, once per process: EndWhenDisplayUnreachable and EndWhenDisplayLost each do.
void WatchToolkitMessages();

// After EndWhenDisplayUnreachable: whether the message is one of the toolkit's words that it
// cannot reach a display, noted for the report; its fatal end after them ends the run.
bool TakenAsUnreachable(QtMsgType type, const QMessageLogContext& context, const QString& message);

// After EndWhenDisplayLost: whether the message tells that the toolkit's connection broke, just
// before the toolkit ends the process.
bool TellsDisplayLost(const QString& message);

// After EndWhenDisplayLost: whether the toolkit's connection to its display has broken, so that
// what it says now comes of the break: on X its own connection's error, on Wayland the
// compositor's end before its answer on the program's connection (not asked while the toolkit
// starts: see ToolkitStartGuard).
bool ConnectionBroken();

// Ends the run for the lost display from whichever thread met it: on the UI thread, or handed
// to it (this thread then waits for the end).
[[noreturn]] void EndRunForLostDisplay();

}  // namespace detail

}  // namespace platform
