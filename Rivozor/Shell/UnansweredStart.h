#pragma once
// A second start whose running copy does not answer (stopped, or busy in a long call): the
// user hears that the program runs and why nothing came to the front, on standard error for a
// terminal and in a box for a start from the menu. Needs the process set-up (the language and
// the message box).

#include <optional>
#include <sys/types.h>

// The running copy's process id when the lock tells it.
void TellUnansweredStart(std::optional<pid_t> running);
