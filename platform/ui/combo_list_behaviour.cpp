// The drop-down list of a combo box: a pop-up window that draws the combo's items (owner-drawn
// ones through the combo's parent), follows the pointer and picks the item clicked. A list
// longer than the window scrolls with the wheel and follows the keys' selection, with a thin
// bar at its right edge telling where it is.

#include "gdi/CDC.h"
#include "ui/combo_behaviour.h"
#include "ui/paint.h"
#include "ui/window_ops.h"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kWheelLines = 3;
constexpr int kBarWidth = 6;

class ComboListBehaviour : public ControlBehaviour {
public:
    explicit ComboListBehaviour(ComboBehaviour& combo) : combo_(combo) {}

    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT&) override
    {
        const int y = static_cast<SHORT>(HIWORD(lparam));
        switch (message) {
        case WM_MOUSEMOVE: {
            const int hot = combo_.ItemAt(y);
            if (hot >= 0 && hot != combo_.Hot()) {
                combo_.SetHot(hot);
                InvalidateRect(window, nullptr, TRUE);
            }
            return true;
        }
        case WM_LBUTTONUP: {
            // The list, the toolkit's pop-up, hears every release while it is open: the one
            // ending the press on the box that opened it comes from outside and leaves it open.
            RECT client;
            GetClientRect(window, &client);
            const POINT at{static_cast<SHORT>(LOWORD(lparam)), y};
            if (!PtInRect(&client, at))
                return true;
            const int hot = combo_.ItemAt(y);
            if (hot >= 0)
                combo_.SetHot(hot);
            combo_.ShowList(false, hot >= 0);
            return true;
        }
        case WM_KEYDOWN: combo_.Key(static_cast<UINT>(wparam)); return true;
        case WM_MOUSEWHEEL: {
            const int notches = static_cast<short>(HIWORD(wparam)) / 120;
            const int line = combo_.ItemCount() > 0 ? combo_.ItemRect(0, 1).bottom - combo_.ItemRect(0, 1).top : 16;
            combo_.ScrollList(-notches * kWheelLines * line);
            return true;
        }
        case WM_CLOSE: combo_.ShowList(false, false); return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            if (dc != nullptr) {
                RECT client;
                GetClientRect(window, &client);
                FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
                const int total = combo_.ListContentHeight();
                const bool scrolls = total > client.bottom;
                const int width = client.right - (scrolls ? kBarWidth : 0);
                for (int i = 0; i < combo_.ItemCount(); ++i) {
                    const RECT item = combo_.ItemRect(i, width);
                    if (item.bottom > 0 && item.top < client.bottom)
                        combo_.DrawItem(dc, i, item, i == combo_.Hot() ? ODS_SELECTED : 0, window);
                }
                if (scrolls) {
                    const int top = client.bottom * combo_.ListScroll() / total;
                    const int height = std::max(4, static_cast<int>(client.bottom * client.bottom / total));
                    const RECT track{width, 0, client.right, client.bottom};
                    const RECT thumb{width + 1, top, client.right - 1, top + height};
                    FillRect(dc, &track, GetSysColorBrush(COLOR_3DLIGHT));
                    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
                }
            }
            EndPaint(window, &paint);
            return true;
        }
        default: return false;
        }
    }

private:
    ComboBehaviour& combo_;
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeComboListBehaviour(UiWindow&, ComboBehaviour& combo)
{
    return std::make_unique<ComboListBehaviour>(combo);
}

}  // namespace platform::ui
