/*
 * Walks the focus through a window with real Tab presses and compares pictures of each control
 * with and without the focus. The cue round hangs on the callback of the plain round: every
 * control reached is pictured while focused, then pictured again once the next press has moved the
 * focus on.
 */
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
    // The parent counts too, so the edit inside a combo box is left out with it.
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
    // Four bytes a pixel leave no padding at the row ends, so comparing the bytes compares pixels
    // alone.
    const QImage image = platform::ui::GrabWindow(window).convertToFormat(QImage::Format_ARGB32);
    const auto* bits = image.constBits();
    return std::vector<unsigned char>(bits, bits + image.sizeInBytes());
}

bool LooksAsBefore(HWND window, const std::vector<unsigned char>& before)
{
    return LookOf(window) == before;
}

std::vector<HWND> TabRound(unsigned limit, const std::function<void(HWND)>& focused)
{
    const HWND start = ::GetFocus();
    if (start == nullptr)
        return {};
    std::vector<HWND> met{start};
    for (unsigned press = 0; press < limit; ++press) {
        PressKey(Key::tab);
        const HWND at = ::GetFocus();
        if (at == nullptr)
            return {};
        // Starting on A and meeting B, C, then B again gives {B, C}: A led into the round but is
        // no part of it.
        const auto again = std::find(met.begin(), met.end(), at);
        if (again != met.end())
            return std::vector<HWND>(again, met.end());
        met.push_back(at);
        if (focused)
            focused(at);
    }
    return {};
}

std::vector<FocusStop> FocusCueRound(unsigned limit, const std::function<void(HWND)>& focused)
{
    std::vector<FocusStop> stops;
    HWND left = nullptr;  // the last control reached, whose look with the focus is `with_focus`
    std::vector<unsigned char> with_focus;
    // The control before has just lost the focus: does it look as it did with it?
    const auto judge_left = [&] {
        // A control that still has the focus cannot be compared and is told as not showing it.
        if (left != nullptr)
            stops.push_back({left, ::GetFocus() != left && !LooksAsBefore(left, with_focus)});
        left = nullptr;
    };
    TabRound(limit, [&](HWND at) {
        // Comes before the caret check, so that a control followed by an edit is judged as well.
        judge_left();
        if (ShowsCaret(at))
            return;
        left = at;
        with_focus = LookOf(at);
        if (focused)
            focused(at);
    });
    // Coming back to a control already met runs no callback, so the last one reached is judged
    // here.
    judge_left();
    return stops;
}

}  // namespace uidrive
