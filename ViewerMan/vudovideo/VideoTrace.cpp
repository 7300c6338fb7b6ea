/*
 * Keeps one process-wide hook and hands it each trace text; while the hook is empty, texts are
 * dropped.
 */
#include "vudovideo/VideoTrace.h"

#include <utility>

namespace vudovideo {

namespace {

VideoTraceHook& Hook()
{
    static VideoTraceHook hook;
    return hook;
}

}  // namespace

VideoTraceHook SetVideoTraceHook(VideoTraceHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

void VideoTrace(const std::string& text)
{
    if (Hook())
        Hook()(text);
}

}  // namespace vudovideo
