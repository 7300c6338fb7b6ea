#pragma once
// A second start whose running copy did not come to the front: the user hears that the
// program runs, why nothing came to the front and what helps, on standard error for a terminal
// and in a box for a start from the menu. A copy that listens and does not answer (stopped, or
// busy in a long call) answers later; one that cannot be reached never does, until it is ended
// and what keeps it from listening is gone. Needs the process set-up (the language and the
// message box).

#include "platform/windows/show_requests.h"

#include <optional>
#include <string>
#include <sys/types.h>

// answer: what the ask found at socket, the running copy's socket; running: the copy's
// process id when the lock tells it (a copy that has just taken the lock may not have written
// it yet: it is told to wait, as one that does not answer); folder_variable: the variable
// that names the folder of the socket, for a path too long.
void TellUnansweredStart(const platform::ShowAnswer& answer, const std::string& socket,
                         const std::string& folder_variable, std::optional<pid_t> running);
