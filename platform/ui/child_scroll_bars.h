#pragma once
// The scroll bars of a list or tree view: two scroll-bar children along the right and bottom
// edges, each shown only while the content does not fit that way. They send WM_VSCROLL and
// WM_HSCROLL to the view like the bars of a window's own frame.

#include "platform/core/win32_types.h"
#include "platform/ui/commctrl.h"

namespace platform::ui {

class ChildScrollBars {
public:
    explicit ChildScrollBars(HWND owner) : owner_(owner) {}

    // Which bars content of this size needs in the client area, keeping `fixed_top` pixels
    // at the top (a header) out of the vertical room.
    struct Need {
        bool vertical = false;
        bool horizontal = false;
    };
    static Need Decide(const RECT& client, int fixed_top, int content_width, int content_height);

    // The bars to show from now on; View() leaves room for them at once.
    void Arrange(Need need) { need_ = need; }
    // The client area without the bars arranged.
    RECT View() const;
    // Fills the corner between two bars shown, which neither covers.
    void PaintCorner(HDC dc) const;
    // Fills, places and shows the bars arranged, hides the others. The ranges, pages and
    // positions are the owner's scroll state too (GetScrollInfo with SB_VERT and SB_HORZ).
    void Show(const SCROLLINFO& vertical, const SCROLLINFO& horizontal);

private:
    HWND Bar(HWND& bar, DWORD style);
    void Place(HWND& bar, DWORD style, bool shown, const SCROLLINFO& info, const RECT& where);

    HWND owner_;
    HWND vertical_ = nullptr;
    HWND horizontal_ = nullptr;
    Need need_;
};

}  // namespace platform::ui
