/*
 * Notes on each top-level window's state where it lies in the stack, and sorts the shown windows
 * by those notes when asked. The Note functions write the rank, the topmost flag and the modal
 * level; StackingOrder compares them, and BlockingPopup searches its result from the top down.
 * Handles that are not top-level windows get no note.
 */
#include "ui/stacking.h"

#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <algorithm>
#include <tuple>

namespace platform::ui {

namespace {

// Raises count up and lowerings count down from 0, so the latest raise outranks the earlier ones
// and the latest lowering goes beneath them: raise A (1), raise B (2), lower A (-1) leaves A under
// B.
long long raises = 0;
long long lowerings = 0;
int modal_loops = 0;

UiWindow* TopLevel(HWND window)
{
    UiWindow* state = FindUiWindow(window);
    return state != nullptr && state->widget != nullptr && state->widget->isWindow() ? state : nullptr;
}

bool StaysOnTop(const UiWindow& state)
{
    return state.topmost || (state.widget->windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace

void NoteRaised(HWND window)
{
    if (UiWindow* state = TopLevel(window))
        state->stacked = ++raises;
}

void NoteLowered(HWND window)
{
    if (UiWindow* state = TopLevel(window))
        state->stacked = --lowerings;
}

void NoteTopmost(HWND window, bool topmost)
{
    if (UiWindow* state = TopLevel(window))
        state->topmost = topmost;
}

void NoteModalLoop(HWND window, bool running)
{
    if (running) {
        ++modal_loops;
    } else if (modal_loops > 0) {
        // Begin and end calls must pair up, because the count is the nesting depth: the first
        // loop's popup gets level 1, one opened inside it level 2.
        --modal_loops;
    }
    if (UiWindow* state = TopLevel(window))
        state->modal_level = running ? modal_loops : 0;
}

std::vector<HWND> StackingOrder()
{
    std::vector<UiWindow*> shown;
    for (HWND window : AllUiWindows())
        if (UiWindow* state = TopLevel(window); state != nullptr && state->widget->isVisible())
            shown.push_back(state);
    // An open drop-down list lies over every window, the modal popup that holds its combo box too.
    const auto key = [](const UiWindow* state) {
        // The tuple compares from left to right and false sorts before true, so the rank from
        // raising decides only between windows equal in the first three.
        return std::make_tuple(state->kind == WindowKind::combo_list, StaysOnTop(*state), state->modal_level,
                               state->stacked);
    };
    std::stable_sort(shown.begin(), shown.end(), [&](const UiWindow* a, const UiWindow* b) { return key(a) < key(b); });
    std::vector<HWND> order;
    for (const UiWindow* state : shown)
        order.push_back(state->handle);
    return order;
}

HWND BlockingPopup(HWND owner)
{
    if (TopLevel(owner) == nullptr || IsWindowEnabled(owner))
        return nullptr;
    const auto owned = [owner](HWND window) {
        for (HWND up = GetParent(window); up != nullptr; up = GetParent(up)) {
            if (up == owner)
                return true;
        }
        return false;
    };
    const std::vector<HWND> order = StackingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const UiWindow* state = TopLevel(*it);
        const Qt::WindowType type = state->widget->windowType();
        // Windows of other Qt types, such as popups and tooltips, are passed over.
        if ((type == Qt::Dialog || type == Qt::Window) && IsWindowEnabled(*it) && owned(*it))
            return *it;
    }
    return nullptr;
}

}  // namespace platform::ui
