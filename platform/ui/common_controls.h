#pragma once
// What the list, header and tree controls share: notifying the parent, measuring text in the
// window's font, and painting either on the DC a WM_PAINT hands in (wParam) or through
// BeginPaint.

#include "gdi/line_chars.h"
#include "ui/commctrl.h"

#include <functional>
#include <string>

namespace platform::ui {

// Fills hwndFrom and idFrom and sends WM_NOTIFY to the parent; 0 without a parent.
LRESULT NotifyParent(HWND window, NMHDR& header, UINT code);

// Width and height of a single line in the window's font.
SIZE TextSize(HWND window, const std::wstring& text);
// Height of a line of text in the window's font.
int LineHeight(HWND window);
// Height of the window's face's reach for text of the kind `sample` names: its line with the
// glyphs of that kind that reach past it (accented capitals, the deepest descenders, and for
// Chinese its characters); 0 for the default font or text no sample stands for.
int ReachHeight(HWND window, LineSample sample);

// Runs `draw` on the DC of WM_PAINT's wParam when there is one, else between BeginPaint and
// EndPaint. The window's font is selected.
void PaintWith(HWND window, WPARAM wparam, const std::function<void(HDC)>& draw);

// The pointer of a mouse message.
inline POINT PointOf(LPARAM lparam)
{
    return POINT{static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))};
}

inline bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Copies `text` into a caller's buffer of `size` characters, always terminated.
void CopyOut(const std::wstring& text, LPWSTR buffer, int size);

// Records the pointer of a mouse message for GetMessagePos (screen coordinates).
void SetMessagePos(POINT screen);

}  // namespace platform::ui
