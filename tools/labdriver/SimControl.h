#pragma once
// The driver's line to the lab's simulator (scripts/netlab demo names its command input and
// its output in the environment): a value changed through the client is confirmed at the NVR
// itself, not only in the page that changed it.

#include <optional>
#include <string>

namespace labdriver {

// True when the lab offers the simulator's input and output.
bool SimReachable();
// The simulator's answer to "query ADDRESS WHAT [NAME]"; nothing when it gives none in time.
std::optional<std::string> SimQuery(const std::string& address, const std::string& what, const std::string& name = {});
// Gives the simulator a command ("hold ADDRESS on"); true when it answers that it was done.
bool SimCommand(const std::string& line);

}  // namespace labdriver
