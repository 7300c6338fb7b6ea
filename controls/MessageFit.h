#pragma once

#include "platform/core/win32_types.h"

#include <array>
#include <functional>

// How the message box fits its text: it widens the text area in steps of half its initial
// width until the word-wrapped text is no higher than the area or the box would reach the
// work area's width; it never grows in height (a taller text is cut off at the area's bottom):
// only a list's closing, what to do, makes the box taller, to hold it under the list's lines,
// before the text is fitted.
struct MessageFitResult {
    RECT text;   // the new text area, client coordinates
    int growth;  // how much wider the box becomes (0 or more)
};

// text_area: the text control's rectangle; client_width: the box's client width;
// work_width: the width of the monitor's work area; measure(width): the word-wrapped size of
// the text within that width.
MessageFitResult FitMessageText(const RECT& text_area, int client_width, int work_width,
                                const std::function<SIZE(int width)>& measure);

// The buttons' places after the box has grown from initial_width to new_width (client
// widths): the close button keeps its distance from the right edge, the title band's right
// edge scales with the width, OK and Cancel keep their offsets from the centre.
struct MessageLayout {
    RECT close;
    RECT title;
    RECT ok;
    RECT cancel;
};
MessageLayout RelayoutAfterWiden(const MessageLayout& initial, int initial_width, int new_width);

// With only an OK button, it sits halfway between where OK and Cancel were.
RECT SingleButtonRect(const RECT& ok, const RECT& cancel);

// The nine parts by which the box's background is stretched around the text area: corners
// copied, edges stretched along themselves, the centre both ways. Margins are the border
// widths in both the bitmap and the client.
struct SlicePart {
    RECT dest;
    RECT source;
    bool copied;  // a corner: copied unscaled
};
struct SliceMargins {
    int left;
    int top;
    int right;
    int bottom;
};
std::array<SlicePart, 9> NineSlice(SIZE client, SIZE bitmap, const SliceMargins& margins);
