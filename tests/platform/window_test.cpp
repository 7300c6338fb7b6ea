/*
 * Exercises the Win32-style window layer: class registration, user data, messages, timers, and
 * posting and sending across threads. The fixture's window runs TestProc, which finds a Log
 * through the window's user data and records messages and timer ticks there, so tests compare what
 * was recorded with an exact expected sequence. Several timer tests create a VirtualClock first
 * and step it with Advance, which makes tick times predictable; one uses the real clock and the
 * event loop. The thread tests register classes with procedures of their own, and where a worker's
 * message must be handled, the test thread has to run the event loop.
 */
#include "platform/time/clock.h"
#include "platform/files/files.h"
#include "platform/core/last_error.h"
#include "platform/threads/threads.h"
#include "platform/windows/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// What the test window's procedure saw.
struct Log {
    std::vector<std::pair<UINT, WPARAM>> messages;
    std::vector<std::pair<WPARAM, uint64_t>> ticks;  // timer id, clock
    // Runs inside the tick, after the tick was recorded. It may be empty, and it may re-set or
    // kill timers or destroy the window.
    std::function<void(HWND, WPARAM)> on_timer;
};

LRESULT CALLBACK TestProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The user data is 0 until SetUp stores the log, so messages that arrive while the window is
    // being created go unrecorded to the default procedure.
    auto* log = reinterpret_cast<Log*>(GetWindowLongA(window, GWL_USERDATA));
    if (log) {
        // Recorded before it is handled, so nested messages stay in order: when on_timer destroys
        // the window, WM_TIMER stands before the WM_NCDESTROY it leads to.
        log->messages.emplace_back(message, wparam);
        if (message == WM_TIMER) {
            log->ticks.emplace_back(wparam, platform::NowMs());
            if (log->on_timer)
                log->on_timer(window, wparam);
            // The window may be gone after on_timer, so nothing here touches it again. The log
            // belongs to the fixture and outlives it.
            return 0;
        }
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

const char* const kClass = "platform test window";

// A hidden top-level window of the test class with a log in its user data.
class Window : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = TestProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExA(&wc), 0);
        window_ = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        ShowWindow(window_, SW_HIDE);
        // The return value is the previous user data, 0 for a fresh window. This comes last in
        // SetUp, so the log starts after creation and hiding.
        EXPECT_EQ(SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&log_)), 0);
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves.
        if (IsWindow(window_))
            DestroyWindow(window_);
        // A class can't be unregistered while a window of it exists, so the window goes first. The
        // next test registers the same name again and would fail if it were still taken.
        EXPECT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
    }

    // The ids of the recorded ticks in order, without their times.
    std::vector<WPARAM> TickIds() const
    {
        std::vector<WPARAM> ids;
        for (const auto& t : log_.ticks)
            ids.push_back(t.first);
        return ids;
    }

    HWND window_ = nullptr;
    // The window's user data holds this object's address, so it has to live until TearDown has
    // destroyed the window.
    Log log_;
};

TEST_F(Window, ClassesAndUserDataFollowWin32Rules)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "PLATFORM TEST WINDOW";
    EXPECT_EQ(RegisterClassExA(&wc), 0) << "class names match without regard to case";
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // The fixture's window still exists, so the class must stay registered.
    EXPECT_FALSE(UnregisterClassA(kClass, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    EXPECT_EQ(CreateWindowExA(0, "no such class", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);

    EXPECT_EQ(GetWindowLongA(window_, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&log_)) << "a whole pointer";
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_EQ(GetWindowLongA(window_, GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP));

    // A send to a window of the same thread calls the procedure directly, so the message is in the
    // log on return without running the event loop. The 0 comes from the default procedure.
    EXPECT_EQ(SendMessageA(window_, WM_USER + 5, 7, 0), 0);
    EXPECT_EQ(log_.messages.back(), (std::pair<UINT, WPARAM>(WM_USER + 5, 7)));

    HWND gone = window_;
    EXPECT_TRUE(DestroyWindow(window_));
    // The last message a window gets, and the user data must still lead to the log at that point
    // for it to be recorded.
    EXPECT_EQ(log_.messages.back().first, WM_NCDESTROY);
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(PostMessageA(gone, WM_USER, 0, 0));
    EXPECT_EQ(GetWindowLongA(gone, GWL_USERDATA), 0);
}

TEST_F(Window, TimersOnTheVirtualClock)
{
    // A 32-bit count would wrap 15001 ms after this start, before the first tick at 20000. The
    // 64-bit times compared below simply go on.
    platform::VirtualClock clock(0xFFFFFFFFull - 15000);  // the tick count wraps on the way
    const uint64_t t0 = clock.Now();
    auto at = [&](uint64_t ms) { return t0 + ms; };

    // Several ids on one window, each periodic.
    EXPECT_EQ(SetTimer(window_, 100, 30000, nullptr), 100u);
    EXPECT_EQ(SetTimer(window_, 101, 20000, nullptr), 101u);
    // One big step has to deliver each tick at its own due time: three of 101 (20000, 40000,
    // 60000) and two of 100 (30000, 60000). At 60000 both are due, and 100 is expected first.
    clock.Advance(60000);
    const std::vector<std::pair<WPARAM, uint64_t>> both{
        {101, at(20000)}, {100, at(30000)}, {101, at(40000)}, {100, at(60000)}, {101, at(60000)}};
    EXPECT_EQ(log_.ticks, both);

    // Re-setting an id restarts its countdown: 30 s after the re-set, not after the last tick.
    log_.ticks.clear();
    EXPECT_TRUE(KillTimer(window_, 101));
    clock.Advance(20000);
    // The time is now 80000. The old countdown would end at 90000, the new one ends at 110000, so
    // the 29999 ms below stop one short of it.
    EXPECT_EQ(SetTimer(window_, 100, 30000, nullptr), 100u);
    clock.Advance(29999);
    EXPECT_TRUE(log_.ticks.empty()) << "no tick of the old countdown, none of the killed id";
    clock.Advance(1);
    EXPECT_EQ(log_.ticks, (std::vector<std::pair<WPARAM, uint64_t>>{{100, at(110000)}}));

    // A killed id never ticks again, also when it was due in the same step.
    log_.ticks.clear();
    // Set at 110000, so it ticks from 111000 to 150000 during the 40000 ms below, which makes 40
    // ticks.
    SetTimer(window_, 102, 1000, nullptr);
    log_.on_timer = [](HWND w, WPARAM id) {
        if (id == 102)
            KillTimer(w, 100);
    };
    clock.Advance(40000);
    EXPECT_EQ(TickIds(), std::vector<WPARAM>(40, 102)) << "100 was due at 140000 but killed at 111000";
    EXPECT_FALSE(KillTimer(window_, 100));
}

TEST_F(Window, ATimerProcedureMayResetKillOrDestroyFromItsTick)
{
    platform::VirtualClock clock;
    SetTimer(window_, 1, 100, nullptr);
    SetTimer(window_, 2, 250, nullptr);
    // The first timer ticks at 100 and is next due at 1100. The second destroys the window at 250,
    // so exactly two ticks are left of the 5000 ms.
    log_.on_timer = [](HWND w, WPARAM id) {
        if (id == 1)
            SetTimer(w, 1, 1000, nullptr);  // a new period from inside its own tick
        if (id == 2)
            DestroyWindow(w);  // with live timers
    };
    clock.Advance(5000);
    EXPECT_EQ(log_.ticks, (std::vector<std::pair<WPARAM, uint64_t>>{{1, 100}, {2, 250}}));
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(log_.messages.back().first, WM_NCDESTROY);
}

TEST_F(Window, DestroyedWindowWithLiveTimersGetsNoTick)
{
    platform::VirtualClock clock;
    SetTimer(window_, 7, 100, nullptr);
    SetTimer(window_, 8, 100, nullptr);
    // Stops halfway to the due time, so both timers are still pending when the window goes.
    clock.Advance(50);
    EXPECT_TRUE(DestroyWindow(window_));
    clock.Advance(1000);
    EXPECT_TRUE(log_.ticks.empty());
}

TEST_F(Window, TimerFiresThroughTheEventLoopOnTheRealClock)
{
    // Read before the timer is set, so the time to the tick can't come out shorter than the 20 ms
    // period.
    const uint64_t start = platform::NowMs();
    log_.on_timer = [](HWND w, WPARAM id) { KillTimer(w, id); };
    ASSERT_EQ(SetTimer(window_, 42, 20, nullptr), 42u);
    // Ends as soon as the tick is recorded; the 5000 ms only bound a failing run.
    EXPECT_TRUE(platform::ProcessEventsUntil([&] { return !log_.ticks.empty(); }, 5000));
    ASSERT_EQ(log_.ticks.size(), 1u);
    EXPECT_EQ(log_.ticks[0].first, 42u);
    EXPECT_GE(log_.ticks[0].second - start, 20u);
    // A second tick would be due 20 ms after the first. The wait ends at a timer of its own
    // 60 ms on, and the loop runs due timers in the order of their times, however late it gets
    // to them: a tick left alive has come by then.
    platform::ProcessEvents(60);
    EXPECT_EQ(log_.ticks.size(), 1u) << "killed in its first tick";
}

// The argument of one PostMany thread. The thread reads it through a pointer, so it must stay in
// place until the thread has ended.
struct Poster {
    HWND window;
    WPARAM thread_index;
};

constexpr int kPerThread = 500;

// Posts the numbers 0 to 499 in order, marked with the thread's index. The exit code is 0 if all
// were accepted and 1 at the first refusal.
DWORD WINAPI PostMany(LPVOID parameter)
{
    const auto* poster = static_cast<Poster*>(parameter);
    for (int i = 0; i < kPerThread; ++i)
        if (!PostMessageA(poster->window, WM_APP + 1, poster->thread_index, i))
            return 1;
    return 0;
}

// Sorts arriving numbers into one list per posting thread. The map needs no lock, because the
// procedure runs on the window's thread, which is also the one that reads the lists.
LRESULT CALLBACK CollectProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    using Seen = std::map<WPARAM, std::vector<LPARAM>>;
    if (message == WM_APP + 1) {
        auto* seen = reinterpret_cast<Seen*>(GetWindowLongA(window, GWL_USERDATA));
        seen->at(wparam).push_back(lparam);
        EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId()) << "on the window's thread";
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST(WindowMessages, PostFromFourThreadsArrivesCompleteAndInOrderOnTheUiThread)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = CollectProc;
    wc.lpszClassName = "collector";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND window = CreateWindowExA(0, "collector", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The four keys exist from the start because CollectProc looks them up with at(), which throws
    // on a missing key.
    std::map<WPARAM, std::vector<LPARAM>> seen{{0, {}}, {1, {}}, {2, {}}, {3, {}}};
    SetWindowLongA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&seen));

    Poster posters[4];
    HANDLE threads[4];
    for (WPARAM i = 0; i < 4; ++i) {
        posters[i] = {window, i};
        threads[i] = CreateThread(nullptr, 0, PostMany, &posters[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    // Posting doesn't wait for the receiver, so the workers can finish while their 2000 messages
    // are still queued and no event loop runs.
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, 10000), WAIT_OBJECT_0);
    for (HANDLE t : threads) {
        // Neither of PostMany's results, so a code that was never filled in shows up.
        DWORD code = 99;
        EXPECT_TRUE(GetExitCodeThread(t, &code));
        EXPECT_EQ(code, 0u);
        CloseHandle(t);
    }
    auto complete = [&] {
        size_t total = 0;
        for (const auto& [thread, values] : seen)
            total += values.size();
        return total == 4 * kPerThread;
    };
    EXPECT_TRUE(platform::ProcessEventsUntil(complete, 10000));
    // Order is checked for each thread alone; how the four streams mix is left open.
    std::vector<LPARAM> expected(kPerThread);
    for (int i = 0; i < kPerThread; ++i)
        expected[i] = i;
    for (const auto& [thread, values] : seen)
        EXPECT_EQ(values, expected) << "thread " << thread;
    DestroyWindow(window);
    UnregisterClassA("collector", nullptr);
}

DWORD WINAPI SendFromWorker(LPVOID parameter)
{
    return static_cast<DWORD>(SendMessageA(static_cast<HWND>(parameter), WM_APP + 2, 0, 0));
}

// Answers with the id of the thread it runs on. Thread ids are not 0, so a 0 tells a failed send
// from a handled one.
LRESULT CALLBACK AnswerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_APP + 2)
        return static_cast<LRESULT>(GetCurrentThreadId());
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST(WindowMessages, SendFromAnotherThreadRunsOnTheWindowsThreadAndWaits)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AnswerProc;
    wc.lpszClassName = "answer";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND window = CreateWindowExA(0, "answer", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HANDLE worker = CreateThread(nullptr, 0, SendFromWorker, window, 0, nullptr);
    // The worker is blocked in its send until this thread handles the message. A plain blocking
    // wait here could leave both waiting for each other, so the loop runs and polls the worker
    // with a zero timeout.
    EXPECT_TRUE(platform::ProcessEventsUntil([&] { return WaitForSingleObject(worker, 0) == WAIT_OBJECT_0; }, 5000));
    DWORD answered_on = 0;
    GetExitCodeThread(worker, &answered_on);
    EXPECT_EQ(answered_on, GetCurrentThreadId());
    CloseHandle(worker);
    DestroyWindow(window);
    UnregisterClassA("answer", nullptr);
}

}  // namespace

namespace {

struct ShortLived {
    HWND window = nullptr;
};

// Ends without destroying its window, leaving the handle behind for the senders.
DWORD WINAPI CreateWindowAndEnd(LPVOID parameter)
{
    auto* shared = static_cast<ShortLived*>(parameter);
    shared->window = CreateWindowExA(0, "short lived", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    return 0;
}

// A window's thread may end while other threads are sending to it: each send either runs on
// the window's thread or fails with 0, and never reaches the ended thread's message machinery.
TEST(WindowMessages, SendToAWindowWhoseThreadEndsMeanwhileFailsCleanly)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AnswerProc;
    wc.lpszClassName = "short lived";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    for (int round = 0; round < 200; ++round) {
        ShortLived shared;
        // Suspended, so the senders are already started when the worker gets to run.
        HANDLE worker = CreateThread(nullptr, 0, CreateWindowAndEnd, &shared, CREATE_SUSPENDED, nullptr);
        ASSERT_NE(worker, nullptr);
        std::atomic<bool> stop{false};
        std::atomic<HWND> target{nullptr};
        std::array<std::atomic<int>, 3> sent{};
        std::vector<std::thread> senders;
        for (std::atomic<int>& mine : sent)
            senders.emplace_back([&] {
                while (!stop.load()) {
                    if (HWND window = target.load()) {
                        // The handle is published after the wait for the worker has succeeded, so
                        // there is no thread left to run AnswerProc, and 0 is the expected answer.
                        EXPECT_EQ(SendMessageA(window, WM_APP + 2, 0, 0), 0);
                        ++mine;
                    }
                }
            });
        ResumeThread(worker);
        ASSERT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);
        target = shared.window;
        // Every sender has sent to the window, however busy the machine.
        const auto sentOnce = [&] {
            return std::all_of(sent.begin(), sent.end(),
                               [](const std::atomic<int>& count) { return count.load() > 0; });
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sentOnce() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        EXPECT_TRUE(sentOnce()) << "round " << round;
        // The senders use this round's locals by reference, so they are stopped and joined before
        // those go out of scope.
        stop = true;
        for (auto& sender : senders)
            sender.join();
        CloseHandle(worker);
    }
}

}  // namespace
