// The scroll-bar control: a range, a page and a position, drawn as two arrows and a track with
// a thumb in the skin's look. Presses tell the parent (WM_HSCROLL or WM_VSCROLL with the bar as
// lParam): on an arrow a line, on the track a page; dragging the thumb sends SB_THUMBTRACK with
// each new position and SB_THUMBPOSITION where it is let go. The parent moves the position.

#include "gdi/CDC.h"
#include "ui/common_controls.h"
#include "ui/control_behaviours.h"
#include "ui/skin_look.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

// In pixels; a track shorter than this still limits the thumb.
constexpr int kMinThumb = 8;

// The SBM_ messages alone change info_; the mouse only sends notices to the parent, which answers
// with a new position. During a drag track_pos_ runs apart from info_.nPos, and the thumb is drawn
// at track_pos_.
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
                // Clamped once all the parts are in, so a range and a position sent together are
                // judged against the new range.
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
            // The copy below overwrites the whole structure, so the caller's mask is kept aside
            // and put back.
            const UINT mask = info->fMask;
            *info = info_;
            info->fMask = mask;
            info->cbSize = sizeof(SCROLLINFO);
            // During a drag this is the place under the pointer, in full, where the notice to the
            // parent carries just 16 bits.
            info->nTrackPos = dragging_ ? track_pos_ : info_.nPos;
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
            // A narrower range can pull the position in. Nothing is repainted here.
            Clamp();
            return true;
        case SBM_GETRANGE:
            if (wparam != 0)
                *reinterpret_cast<int*>(wparam) = info_.nMin;
            if (lparam != 0)
                *reinterpret_cast<int*>(lparam) = info_.nMax;
            return true;
        case WM_LBUTTONDOWN:
        // The second of two quick presses can arrive as a double click and must scroll as well.
        case WM_LBUTTONDBLCLK: Press(window, PointOf(lparam)); return true;
        case WM_MOUSEMOVE:
            if (dragging_ && GetCapture() == window)
                Drag(window, PointOf(lparam));
            return true;
        case WM_LBUTTONUP: Release(window); return true;
        case WM_CAPTURECHANGED:
            // Capture lost in mid-drag drops the drag without SB_THUMBPOSITION, and the thumb is
            // drawn at info_.nPos again.
            if (dragging_) {
                dragging_ = false;
                InvalidateRect(window, nullptr, TRUE);
            }
            return true;
        // The wheel over a control's own bar scrolls the control.
        case WM_MOUSEWHEEL: result = SendMessageW(GetParent(window), message, wparam, lparam); return true;
        case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return false;
        case WM_ERASEBKGND: result = TRUE; return true;
        case WM_PAINT: PaintWith(window, wparam, [&](HDC dc) { Paint(window, dc); }); return true;
        default: return false;
        }
    }

private:
    void Clamp()
    {
        info_.nPos = std::clamp(info_.nPos, info_.nMin, LastPos());
    }

    // The highest position that still shows a full page: 0 to 49 with a page of 20 gives 30. It is
    // never below nMin, which keeps the bounds in Clamp valid.
    int LastPos() const { return std::max(info_.nMin, info_.nMax - std::max(0, static_cast<int>(info_.nPage) - 1)); }

    static bool Vertical(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & SBS_VERT) != 0; }

    struct Geometry {
        int length = 0;       // along the bar
        int arrow = 0;        // each arrow's length
        int thumb_start = 0;  // from the bar's start
        int thumb_size = 0;
        int track = 0;        // between the arrows
    };

    // Lays the bar out for a given position. A vertical bar 16 by 200 with range 0 to 100 and page
    // 10 has arrows of 16, a track of 168 and a thumb of 168 * 10 / 101 = 16. At the last
    // position, 91, the thumb starts at 16 + 152 = 168 and ends at 184, where the second arrow
    // begins.
    Geometry Measure(HWND window, int pos) const
    {
        RECT client;
        GetClientRect(window, &client);
        const bool vertical = Vertical(window);
        Geometry g;
        g.length = vertical ? client.bottom : client.right;
        // Arrows are square until the bar is too short for two: 16 by 20 gives arrows of 10 and no
        // track.
        g.arrow = std::min(static_cast<int>(vertical ? client.right : client.bottom), g.length / 2);
        g.track = std::max(0, g.length - 2 * g.arrow);
        const int span = std::max(1, info_.nMax - info_.nMin + 1);
        // Without a page there is no share to show, so the thumb is as long as an arrow.
        g.thumb_size = info_.nPage == 0 ? std::min(g.arrow, g.track)
                                        : std::min(g.track, std::max(kMinThumb, g.track * static_cast<int>(info_.nPage) / span));
        // At least 1, since a page that covers the range leaves no room and would divide by zero.
        const int room = std::max(1, LastPos() - info_.nMin);
        g.thumb_start = g.arrow + (g.track - g.thumb_size) * (pos - info_.nMin) / room;
        return g;
    }

    void Send(HWND window, UINT code, int pos)
    {
        SendMessageW(GetParent(window), Vertical(window) ? WM_VSCROLL : WM_HSCROLL,
                     MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(window));
    }

    // The tests run from the ends inwards, so whatever is left over is the thumb. Arrow and track
    // presses only notify the parent.
    void Press(HWND window, POINT p)
    {
        if (!IsWindowEnabled(window))
            return;
        const int along = Vertical(window) ? p.y : p.x;
        const Geometry g = Measure(window, info_.nPos);
        if (along < g.arrow) {
            Send(window, SB_LINEUP, 0);
        } else if (along >= g.length - g.arrow) {
            Send(window, SB_LINEDOWN, 0);
        } else if (along < g.thumb_start) {
            Send(window, SB_PAGEUP, 0);
        } else if (along >= g.thumb_start + g.thumb_size) {
            Send(window, SB_PAGEDOWN, 0);
        } else {
            dragging_ = true;
            // Keeping the pointer's offset on the thumb stops the thumb from jumping to the
            // pointer as the drag starts.
            grip_ = along - g.thumb_start;
            track_pos_ = info_.nPos;
            SetCapture(window);
            InvalidateRect(window, nullptr, TRUE);
        }
    }

    void Drag(HWND window, POINT p)
    {
        // Only the lengths are used here, and they do not depend on the position passed.
        const Geometry g = Measure(window, info_.nPos);
        const int free = g.track - g.thumb_size;
        // Where the thumb's start should lie, counted from the start of the track.
        const int along = (Vertical(window) ? p.y : p.x) - grip_ - g.arrow;
        // With 152 free pixels and a room of 91, a thumb 76 along gives (76 * 91 + 76) / 152 = 46.
        const int room = LastPos() - info_.nMin;
        // Rounded to the nearest position, so that the thumb lands where the pointer leaves it.
        const int pos = free <= 0 ? info_.nMin : info_.nMin + (std::clamp(along, 0, free) * room + free / 2) / free;
        // Pointer moves within one position send nothing.
        if (pos == track_pos_)
            return;
        // Stored before the notice, so a parent that asks for SBM_GETSCROLLINFO while handling it
        // gets the new position.
        track_pos_ = pos;
        Send(window, SB_THUMBTRACK, pos);
        InvalidateRect(window, nullptr, TRUE);
    }

    void Release(HWND window)
    {
        if (!dragging_)
            return;
        const int pos = track_pos_;
        // Cleared before the capture is let go, so that a WM_CAPTURECHANGED caused by this does
        // not count as a lost drag.
        dragging_ = false;
        if (GetCapture() == window)
            ReleaseCapture();
        Send(window, SB_THUMBPOSITION, pos);
        Send(window, SB_ENDSCROLL, 0);
        // The thumb now returns to info_.nPos, wherever the parent has set it.
        InvalidateRect(window, nullptr, TRUE);
    }

    void Paint(HWND window, HDC handle) const
    {
        CDC& dc = *CDC::FromHandle(handle);
        RECT client;
        GetClientRect(window, &client);
        dc.FillSolidRect(&client, SkinTrackColour());
        const bool vertical = Vertical(window);
        // A range with nothing in it looks like a disabled bar: dimmed arrows and no thumb.
        const bool enabled = IsWindowEnabled(window) && info_.nMax > info_.nMin;
        const SkinState state = enabled ? SkinState::normal : SkinState::disabled;
        const Geometry g = Measure(window, dragging_ ? track_pos_ : info_.nPos);
        auto span = [&](int from, int size) {
            return vertical ? RECT{0, from, client.right, from + size} : RECT{from, 0, from + size, client.bottom};
        };
        const RECT first = span(0, g.arrow);
        const RECT last = span(g.length - g.arrow, g.arrow);
        PaintSkinFace(handle, first, state);
        PaintSkinFace(handle, last, state);
        PaintSkinChevron(handle, first, vertical ? SkinChevron::up : SkinChevron::left, state);
        PaintSkinChevron(handle, last, vertical ? SkinChevron::down : SkinChevron::right, state);
        if (enabled && g.track > 0) {
            RECT thumb = span(g.thumb_start, g.thumb_size);
            // One pixel of track stays visible along each side of the thumb.
            if (vertical)
                thumb.left += 1, thumb.right -= 1;
            else
                thumb.top += 1, thumb.bottom -= 1;
            PaintSkinFace(handle, thumb, dragging_ ? SkinState::pressed : SkinState::normal);
        }
    }

    SCROLLINFO info_{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
    bool dragging_ = false;
    int grip_ = 0;  // where on the thumb the pointer holds it
    int track_pos_ = 0;
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeScrollBarBehaviour(UiWindow&)
{
    return std::make_unique<ScrollBarBehaviour>();
}

}  // namespace platform::ui
