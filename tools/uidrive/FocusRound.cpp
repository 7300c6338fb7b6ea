#include "FocusRound.h"

#include "UserInput.h"

#include "ui/qt_windows.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>

namespace uidrive {

namespace {

bool ShowsCaret(HWND window)
{
    for (HWND w : {window, ::GetParent(window)}) {
        const platform::ui::UiWindow* state = platform::ui::FindUiWindow(w);
        if (state != nullptr && (state->kind == platform::ui::WindowKind::edit || state->kind == platform::ui::WindowKind::combo))
            return true;
    }
    return false;
}

}  // namespace

std::vector<unsigned char> LookOf(HWND window)
{
    ::UpdateWindow(window);
    QCoreApplication::processEvents();
    const QImage image = platform::ui::GrabWindow(window).convertToFormat(QImage::Format_ARGB32);
    const auto* bits = image.constBits();
    return std::vector<unsigned char>(bits, bits + image.sizeInBytes());
}

bool LooksAsBefore(HWND window, const std::vector<unsigned char>& before)
{
    return LookOf(window) == before;
}

std::vector<FocusStop> TabRound(int limit, const std::function<void(HWND)>& focused)
{
    std::vector<FocusStop> stops;
    std::vector<HWND> seen{::GetFocus()};
    HWND left = nullptr;  // the last stop, whose look with the focus is `with_focus`
    std::vector<unsigned char> with_focus;
    for (int press = 0; press < limit; ++press) {
        PressKey(Key::tab);
        const HWND at = ::GetFocus();
        if (left != nullptr) {
            stops.push_back({left, at != left && !LooksAsBefore(left, with_focus)});
            left = nullptr;
        }
        if (at == nullptr || std::find(seen.begin(), seen.end(), at) != seen.end())
            break;
        seen.push_back(at);
        if (ShowsCaret(at))
            continue;
        left = at;
        with_focus = LookOf(at);
        if (focused)
            focused(at);
    }
    return stops;
}

}  // namespace uidrive
