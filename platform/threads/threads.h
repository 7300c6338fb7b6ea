#pragma once
// Threads, events, waits, critical sections and interlocked counters with Win32 semantics.
// Wait time-outs are measured on the real clock, also while a VirtualClock is installed, so a
// test's virtual time never holds up a thread.

#include "platform/core/handles.h"
#include "platform/core/win32_types.h"

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID parameter);

// A thread that runs `start(parameter)`; with CREATE_SUSPENDED it waits for ResumeThread.
// Its handle is signalled when it ends; closing the handle does not end the thread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, size_t stack_size, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creation_flags, LPDWORD thread_id);
// Returns the suspend count before the call; (DWORD)-1 for a bad handle.
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);  // STILL_ACTIVE while it runs
DWORD GetCurrentThreadId();

// Names are not supported: a named event is refused (ERROR_INVALID_PARAMETER).
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state, LPCSTR name);
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// A successful wait on an auto-reset event resets it. WaitForMultipleObjects reports the
// lowest index among the signalled objects (any) or takes them all at once (wait_all).
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL wait_all, DWORD milliseconds);

// A recursive lock, as on Windows.
struct CRITICAL_SECTION {
    void* lock;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// Return the new value (Increment, Decrement) or the old one (Exchange).
inline LONG InterlockedIncrement(LONG volatile* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
