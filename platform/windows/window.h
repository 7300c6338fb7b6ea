#pragma once
// Windows, messages and window timers, minimal: windows with a class, a window procedure and
// per-window data, that live on the thread that made them (which needs an event loop).
// Nothing here shows anything on screen: a window is a message target. WM_NCCREATE and
// WM_CREATE are sent by CreateWindowEx, WM_DESTROY and WM_NCDESTROY by DestroyWindow.
//
// SendMessage calls the procedure at once on the window's thread (from another thread it
// waits until that thread's event loop has run it, so that thread must not be waiting for
// the sender meanwhile). PostMessage may be called from any thread; messages
// posted to one window arrive on its thread in the order posted (per posting thread).
// SetTimer delivers WM_TIMER (wParam = the id) from the window thread's event loop on the
// platform clock (a VirtualClock in tests): periodic, re-setting an id restarts its
// countdown, a killed id never ticks again, DestroyWindow ends all of a window's timers.
// Class names match without regard to ASCII case. The A and W forms behave alike.

#include "platform/windows/event_loop.h"
#include "platform/core/win32_types.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

// The lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

using LPCREATESTRUCTA = CREATESTRUCTA*;
using LPCREATESTRUCTW = CREATESTRUCTW*;

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;

ATOM RegisterClassExA(const WNDCLASSEXA* window_class);
ATOM RegisterClassExW(const WNDCLASSEXW* window_class);
// Fails with ERROR_CLASS_HAS_WINDOWS while a window of the class exists.
BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE instance);
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance);

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// On the window's thread only; destroys its child windows first.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);

// The window data is pointer-sized, so GWL_USERDATA holds a pointer. Returns the old value.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value);
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongA(HWND window, int index);
LONG_PTR GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR GetWindowLongPtrW(HWND window, int index);

// Calls a window procedure that a subclassing procedure replaced.
inline LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return procedure != nullptr ? procedure(window, message, wparam, lparam) : 0;
}

// Named values kept with a window until it is destroyed or they are removed. GetPropW gives
// null for an unknown name or window; RemovePropW gives the value it removed.
BOOL SetPropW(HWND window, LPCWSTR name, HANDLE value);
HANDLE GetPropW(HWND window, LPCWSTR name);
HANDLE RemovePropW(HWND window, LPCWSTR name);

// WM_NCCREATE answers TRUE, WM_CLOSE destroys the window, everything else answers 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// On the window's thread; a window is required. Periods below 10 ms count as 10 ms. With a
// timer procedure, the procedure is called in place of the window's WM_TIMER.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC timer_proc);
BOOL KillTimer(HWND window, UINT_PTR id);

DWORD GetWindowThreadProcessId(HWND window, LPDWORD process_id);
