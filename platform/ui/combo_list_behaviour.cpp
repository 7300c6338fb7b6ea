// The drop-down list of a combo box: a pop-up window that draws the combo's items (owner-drawn
// ones through the combo's parent), follows the pointer and picks the item clicked.

#include "gdi/CDC.h"
#include "ui/combo_behaviour.h"
#include "ui/paint.h"
#include "ui/window_ops.h"

namespace platform::ui {

namespace {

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
            const int hot = combo_.ItemAt(y);
            if (hot >= 0)
                combo_.SetHot(hot);
            combo_.ShowList(false, hot >= 0);
            return true;
        }
        case WM_KEYDOWN: combo_.Key(static_cast<UINT>(wparam)); return true;
        case WM_CLOSE: combo_.ShowList(false, false); return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            if (dc != nullptr) {
                RECT client;
                GetClientRect(window, &client);
                FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
                for (int i = 0; i < combo_.ItemCount(); ++i)
                    combo_.DrawItem(dc, i, combo_.ItemRect(i, client.right), i == combo_.Hot() ? ODS_SELECTED : 0, window);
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
