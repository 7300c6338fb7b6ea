#pragma once
// What a window is beyond a message target: a place on the screen, a parent, text, a font,
// enabled state, focus, mouse capture and a shape. These work on windows made by the user
// interface layer (CWnd and the standard controls, all of which own a toolkit widget); on a
// bare message window they fail as they would for an invalid handle.
//
// Coordinates: a child window's position is relative to its parent's client area, a top-level
// window's is in screen coordinates. The window rectangle includes the frame (borders and
// edges from the styles WS_BORDER, WS_DLGFRAME, WS_EX_CLIENTEDGE, WS_EX_STATICEDGE,
// WS_EX_DLGMODALFRAME); the client rectangle is inside it and always starts at (0, 0).

#include "ui/messages.h"

#include <vector>

BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);
// Maps `count` points from one window's client coordinates to another's (null: the screen).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

// Sends WM_MOVE and WM_SIZE when the position or the size changes.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);

// The parent of a child window, the owner of a top-level one.
HWND GetParent(HWND window);
// Returns the old parent; null when either window is invalid.
HWND SetParent(HWND window, HWND new_parent);
BOOL IsChild(HWND parent, HWND window);
HWND GetDlgItem(HWND dialog, int id);
// The child windows of a window (not the top-level ones it owns), in the order they were made.
std::vector<HWND> ChildWindowsOf(HWND parent);
int GetDlgCtrlID(HWND window);
// The child window at a point of the parent's client area; the parent itself when no
// visible child holds it; null outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point);
// The deepest visible window under a screen point.
HWND WindowFromPoint(POINT point);

// Sends WM_ENABLE when the state changes; returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND window);

// Marks (a rectangle of) the client area for repainting; the paint comes from the event loop.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// The region (client coordinates) stays the caller's.
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
// Paints what is invalid now.
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);

// The window takes ownership of the region (window coordinates); outside it nothing of the
// window is drawn and the mouse passes through. A null region removes the shape.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the window's region into `region`; ERROR when it has none.
int GetWindowRgn(HWND window, HRGN region);

// Keyboard focus: WM_KILLFOCUS to the old window, WM_SETFOCUS to the new one. Returns the
// window that had the focus.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
BOOL SetForegroundWindow(HWND window);

// Mouse capture: the capturing window receives the mouse messages wherever the pointer is.
// Taking or releasing it sends WM_CAPTURECHANGED to the window that loses it.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// TME_LEAVE posts one WM_MOUSELEAVE when the pointer leaves the window (at once when it is
// already outside); TME_HOVER sends one WM_MOUSEHOVER after the pointer rests for the hover
// time. Both end with the message, with TME_CANCEL, and when the window is destroyed.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);

COLORREF GetSysColor(int index);
// Stock brushes of the system colours; never deleted.
HBRUSH GetSysColorBrush(int index);
int GetSystemMetrics(int index);
