// The progress bar: a range, a position and a step, drawn as a filled share of a track.
// Positions outside the range are held at its ends.

#include "gdi/CDC.h"
#include "ui/common_controls.h"
#include "ui/commctrl.h"
#include "ui/control_behaviours.h"
#include "ui/window_ops.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Messages read and change the range, position and step held here; each window needs its own
// object, since these fields are that bar's state. Changes of position go through Move, which
// keeps min_ <= pos_ <= max_.
class ProgressBehaviour : public ControlBehaviour {
public:
    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override
    {
        switch (message) {
        case PBM_SETRANGE:
            // The old range is packed before SetRange overwrites it, with 16 bits for each end;
            // PBM_GETRANGE gives an end in full.
            result = MAKELONG(static_cast<WORD>(min_), static_cast<WORD>(max_));
            SetRange(window, LOWORD(lparam), HIWORD(lparam));
            return true;
        case PBM_SETRANGE32:
            result = MAKELONG(static_cast<WORD>(min_), static_cast<WORD>(max_));
            SetRange(window, static_cast<int>(wparam), static_cast<int>(lparam));
            return true;
        case PBM_GETRANGE: result = wparam != 0 ? min_ : max_; return true;
        case PBM_SETPOS: result = Move(window, static_cast<int>(wparam)); return true;
        case PBM_DELTAPOS: result = Move(window, pos_ + static_cast<int>(wparam)); return true;
        case PBM_SETSTEP: result = std::exchange(step_, static_cast<int>(wparam)); return true;
        case PBM_STEPIT: {
            // Stepping past the end starts again from the beginning, as a looping bar does.
            const int next = pos_ + step_;
            // With the range 0 to 100, position 95 and step 10, next is 105 and the bar goes on
            // from 5. Move still clamps, so a step longer than the range stops at max_.
            result = Move(window, next > max_ ? min_ + (next - max_) : next);
            return true;
        }
        case PBM_GETPOS: result = pos_; return true;
        // Paint fills the whole client area, so there is nothing to erase first.
        case WM_ERASEBKGND: result = TRUE; return true;
        case WM_PAINT: PaintWith(window, wparam, [&](HDC dc) { Paint(window, dc); }); return true;
        default: return false;
        }
    }

private:
    void SetRange(HWND window, int low, int high)
    {
        min_ = low;
        // std::clamp needs its low bound no higher than its high one, so a reversed range such as
        // 50 to 20 becomes 50 to 50.
        max_ = std::max(low, high);
        pos_ = std::clamp(pos_, min_, max_);
        InvalidateRect(window, nullptr, TRUE);
    }

    // Returns the position before the move, which PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT answer
    // with. A move that clamps to the same place repaints nothing.
    int Move(HWND window, int pos)
    {
        const int old = pos_;
        pos_ = std::clamp(pos, min_, max_);
        if (pos_ != old)
            InvalidateRect(window, nullptr, TRUE);
        return old;
    }

    void Paint(HWND window, HDC handle) const
    {
        CDC& dc = *CDC::FromHandle(handle);
        RECT client;
        GetClientRect(window, &client);
        dc.FillSolidRect(&client, GetSysColor(COLOR_3DLIGHT));
        const int span = max_ - min_;
        // An empty range would divide by zero below.
        if (span <= 0 || pos_ <= min_)
            return;
        RECT done = client;
        // Multiplied as long long because width times position can pass an int. A bar 200 wide at
        // 25 in 0 to 100 is filled for 50 pixels.
        done.right = client.left +
                     static_cast<int>(static_cast<long long>(client.right - client.left) * (pos_ - min_) / span);
        dc.FillSolidRect(&done, GetSysColor(COLOR_HIGHLIGHT));
    }

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int step_ = 10;
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeProgressBehaviour(UiWindow&)
{
    return std::make_unique<ProgressBehaviour>();
}

}  // namespace platform::ui
