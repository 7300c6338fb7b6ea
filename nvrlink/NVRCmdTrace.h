#pragma once

#include <functional>
#include <string>

// Diagnostics of the transport: never shown to the user, never carrying a secret.
// Nothing listens unless a hook is set (tests and a debugging build read them).
using NVRCmdTraceHook = std::function<void(const std::string&)>;

// Replaces the hook; returns the previous one.
NVRCmdTraceHook SetNVRCmdTraceHook(NVRCmdTraceHook hook);
void NVRCmdTrace(const std::string& text);
