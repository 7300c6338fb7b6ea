#pragma once

// Diagnostics of the directory-server connections: never shown to the user, never carrying a
// secret. They go to standard error unless a hook takes them (tests read them).

#include <functional>
#include <string>

namespace ServerConn {

using DServerTraceHook = std::function<void(const std::string&)>;

// Replaces the hook; returns the previous one. An empty hook restores standard error.
DServerTraceHook SetDServerTraceHook(DServerTraceHook hook);
void DServerTrace(const std::string& text);

}  // namespace ServerConn
