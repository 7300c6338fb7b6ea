/*
 * Carries the Win32 window calls on a registry of window records, with Qt threads as the owners of
 * windows. The narrow and wide entry points differ in little but their string type and meet in
 * shared helpers in the unnamed namespace. Records are read and changed under the registry's lock,
 * while window procedures are called with the lock released, as they may call back into these
 * functions. A procedure may therefore destroy its own window, so code that goes on after such a
 * call finds the record again by handle instead of keeping a pointer. A window belongs to the
 * thread that created it: only that thread destroys it, and messages sent from others are handed
 * to its queue.
 */
#include "platform/windows/window.h"

#include "platform/text/codepage.h"
#include "platform/core/dispatch_guard.h"
#include "platform/core/last_error.h"
#include "platform/windows/message_queue.h"
#include "platform/threads/threads.h"
#include "platform/windows/window_registry.h"

#include <QThread>

#include <unistd.h>

#include <memory>

using platform::detail::CallWindowProcedure;
using platform::detail::WindowRecord;
using platform::detail::WindowRegistry;

namespace {

// Both overloads bring a class name to one string type, so "Edit" and L"Edit" give the same name
// and a class registered through one form is found through the other. Null gives an empty string,
// since a std::string must not be built from a null pointer.
std::string Name(LPCSTR name)
{
    return name ? name : "";
}

std::string Name(LPCWSTR name)
{
    return name ? platform::EncodeCodePage(CP_UTF8, name) : std::string();
}

// Serves both structures: the type of lpszClassName picks the Name overload. Failure is an atom of
// 0 with the last error set.
template <typename WndClass>
ATOM Register(const WndClass* window_class)
{
    if (!window_class || !window_class->lpfnWndProc || !window_class->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& registry = WindowRegistry::Instance();
    auto lock = registry.Lock();
    const ATOM atom =
        registry.AddClass(Name(window_class->lpszClassName), window_class->lpfnWndProc, window_class->style);
    if (atom == 0)
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return atom;
}

// The checks and the removal share one hold of the lock. Create looks the class up and adds its
// record under the same lock, so no window of the class can appear between the check for windows
// and the removal.
BOOL Unregister(const std::string& name)
{
    auto& registry = WindowRegistry::Instance();
    auto lock = registry.Lock();
    if (!registry.FindClass(name)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (registry.HasWindowsOf(name)) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    registry.RemoveClass(name);
    return TRUE;
}

// Adds the record under the lock, then asks the procedure twice without it, by WM_NCCREATE and
// WM_CREATE, and only then shows the window. Either message can refuse, and the caller then gets
// null with the record taken out again.
template <typename CreateStruct, typename Char>
HWND Create(DWORD ex_style, const Char* class_name, const Char* window_name, DWORD style, int x, int y, int width,
            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    HWND window = nullptr;
    {
        auto& registry = WindowRegistry::Instance();
        auto lock = registry.Lock();
        const auto window_class = registry.FindClass(Name(class_name));
        if (!window_class) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (parent && !registry.Find(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        platform::detail::MessageQueue* queue = registry.QueueForCurrentThread();
        WindowRecord& record = registry.AddWindow();
        record.class_key = WindowRegistry::ClassKey(Name(class_name));
        record.proc = window_class->proc;
        // WS_VISIBLE is held back until WM_CREATE has been accepted: WS_CHILD | WS_VISIBLE is
        // stored as WS_CHILD, and the other bit is added at the end. The procedure still sees the
        // style as asked for, in the creation structure.
        record.style = style & ~WS_VISIBLE;
        record.ex_style = ex_style;
        record.parent = parent;
        // For a child the menu argument carries its identifier: 101 cast to HMENU is read back as
        // 101 through GWL_ID. Without WS_CHILD the identifier starts at 0.
        record.id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
        record.thread = QThread::currentThread();
        record.thread_id = GetCurrentThreadId();
        record.queue = queue;
        // Only the handle leaves the locked block; the reference to the record must not be used
        // after it.
        window = record.handle;
    }
    // Filled by position, in the structure's own order: height before width, y before x. It lives
    // on this stack frame, so a procedure may use the pointer in lparam only while it handles the
    // two creation messages.
    CreateStruct create{param, instance, menu,        parent,     height,     width,
                        y,     x,        static_cast<LONG>(style), window_name, class_name, ex_style};
    const auto lparam = reinterpret_cast<LPARAM>(&create);
    // A zero answer refuses the window before WM_CREATE, so it gets WM_NCDESTROY alone, without
    // WM_DESTROY, and its record is removed here. A refusal of WM_CREATE by -1 goes through the
    // whole of DestroyWindow instead.
    if (!CallWindowProcedure(window, WM_NCCREATE, 0, lparam)) {
        CallWindowProcedure(window, WM_NCDESTROY, 0, 0);
        auto lock = WindowRegistry::Instance().Lock();
        WindowRegistry::Instance().RemoveWindow(window);
        return nullptr;
    }
    if (CallWindowProcedure(window, WM_CREATE, 0, lparam) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (style & WS_VISIBLE) {
        {
            auto lock = WindowRegistry::Instance().Lock();
            // The procedure may have destroyed the window while it handled WM_CREATE, so the
            // record may be gone by now.
            if (WindowRecord* record = WindowRegistry::Instance().Find(window)) {
                record->visible = true;
                record->style |= WS_VISIBLE;
            }
        }
        platform::detail::ShowWindowSurface(window, SW_SHOW);
    }
    return window;
}

// Runs `action` on the window's record under the lock; `fallback` when the window is gone.
template <typename Action>
auto WithWindow(HWND window, Action action, decltype(action(std::declval<WindowRecord&>())) fallback)
{
    // The action runs with the lock held, so it must not call a window procedure or wait for
    // another thread. Its lambda names its return type because both returns here have to agree on
    // one type.
    auto& registry = WindowRegistry::Instance();
    auto lock = registry.Lock();
    WindowRecord* record = registry.FindOrFail(window);
    if (!record)
        return fallback;
    return action(*record);
}

// Points at the value behind an index, or gives null for an index not listed. The user data and
// the identifier are LONG_PTR already and are reached in place; the procedure and the styles have
// other types and are copied into scratch. The caller supplies scratch so that the pointer stays
// valid after the return.
LONG_PTR* Field(WindowRecord& record, int index, LONG_PTR& scratch)
{
    switch (index) {
    case GWL_USERDATA: return &record.user_data;
    case GWL_ID: return &record.id;
    case GWL_WNDPROC:
        scratch = reinterpret_cast<LONG_PTR>(record.proc);
        return &scratch;
    case GWL_STYLE:
        scratch = static_cast<LONG_PTR>(record.style);
        return &scratch;
    case GWL_EXSTYLE:
        scratch = static_cast<LONG_PTR>(record.ex_style);
        return &scratch;
    default: return nullptr;
    }
}

// Returns the value before the change. A 0 may thus be an old value as well as a failure, which
// the last error tells apart for an unknown index.
LONG_PTR SetLong(HWND window, int index, LONG_PTR value)
{
    return WithWindow(
        window,
        [&](WindowRecord& record) -> LONG_PTR {
            LONG_PTR scratch = 0;
            LONG_PTR* field = Field(record, index, scratch);
            if (!field) {
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
            const LONG_PTR old = *field;
            *field = value;
            // For these three the assignment above reached only scratch, so the value is written
            // back in the record's own type. With GWL_STYLE, a stored 0x40000000 and a new
            // 0x50000000, the old value is returned and record.style becomes 0x50000000.
            // GWL_USERDATA and GWL_ID need nothing more.
            if (index == GWL_WNDPROC)
                record.proc = reinterpret_cast<WNDPROC>(value);
            else if (index == GWL_STYLE)
                record.style = static_cast<DWORD>(value);
            else if (index == GWL_EXSTYLE)
                record.ex_style = static_cast<DWORD>(value);
            return old;
        },
        LONG_PTR{0});
}

LONG_PTR GetLong(HWND window, int index)
{
    return WithWindow(
        window,
        [&](WindowRecord& record) -> LONG_PTR {
            LONG_PTR scratch = 0;
            const LONG_PTR* field = Field(record, index, scratch);
            if (!field) {
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
            return *field;
        },
        LONG_PTR{0});
}

// TRUE for WM_NCCREATE lets Create go on, and the 0 that WM_CREATE gets is not the -1 that would
// stop it. A procedure that passes on what it does not handle thus gets a working window that
// closes on WM_CLOSE.
LRESULT DefaultProcedure(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    default: return 0;
    }
}

// Calls the procedure directly on the window's own thread and otherwise queues the message there
// and waits for its result. A 0 may be the procedure's answer or mean that there was no window or
// queue to send to.
LRESULT Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    std::shared_ptr<platform::detail::SentMessage> sent;
    {
        auto& registry = WindowRegistry::Instance();
        auto lock = registry.Lock();
        WindowRecord* record = registry.FindOrFail(window);
        if (!record)
            return 0;
        if (record->thread != QThread::currentThread()) {
            if (!record->queue)
                return 0;
            // Another thread's window: its thread runs the procedure while this one waits. The
            // message is handed over under the lock, so the thread cannot end in between.
            sent = std::make_shared<platform::detail::SentMessage>();
            record->queue->Send(window, message, wparam, lparam, sent);
        }
    }
    // Waits only once the lock is released: the procedure on the other thread may need the lock
    // itself, and the two would then wait for each other for good.
    if (sent)
        return sent->Wait();
    return CallWindowProcedure(window, message, wparam, lparam);
}

// Returns as soon as the message is queued, even for a window of the calling thread. Anything
// lparam points to must therefore outlive this call, until the message is handled.
BOOL Post(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return WithWindow(
        window,
        [&](WindowRecord& record) -> BOOL {
            if (!record.queue) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            record.queue->Post(window, message, wparam, lparam);
            return TRUE;
        },
        BOOL{FALSE});
}

}  // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* window_class)
{
    return Register(window_class);
}

ATOM RegisterClassExW(const WNDCLASSEXW* window_class)
{
    return Register(window_class);
}

// The instance is ignored: classes are told apart by name alone.
BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE)
{
    return Unregister(Name(class_name));
}

BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE)
{
    return Unregister(Name(class_name));
}

// The creation structure is named here because it cannot be deduced from the arguments; the class
// and window names reach the procedure in it as given, in the caller's character type.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return Create<CREATESTRUCTA>(ex_style, class_name, window_name, style, x, y, width, height, parent, menu,
                                 instance, param);
}

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return Create<CREATESTRUCTW>(ex_style, class_name, window_name, style, x, y, width, height, parent, menu,
                                 instance, param);
}

// The window hears WM_DESTROY before its children are destroyed and WM_NCDESTROY after them. Its
// record is removed last, so a procedure can still read its user data and properties in both
// messages, for instance to free what they point to.
BOOL DestroyWindow(HWND window)
{
    std::vector<HWND> children;
    {
        auto& registry = WindowRegistry::Instance();
        auto lock = registry.Lock();
        WindowRecord* record = registry.FindOrFail(window);
        if (!record)
            return FALSE;
        if (record->thread != QThread::currentThread()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A procedure that calls DestroyWindow again from WM_DESTROY ends up here, so the messages
        // are not sent a second time.
        if (record->destroying)
            return TRUE;
        record->destroying = true;
        record->visible = false;
        platform::detail::CancelWindowTimers(*record);
        // A copy of the handles, since the calls below change the registry. A child the procedure
        // has destroyed by itself meanwhile is simply not found when its turn comes.
        children = registry.ChildrenOf(window);
    }
    CallWindowProcedure(window, WM_DESTROY, 0, 0);
    for (HWND child : children)
        DestroyWindow(child);
    CallWindowProcedure(window, WM_NCDESTROY, 0, 0);
    auto lock = WindowRegistry::Instance().Lock();
    if (WindowRecord* record = WindowRegistry::Instance().Find(window))
        platform::detail::CancelWindowTimers(*record);  // set again while it was being destroyed
    WindowRegistry::Instance().RemoveWindow(window);
    return TRUE;
}

// Still TRUE while WM_DESTROY and WM_NCDESTROY are handled, as the record goes after them. For
// another thread's window the answer may be out of date as soon as the lock is released.
BOOL IsWindow(HWND window)
{
    auto lock = WindowRegistry::Instance().Lock();
    return WindowRegistry::Instance().Find(window) ? TRUE : FALSE;
}

// The result tells whether the window was visible before, not whether the call succeeded: hiding a
// visible window sends WM_SHOWWINDOW with FALSE and returns TRUE.
BOOL ShowWindow(HWND window, int command)
{
    // Every command but SW_HIDE counts as showing. The command itself goes on to ShowWindowSurface
    // even when visibility does not change, so one such as SW_MAXIMIZE still reaches a window
    // already shown.
    const bool show = command != SW_HIDE;
    bool was_visible = false;
    {
        auto& registry = WindowRegistry::Instance();
        auto lock = registry.Lock();
        WindowRecord* record = registry.FindOrFail(window);
        if (!record)
            return FALSE;
        was_visible = record->visible;
    }
    if (was_visible != show)
        CallWindowProcedure(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    {
        auto& registry = WindowRegistry::Instance();
        auto lock = registry.Lock();
        // Looked up afresh, as the procedure may have destroyed the window on WM_SHOWWINDOW;
        // nothing is left to show then.
        WindowRecord* record = registry.Find(window);
        if (!record)
            return was_visible ? TRUE : FALSE;
        record->visible = show;
        record->style = show ? (record->style | WS_VISIBLE) : (record->style & ~WS_VISIBLE);
    }
    platform::detail::ShowWindowSurface(window, command);
    return was_visible ? TRUE : FALSE;
}

// Visible: shown, and so is every window it is a child of.
BOOL IsWindowVisible(HWND window)
{
    auto& registry = WindowRegistry::Instance();
    auto lock = registry.Lock();
    const WindowRecord* record = registry.FindOrFail(window);
    if (!record)
        return FALSE;
    // Climbs only while the window at hand has WS_CHILD, so a shown child of a hidden parent gives
    // FALSE, while a window without that style does not depend on its parent. A parent no longer
    // found ends the climb as a top-level window does.
    for (; record != nullptr; record = (record->style & WS_CHILD) ? registry.Find(record->parent) : nullptr) {
        if (!record->visible)
            return FALSE;
    }
    return TRUE;
}

// The plain and the Ptr forms do the same here: both take and return a full LONG_PTR, so a pointer
// is not cut short in either.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value)
{
    return SetLong(window, index, value);
}

LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value)
{
    return SetLong(window, index, value);
}

LONG_PTR GetWindowLongA(HWND window, int index)
{
    return GetLong(window, index);
}

LONG_PTR GetWindowLongW(HWND window, int index)
{
    return GetLong(window, index);
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    return SetLong(window, index, value);
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    return SetLong(window, index, value);
}

LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    return GetLong(window, index);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    return GetLong(window, index);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefaultProcedure(window, message, wparam, lparam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefaultProcedure(window, message, wparam, lparam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return Send(window, message, wparam, lparam);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return Send(window, message, wparam, lparam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return Post(window, message, wparam, lparam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return Post(window, message, wparam, lparam);
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD process_id)
{
    return WithWindow(
        window,
        [&](WindowRecord& record) -> DWORD {
            // The registry holds windows of this process, so the process is this one. The caller's
            // variable is left untouched when the window is not found.
            if (process_id)
                *process_id = static_cast<DWORD>(getpid());
            return record.thread_id;
        },
        DWORD{0});
}

BOOL SetPropW(HWND window, LPCWSTR name, HANDLE value)
{
    if (name == nullptr)
        return FALSE;
    return WithWindow(
        window, [&](WindowRecord& record) -> BOOL {
            // A second value under the same name replaces the first. Only the handle is kept:
            // neither replacing nor removing it frees what it stands for.
            record.properties[name] = value;
            return TRUE;
        },
        BOOL{FALSE});
}

// Null means no such property, a stored null, or no such window.
HANDLE GetPropW(HWND window, LPCWSTR name)
{
    if (name == nullptr)
        return nullptr;
    return WithWindow(
        window, [&](WindowRecord& record) -> HANDLE {
            const auto found = record.properties.find(name);
            return found != record.properties.end() ? found->second : nullptr;
        },
        HANDLE{nullptr});
}

HANDLE RemovePropW(HWND window, LPCWSTR name)
{
    if (name == nullptr)
        return nullptr;
    return WithWindow(
        window, [&](WindowRecord& record) -> HANDLE {
            const auto found = record.properties.find(name);
            if (found == record.properties.end())
                return nullptr;
            // The handle is taken out before the entry is erased, as erasing ends the iterator,
            // and is returned so that the caller can free what it stands for.
            HANDLE value = found->second;
            record.properties.erase(found);
            return value;
        },
        HANDLE{nullptr});
}
