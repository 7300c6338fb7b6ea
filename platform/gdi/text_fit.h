#pragma once
// Watches over the text drawn, for tests and the lab's driver. The watch over cut text: while it
// is on, DrawText notes each single line it draws without an ellipsis whose glyphs reach out of
// the rectangle given (out of the surface, for DT_NOCLIP), with the window whose paint drew it:
// a user reads such a line only in part. It notes too each line it shortens with an ellipsis,
// which a user reads whole nowhere on screen.

#include "gdi/gdi_handles.h"

#include <string>
#include <vector>

namespace platform {

struct CutText {
    HWND window;  // the window being painted; null outside a window's paint
    std::wstring text;  // the whole line, as it was given
    RECT rect;          // the rectangle the line had to keep within
    RECT ink;           // the bounds of its glyphs as drawn
    bool elided;        // drawn shortened with an ellipsis
};

void WatchCutTexts(bool on);
// The lines noted since the last call.
std::vector<CutText> TakeCutTexts();

// A watch over what is drawn, for tests: while it is on, DrawText notes each line it draws as
// a user reads it (its "&" marks taken out where the format asks for that, an ellipsis put in).
// A test reads there what the screen shows, not what a control was given.
void WatchDrawnTexts(bool on);
// The lines noted since the last call, in the order drawn.
std::vector<std::wstring> TakeDrawnTexts();

// Text drawn while the scope lasts is the named window's; scopes nest.
class TextPainterScope {
public:
    explicit TextPainterScope(HWND window);
    ~TextPainterScope();
    TextPainterScope(const TextPainterScope&) = delete;
    TextPainterScope& operator=(const TextPainterScope&) = delete;

private:
    HWND previous_;
};

namespace detail {

bool WatchingCutTexts();
void NoteCutText(std::wstring text, const RECT& rect, const RECT& ink, bool elided);
bool WatchingDrawnTexts();
void NoteDrawnText(std::wstring text);

}  // namespace detail

}  // namespace platform
