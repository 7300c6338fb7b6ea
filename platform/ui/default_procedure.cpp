// What every window of this layer does with a message nobody handled: text, font, painting of
// the frame and background, colours, hit testing; the class's own behaviour comes first.

#include "gdi/dc.h"
#include "gdi/text.h"
#include "ui/cursors.h"
#include "ui/default_button.h"
#include "ui/keyboard_cues.h"
#include "ui/paint.h"
#include "ui/top_level.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <algorithm>
#include <cwchar>

namespace platform::ui {

namespace {

// Draws a hollow rectangle as four filled strips along the inside of `outer`. The strips overlap
// in the corners, which does not show with one solid colour.
void FillFrame(HDC dc, const RECT& outer, int width, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT sides[] = {
        {outer.left, outer.top, outer.right, outer.top + width},
        {outer.left, outer.bottom - width, outer.right, outer.bottom},
        {outer.left, outer.top, outer.left + width, outer.bottom},
        {outer.right - width, outer.top, outer.right, outer.bottom},
    };
    for (const RECT& side : sides)
        FillRect(dc, &side, brush);
    DeleteObject(brush);
}

// Borders from the outside in: the window border or dialog frame, then the edges.
void PaintFrame(HWND window)
{
    HDC dc = GetWindowDC(window);
    RECT r;
    GetWindowRect(window, &r);
    // A window DC has its origin at the window's own corner, so the screen rectangle is reduced to
    // its size.
    RECT outer{0, 0, r.right - r.left, r.bottom - r.top};
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    // Each ring shrinks `outer`, so the next one lies inside it. A 100 by 50 window with WS_BORDER
    // and WS_EX_CLIENTEDGE gets three rings of width 1, leaving 3, 3, 97, 47. The total has to
    // match the FrameWidth that WM_NCCALCSIZE takes off, or the frame and the client area would
    // overlap or leave a gap.
    auto ring = [&](int width, COLORREF colour) {
        FillFrame(dc, outer, width, colour);
        outer.left += width, outer.top += width, outer.right -= width, outer.bottom -= width;
    };
    // The dialog frame is tested first, so a window with both WS_DLGFRAME and WS_BORDER gets the 3
    // pixel ring and no border ring. WS_EX_DLGMODALFRAME counts only without WS_BORDER.
    if ((style & WS_DLGFRAME) || (!(style & WS_BORDER) && (ex_style & WS_EX_DLGMODALFRAME)))
        ring(3, GetSysColor(COLOR_BTNFACE));
    else if (style & WS_BORDER)
        ring(1, GetSysColor(COLOR_WINDOWFRAME));
    if (ex_style & WS_EX_CLIENTEDGE) {
        ring(1, GetSysColor(COLOR_BTNSHADOW));
        ring(1, GetSysColor(COLOR_3DDKSHADOW));
    }
    if (ex_style & WS_EX_STATICEDGE)
        ring(1, GetSysColor(COLOR_BTNSHADOW));
    ReleaseDC(window, dc);
}

LRESULT CopyText(const std::wstring& text, WPARAM size, LPARAM buffer)
{
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    if (out == nullptr || size == 0)
        return 0;
    // The size includes the terminator, the returned count does not: "Hello" with a size of 4
    // copies "Hel" and returns 3.
    const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::wmemcpy(out, text.data(), count);
    out[count] = L'\0';
    return static_cast<LRESULT>(count);
}

// Returns true when the message is settled; false sends the caller on to DefWindowProcW. Icon and
// keyboard cue handling come first and can take a message before the switch sees it.
bool GenericDefault(UiWindow& state, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result)
{
    HWND window = state.handle;
    if (IconDefault(state, message, wparam, lparam, result) || KeyboardCueDefault(state, message, wparam, result))
        return true;
    if (message == DM_GETDEFID && state.kind == WindowKind::dialog) {
        result = DefaultIdOf(window);
        return true;
    }
    switch (message) {
    case WM_SETTEXT:
        state.text = lparam != 0 ? reinterpret_cast<LPCWSTR>(lparam) : L"";
        ShowTitle(state);
        InvalidateRect(window, nullptr, TRUE);
        result = TRUE;
        return true;
    case WM_GETTEXT: result = CopyText(state.text, wparam, lparam); return true;
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(state.text.size()); return true;
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wparam);
        // The low word of lParam is the sender's request to redraw at once.
        if (LOWORD(lparam))
            InvalidateRect(window, nullptr, TRUE);
        return true;
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(state.font); return true;
    case WM_PAINT: {
        // The empty pair marks the area as painted; without it WM_PAINT would keep coming.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return true;
    }
    case WM_NCPAINT: PaintFrame(window); return true;
    case WM_ERASEBKGND:
        if (state.kind == WindowKind::dialog) {
            RECT client;
            GetClientRect(window, &client);
            // The dialog chooses its own background through its colour message.
            auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(window, WM_CTLCOLORDLG, wparam, reinterpret_cast<LPARAM>(window)));
            // The handler of the colour message may have destroyed the window. `state` must not be
            // used then, but `window` is a local copy of the handle and can still be tested.
            if (!IsWindow(window))
                return true;
            // A dialog that passes the colour message on to DefaultProcedure gets the button face
            // brush from the WM_CTLCOLORDLG case below, the same one used here for a null answer.
            FillRect(reinterpret_cast<HDC>(wparam), &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
        }
        result = TRUE;
        return true;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // Edit fields and list boxes take the window colour, the others the button face. The text
        // background set on the DC and the returned brush must agree, or text would stand in boxes
        // of another colour.
        const bool window_coloured = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(window_coloured ? COLOR_WINDOW : COLOR_BTNFACE));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(window_coloured ? COLOR_WINDOW : COLOR_BTNFACE));
        return true;
    }
    case WM_NCHITTEST: {
        // Screen coordinates can be negative on a monitor left of or above the primary one, hence
        // the signed casts.
        POINT p{static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))};
        RECT r;
        GetWindowRect(window, &r);
        if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) {
            result = HTNOWHERE;
            return true;
        }
        // From here `p` is relative to the client area, whose rectangle starts at 0, 0; a point in
        // the window but outside that rectangle lies on the frame.
        ScreenToClient(window, &p);
        RECT client;
        GetClientRect(window, &client);
        result = (p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom) ? HTCLIENT : HTBORDER;
        return true;
    }
    case WM_NCACTIVATE: result = TRUE; return true;
    case WM_NCCALCSIZE:
        if (lparam != 0) {
            RECT& proposed = reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0];
            const LONG frame = FrameWidth(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                                          static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
            // With a frame of 3, a proposed 10, 10, 110, 60 becomes a client area of 13, 13, 107,
            // 57.
            proposed = RECT{proposed.left + frame, proposed.top + frame, proposed.right - frame, proposed.bottom - frame};
        }
        return true;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        result = FALSE;
        return true;
    case WM_CLOSE:
        // Destroying the window can end the life of `state`, so nothing reads it afterwards.
        DestroyWindow(window);
        return true;
    default: return false;
    }
}

}  // namespace

// Offers the message to the class's behaviour, then to the generic default, then to
// DefWindowProcW; the first to handle it decides the answer.
LRESULT DefaultProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    LRESULT result = 0;
    if (state->behaviour != nullptr && state->behaviour->Handle(window, message, wparam, lparam, result))
        return result;
    // The behaviour may have destroyed the window even when it returns false, so the record is
    // looked up again instead of reusing the old pointer.
    if ((state = FindUiWindow(window)) != nullptr && GenericDefault(*state, message, wparam, lparam, result))
        return result;
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace platform::ui
