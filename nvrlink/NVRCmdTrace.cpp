#include "NVRCmdTrace.h"

#include <utility>

namespace {

NVRCmdTraceHook& Hook() {
    static NVRCmdTraceHook hook;
    return hook;
}

}  // namespace

NVRCmdTraceHook SetNVRCmdTraceHook(NVRCmdTraceHook hook) { return std::exchange(Hook(), std::move(hook)); }

void NVRCmdTrace(const std::string& text) {
    if (Hook()) Hook()(text);
}
