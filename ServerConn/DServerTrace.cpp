/*
 * Passes each diagnostic to one process-wide hook, or to standard error while that hook is empty;
 * the hook is created on first use.
 */
#include "DServerTrace.h"

#include <cstdio>
#include <utility>

namespace ServerConn {

namespace {

DServerTraceHook& Hook()
{
    static DServerTraceHook hook;
    return hook;
}

}  // namespace

DServerTraceHook SetDServerTraceHook(DServerTraceHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

void DServerTrace(const std::string& text)
{
    if (Hook())
        Hook()(text);
    else
        std::fprintf(stderr, "rivozor: %s\n", text.c_str());
}

}  // namespace ServerConn
