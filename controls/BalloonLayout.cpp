/*
 * Works out where a balloon window goes on the screen and where its text, rounded body and tail
 * lie inside it. The public functions choose the side the tail is on, from an anchor point or a
 * control's edge; LayoutOnMonitor or LayoutFree then places the columns, and FinishLayout derives
 * the rows and the tail from them. Nothing is drawn and no state is kept: the geometry goes back
 * by value.
 */
#include "BalloonLayout.h"

#include <algorithm>

namespace {

constexpr int kTail = 15;
// Smaller than kTail, so the tail's base lies 3 pixels inside the body and the two shapes join
// without a gap.
constexpr int kBodyInset = 12;

// Distance from the balloon's near edge to where the tail meets it.
int TailOffset(int cx) { return cx * 9 / 10 - kTail; }

// What follows from the side the tail is on, once the balloon's columns are placed: its rows,
// text room, body and tail.
void FinishLayout(BalloonGeometry& g, int cx, int cy, POINT anchor, BalloonMargins margins, int icon_width,
                  int base_x, int base_dx)
{
    g.window.top = g.tail_at_bottom ? anchor.y - cy : anchor.y;
    g.window.bottom = g.window.top + cy;
    g.text.left = margins.horizontal + (icon_width > 0 ? icon_width + 3 : 0);
    g.text.right = cx - margins.horizontal;
    if (g.tail_at_bottom) {
        g.text.top = margins.vertical;
        g.text.bottom = cy - margins.vertical - kTail;
    } else {
        g.text.top = margins.vertical + kTail;
        g.text.bottom = cy - margins.vertical;
    }
    // A height of 55 gives 40 * 0.3 = 12; a balloon of 200 x 100 would give 25 and is held at 20.
    g.corner = std::min(static_cast<int>(std::min(cy - kTail, cx) * 0.3), 20);
    g.body = g.tail_at_bottom ? RECT{0, 0, cx, cy - kBodyInset} : RECT{0, kBodyInset, cx, cy};
    // Taken from the window's final place: when the balloon was slid sideways, the tip moves
    // within it while the tail's base stays put, so the tail slants towards the anchor.
    const POINT tip{anchor.x - g.window.left, anchor.y - g.window.top};
    const LONG base_y = g.tail_at_bottom ? tip.y - kTail : tip.y + kTail;
    g.tail[0] = tip;
    g.tail[1] = POINT{base_x, base_y};
    g.tail[2] = POINT{base_x + base_dx, base_y};
}

} // namespace

BalloonMargins BalloonMarginsFor(int cy)
{
    // A height of 95 gives 9, kept as the horizontal margin but cut to 8 for the vertical one.
    const int tenth = static_cast<int>(cy * 0.1);
    return BalloonMargins{std::clamp(tenth, 4, 10), std::clamp(tenth, 4, 8)};
}

namespace {

BalloonGeometry LayoutOnMonitor(int cx, int cy, POINT anchor, const MonitorArea& monitor, BalloonMargins margins,
                                int icon_width, bool tail_at_bottom)
{
    BalloonGeometry g{};
    const int f = TailOffset(cx);
    const int ml = monitor.left;
    const int mr = monitor.left + monitor.width;
    // For cx 200, f is 165: an anchor nearer than that to the monitor's left edge has the balloon
    // extend to its right, with the tail near the balloon's left end.
    const bool near_left = anchor.x < ml + f;
    RECT& w = g.window;
    if (near_left) {
        w.right = anchor.x + f;
        w.left = w.right - cx;
        if (w.left < ml + 2) {
            w.left = ml + 2;
            w.right = w.left + cx;
        }
        if (w.left > ml && w.right > mr) {
            // The shift stops at the monitor's left edge, so a balloon wider than the monitor
            // sticks out on the right and keeps the start of its text visible.
            const LONG shift = std::min(w.left - ml, w.right - mr);
            w.left -= shift;
            w.right -= shift;
        }
    } else {
        w.left = anchor.x - f;
        w.right = w.left + cx;
        if (w.right > mr) {
            const LONG shift = std::min(w.left - ml, w.right - mr);
            w.left -= shift;
            w.right -= shift;
        }
    }
    g.tail_at_bottom = tail_at_bottom;
    if (near_left)
        FinishLayout(g, cx, cy, anchor, margins, icon_width, cx - f, kTail);
    else
        FinishLayout(g, cx, cy, anchor, margins, icon_width, f, -kTail);
    return g;
}

BalloonGeometry LayoutFree(int cx, int cy, POINT anchor, BalloonMargins margins, int icon_width, bool tail_at_bottom)
{
    BalloonGeometry g{};
    const int f = TailOffset(cx);
    // The side is judged from x = 0, and the window is not moved back if it ends up beyond an
    // edge.
    const bool near_left = anchor.x < f;
    RECT& w = g.window;
    if (near_left) {
        w.right = anchor.x + f;
        w.left = w.right - cx;
    } else {
        w.left = anchor.x - f;
        w.right = w.left + cx;
    }
    g.tail_at_bottom = tail_at_bottom;
    const LONG tip_x = anchor.x - w.left;
    FinishLayout(g, cx, cy, anchor, margins, icon_width, tip_x, near_left ? kTail : -kTail);
    return g;
}

// The middle of the control's edge on the balloon's side.
POINT EdgeTip(const RECT& control, bool tail_at_bottom)
{
    return POINT{(control.left + control.right) / 2, tail_at_bottom ? control.top : control.bottom};
}

LONG MiddleY(const RECT& control) { return (control.top + control.bottom) / 2; }

} // namespace

// Each monitor's own middle decides, so a monitor stacked above or below the primary one
// places balloons as the primary does.
BalloonGeometry LayoutBalloonOnMonitor(int cx, int cy, POINT anchor, const MonitorArea& monitor,
                                       BalloonMargins margins, int icon_width)
{
    return LayoutOnMonitor(cx, cy, anchor, monitor, margins, icon_width,
                           anchor.y >= monitor.top + monitor.height / 2);
}

BalloonGeometry LayoutBalloonFree(int cx, int cy, POINT anchor, BalloonMargins margins, int icon_width)
{
    // Strictly less, so a balloon placed above keeps its top below y = 0.
    return LayoutFree(cx, cy, anchor, margins, icon_width, cy < anchor.y);
}

BalloonGeometry LayoutBalloonAtControlOnMonitor(int cx, int cy, const RECT& control, const MonitorArea& monitor,
                                                BalloonMargins margins, int icon_width)
{
    const bool above = MiddleY(control) >= monitor.top + monitor.height / 2;
    return LayoutOnMonitor(cx, cy, EdgeTip(control, above), monitor, margins, icon_width, above);
}

BalloonGeometry LayoutBalloonAtControlFree(int cx, int cy, const RECT& control, BalloonMargins margins, int icon_width)
{
    const bool above = cy < control.top;
    return LayoutFree(cx, cy, EdgeTip(control, above), margins, icon_width, above);
}
