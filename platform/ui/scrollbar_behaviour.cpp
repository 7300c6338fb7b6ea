// The scroll-bar control: a range, a page and a position, drawn as a track with a thumb.
// Clicks tell the parent (WM_HSCROLL or WM_VSCROLL with the bar as lParam): on the arrows a
// line, on the track a page; the parent moves the position.

#include "gdi/CDC.h"
#include "ui/common_controls.h"
#include "ui/control_behaviours.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

class ScrollBarBehaviour : public ControlBehaviour {
public:
    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override
    {
        switch (message) {
        case SBM_SETSCROLLINFO: {
            const auto* info = reinterpret_cast<const SCROLLINFO*>(lparam);
            if (info != nullptr) {
                if (info->fMask & SIF_RANGE)
                    info_.nMin = info->nMin, info_.nMax = info->nMax;
                if (info->fMask & SIF_PAGE)
                    info_.nPage = info->nPage;
                if (info->fMask & SIF_POS)
                    info_.nPos = info->nPos;
                Clamp();
                if (wparam != 0)
                    InvalidateRect(window, nullptr, TRUE);
            }
            result = info_.nPos;
            return true;
        }
        case SBM_GETSCROLLINFO: {
            auto* info = reinterpret_cast<SCROLLINFO*>(lparam);
            if (info == nullptr)
                return true;
            const UINT mask = info->fMask;
            *info = info_;
            info->fMask = mask;
            info->cbSize = sizeof(SCROLLINFO);
            info->nTrackPos = info_.nPos;
            result = TRUE;
            return true;
        }
        case SBM_SETPOS:
            result = std::exchange(info_.nPos, static_cast<int>(wparam));
            Clamp();
            if (lparam != 0)
                InvalidateRect(window, nullptr, TRUE);
            return true;
        case SBM_GETPOS: result = info_.nPos; return true;
        case SBM_SETRANGE:
            info_.nMin = static_cast<int>(wparam);
            info_.nMax = static_cast<int>(lparam);
            Clamp();
            return true;
        case SBM_GETRANGE:
            if (wparam != 0)
                *reinterpret_cast<int*>(wparam) = info_.nMin;
            if (lparam != 0)
                *reinterpret_cast<int*>(lparam) = info_.nMax;
            return true;
        case WM_LBUTTONDOWN: Press(window, PointOf(lparam)); return true;
        case WM_ERASEBKGND: result = TRUE; return true;
        case WM_PAINT: PaintWith(window, wparam, [&](HDC dc) { Paint(window, dc); }); return true;
        default: return false;
        }
    }

private:
    void Clamp()
    {
        const int top = std::max(info_.nMin, info_.nMax - std::max(0, static_cast<int>(info_.nPage) - 1));
        info_.nPos = std::clamp(info_.nPos, info_.nMin, top);
    }

    static bool Vertical(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & SBS_VERT) != 0; }

    void Press(HWND window, POINT p)
    {
        RECT client;
        GetClientRect(window, &client);
        const bool vertical = Vertical(window);
        const int along = vertical ? p.y : p.x;
        const int length = vertical ? client.bottom : client.right;
        const int arrow = vertical ? client.right : client.bottom;
        const RECT thumb = Thumb(window);
        UINT code = SB_ENDSCROLL;
        if (along < arrow)
            code = SB_LINEUP;
        else if (along >= length - arrow)
            code = SB_LINEDOWN;
        else if (along < (vertical ? thumb.top : thumb.left))
            code = SB_PAGEUP;
        else if (along >= (vertical ? thumb.bottom : thumb.right))
            code = SB_PAGEDOWN;
        if (code != SB_ENDSCROLL)
            SendMessageW(GetParent(window), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0),
                         reinterpret_cast<LPARAM>(window));
    }

    RECT Thumb(HWND window) const
    {
        RECT client;
        GetClientRect(window, &client);
        const bool vertical = Vertical(window);
        const int arrow = vertical ? client.right : client.bottom;
        const int track = std::max(0, static_cast<int>(vertical ? client.bottom : client.right) - 2 * arrow);
        const int span = std::max(1, info_.nMax - info_.nMin + 1);
        const int size = info_.nPage == 0 ? arrow : std::max(8, track * static_cast<int>(info_.nPage) / span);
        const int room = std::max(1, span - std::max(1, static_cast<int>(info_.nPage)));
        const int start = arrow + (track - size) * (info_.nPos - info_.nMin) / room;
        return vertical ? RECT{0, start, client.right, start + size} : RECT{start, 0, start + size, client.bottom};
    }

    void Paint(HWND window, HDC handle) const
    {
        CDC& dc = *CDC::FromHandle(handle);
        RECT client;
        GetClientRect(window, &client);
        dc.FillSolidRect(&client, GetSysColor(COLOR_3DLIGHT));
        CRect thumb = Thumb(window);
        thumb.DeflateRect(2, 2);
        dc.FillSolidRect(&thumb, GetSysColor(COLOR_BTNSHADOW));
    }

    SCROLLINFO info_{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeScrollBarBehaviour(UiWindow&)
{
    return std::make_unique<ScrollBarBehaviour>();
}

}  // namespace platform::ui
