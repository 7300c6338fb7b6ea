#include "platform/windows/event_loop.h"
#include "platform/windows/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using SignalHandler = void (*)(int);

SignalHandler HandlerOf(int signal)
{
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// A signal caught before anything watches waits for the first watch, which is called on the
// event loop; the signal's default is back for the next one, so a second Ctrl+C still ends a
// run that hangs; a signal ignored at the start (SIGHUP under nohup) stays ignored.
TEST(QuitSignals, ACaughtSignalReachesTheWatchAndTheNextOneEndsTheProcess)
{
    std::signal(SIGHUP, SIG_IGN);
    platform::CatchQuitSignals();
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_NE(HandlerOf(SIGINT), SIG_DFL);

    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);

    int calls = 0;
    {
        const platform::QuitSignalWatch watch([&] { ++calls; });
        EXPECT_TRUE(platform::ProcessEventsUntil([&] { return calls > 0; }, 10000));
        platform::ProcessEvents();
    }
    EXPECT_EQ(calls, 1);
    std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
