#pragma once
// The message boxes the client shows at start, a file it cannot use told in each. They open
// from the start window's loop, over whatever the walk then waits for, and that wait goes on
// only once they close: they are looked for from a timer, which runs in whichever loop runs,
// photographed, and answered with OK pressed as a user presses it.

#include <functional>
#include <string>

class CWnd;

namespace labdriver {

// Takes the picture of a box shown (the first named "start-message", the next ones numbered).
using MessageShot = std::function<void(CWnd& box, const std::string& name)>;

void WatchStartMessages(MessageShot shoot);
// Ends the watch; the number of boxes answered, or -1 when one could not be answered.
int EndStartMessages();

}  // namespace labdriver
