#pragma once
// The process's window classes and windows behind the HWND values. Handle values are never
// reused, so a message to a destroyed window finds nothing instead of a stranger.
// Records are changed under the registry lock; procedures are always called without it.

#include "platform/time/clock.h"
#include "platform/windows/window.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QThread;

namespace platform::detail {

class MessageQueue;

struct WindowClass {
    WNDPROC proc;
    UINT style;
    ATOM atom;
};

struct WindowTimer {
    TimerId scheduled;
    UINT period_ms;
    TIMERPROC proc;
    uint64_t generation;  // a tick of an earlier setting of the id is stale
};

struct WindowRecord {
    HWND handle = nullptr;
    std::string class_key;
    WNDPROC proc = nullptr;
    LONG_PTR user_data = 0;
    LONG_PTR id = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = nullptr;
    bool visible = false;
    bool destroying = false;
    QThread* thread = nullptr;
    DWORD thread_id = 0;
    MessageQueue* queue = nullptr;
    std::map<UINT_PTR, WindowTimer> timers;
    std::map<std::wstring, HANDLE> properties;  // SetProp, gone with the window
};

class WindowRegistry {
public:
    static WindowRegistry& Instance();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

    // All with Lock() held.
    static std::string ClassKey(const std::string& name);
    ATOM AddClass(const std::string& name, WNDPROC proc, UINT style);  // 0 when it exists
    std::optional<WindowClass> FindClass(const std::string& name) const;
    bool HasWindowsOf(const std::string& name) const;
    bool RemoveClass(const std::string& name);

    WindowRecord& AddWindow();
    WindowRecord* Find(HWND handle);  // null when gone
    // As Find, and a window that is gone leaves ERROR_INVALID_WINDOW_HANDLE as the last error.
    WindowRecord* FindOrFail(HWND handle);
    void RemoveWindow(HWND handle);
    std::vector<HWND> ChildrenOf(HWND parent) const;

    // The window's thread's message queue, made on first use (call on that thread).
    MessageQueue* QueueForCurrentThread();
    // The thread (or the application) is ending: its queue goes.
    void ReleaseQueue(QThread* thread);

private:
    WindowRegistry() = default;

    std::mutex mutex_;
    std::map<std::string, WindowClass> classes_;
    std::map<HWND, WindowRecord> windows_;
    std::map<QThread*, MessageQueue*> queues_;
    uintptr_t next_handle_ = 0x10010;
    ATOM next_atom_ = 0xC000;
};

// Ends every timer of the window (Lock() held).
void CancelWindowTimers(WindowRecord& record);

// Shows, hides, minimises or restores (the ShowWindow command) what stands for the window on
// the screen, when it has something (the user interface layer's windows); nothing for a bare
// message window.
void ShowWindowSurface(HWND window, int command);

// Calls the window's procedure (or nothing when the window is gone); any thread may call it
// for a window of its own thread.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace platform::detail
