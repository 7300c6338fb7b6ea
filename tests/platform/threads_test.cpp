/*
 * Exercises the Windows-style events, threads, critical sections and interlocked counts the
 * platform layer provides. The thread tests pass a struct on the test's own stack to a thread
 * procedure, which writes its results there. The test therefore waits for the thread handles
 * before it reads the final results or lets the struct go. Handles are closed last, once nothing
 * waits on them.
 */
#include "platform/time/clock.h"
#include "platform/threads/threads.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(Events, WaitTimesOutThenSucceedsWhenSet)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    const auto start = platform::NowMs();
    EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);
    // The bound leaves one millisecond of slack, and there is no upper bound, so a late wake-up on
    // a busy machine does not fail the test.
    EXPECT_GE(platform::NowMs() - start, 49u);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "an auto-reset event resets on a wait";
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED) << "a closed handle";
    EXPECT_FALSE(CloseHandle(event));
}

TEST(Events, ManualResetStaysSetAndMultipleWaitsReportTheLowestIndex)
{
    // Both events start set. The automatic one comes first in the array, so the first wait reports
    // index 0 and clears it, and the later ones can only report index 1.
    HANDLE manual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    HANDLE both[] = {automatic, manual};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1) << "manual reset stays set";
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), WAIT_TIMEOUT) << "not all set";
    SetEvent(automatic);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    // The wait for both cleared only the automatic event, so the manual one has to be reset by
    // hand before it times out.
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    CloseHandle(manual);
    CloseHandle(automatic);
}

// Shared by a test and its worker. The thread id is not atomic: the test reads it only while the
// worker is suspended or after it has ended.
struct Work {
    HANDLE go;
    std::atomic<int> steps{0};
    DWORD thread_id = 0;
};

DWORD WINAPI Worker(LPVOID parameter)
{
    auto* work = static_cast<Work*>(parameter);
    work->thread_id = GetCurrentThreadId();
    // The bounded wait turns an event that is never set into exit code 2 instead of a hang,
    // distinct from the 7 of a full run.
    if (WaitForSingleObject(work->go, 10000) != WAIT_OBJECT_0)
        return 2;
    for (int i = 0; i < 10; ++i) {
        ++work->steps;
        Sleep(50);
    }
    return 7;
}

TEST(Threads, SuspendedThreadRunsAfterResumeAndSignalsItsEnd)
{
    Work work;
    work.go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, Worker, &work, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
    // The id is the first thing the worker writes, so zero shows that none of its code has run.
    EXPECT_EQ(work.thread_id, 0u) << "not started while suspended";
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    // Set before the worker runs: an auto-reset event stays set until a wait takes it, so the
    // signal is not lost.
    SetEvent(work.go);
    // The result is the suspend count before the call: 1 here, and 0 below once the thread has
    // ended.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(work.thread_id, id);
    EXPECT_EQ(work.steps, 10);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(ResumeThread(thread), 0u);
    CloseHandle(thread);
    CloseHandle(work.go);
}

TEST(Threads, AWorkerThatSleepsCannotHoldUpATestOnTheVirtualClock)
{
    platform::VirtualClock clock;
    Work work;
    // Manual-reset and already set, so the worker's wait returns at once and the total is its
    // sleeps alone: 10 times 50 ms.
    work.go = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, Worker, &work, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(clock.WorkerSleepTotal(), 500u);
    CloseHandle(thread);
    CloseHandle(work.go);
}

// The plain count relies on the lock, the other on interlocked calls alone, so each mechanism is
// tested separately.
struct Counter {
    CRITICAL_SECTION lock;
    long plain = 0;
    LONG interlocked = 0;
};

DWORD WINAPI Count(LPVOID parameter)
{
    auto* counter = static_cast<Counter*>(parameter);
    for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&counter->lock);
        EnterCriticalSection(&counter->lock);  // recursive, as on Windows
        ++counter->plain;
        LeaveCriticalSection(&counter->lock);
        LeaveCriticalSection(&counter->lock);
        // Two up and one down make a net one per turn, so four threads of 20000 turns reach 80000,
        // the same as the plain count.
        InterlockedIncrement(&counter->interlocked);
        InterlockedIncrement(&counter->interlocked);
        InterlockedDecrement(&counter->interlocked);
    }
    return 0;
}

TEST(Threads, CriticalSectionAndInterlockedCountsAgree)
{
    Counter counter;
    InitializeCriticalSection(&counter.lock);
    HANDLE threads[4];
    for (HANDLE& t : threads)
        t = CreateThread(nullptr, 0, Count, &counter, 0, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(counter.plain, 80000);
    EXPECT_EQ(counter.interlocked, 80000);
    // The call returns the new value, not the one before it.
    EXPECT_EQ(InterlockedDecrement(&counter.interlocked), 79999);
    for (HANDLE t : threads)
        CloseHandle(t);
    DeleteCriticalSection(&counter.lock);
}

}  // namespace
