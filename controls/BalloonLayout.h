#pragma once

#include "platform/core/win32_types.h"

// Geometry of a balloon tip: a rounded body and a triangular tail whose tip sits on the
// anchor point. Window-relative rectangles are in the balloon window's own coordinates.
struct BalloonMargins {
    int horizontal;
    int vertical;
};

// Margins grow with the balloon's height: a tenth of it, kept within 4..10 and 4..8.
BalloonMargins BalloonMarginsFor(int cy);

struct MonitorArea {
    int left;
    int top;
    int width;
    int height;
};

struct BalloonGeometry {
    RECT window;      // screen
    RECT text;        // window
    RECT body;        // window: the rounded rectangle
    int corner;       // corner width and height of the body
    POINT tail[3];    // window: tip first
    bool tail_at_bottom;
};

// The balloon of content size cx x cy kept inside the anchor's monitor: it opens above the
// anchor in the monitor's lower half, below it in the upper half, and slides sideways to stay
// on the monitor while its tail keeps pointing at the anchor. icon_width 0: no icon.
BalloonGeometry LayoutBalloonOnMonitor(int cx, int cy, POINT anchor, const MonitorArea& monitor,
                                       BalloonMargins margins, int icon_width);
// Without a monitor: above the anchor when there is room above it, else below.
BalloonGeometry LayoutBalloonFree(int cx, int cy, POINT anchor, BalloonMargins margins, int icon_width);
// Pointing at a control (screen): its middle decides the side as an anchor does, and the tail's
// tip sits on the middle of the control's edge on that side, so that neither the tail nor the
// body covers what the control shows. Without a monitor: above when the control has room above it.
BalloonGeometry LayoutBalloonAtControlOnMonitor(int cx, int cy, const RECT& control, const MonitorArea& monitor,
                                                BalloonMargins margins, int icon_width);
BalloonGeometry LayoutBalloonAtControlFree(int cx, int cy, const RECT& control, BalloonMargins margins, int icon_width);
