#pragma once

#include <functional>
#include <string>

namespace vudovideo {

// Diagnostics of the video sessions (the renderer a start took, a stop that threw): never shown
// to the user. Nothing listens unless a hook is set (tests and a debugging build read them).
using VideoTraceHook = std::function<void(const std::string&)>;

// Replaces the hook; returns the previous one.
VideoTraceHook SetVideoTraceHook(VideoTraceHook hook);
void VideoTrace(const std::string& text);

}  // namespace vudovideo
