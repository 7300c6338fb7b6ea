/*
 * Runs dispatched work and hands whatever it throws to the installed handler, or to ReportAndExit
 * when none is set.
 */
#include "platform/core/dispatch_guard.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
UnhandledExceptionHandler g_handler;

void ReportAndExit(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rivozor: unhandled exception in event dispatch: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "rivozor: unhandled exception in event dispatch\n");
    }
    // _Exit runs no destructors or exit handlers and need not flush streams, hence the explicit
    // flush.
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

namespace detail {

void RunGuarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        UnhandledExceptionHandler handler;
        {
            std::lock_guard lock(g_mutex);
            // Copied so that the call happens without the lock; a handler that installs another
            // one would otherwise deadlock on g_mutex.
            handler = g_handler;
        }
        if (handler)
            handler(std::current_exception());
        else
            ReportAndExit(std::current_exception());
    }
}

}  // namespace detail

}  // namespace platform
