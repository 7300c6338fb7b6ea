/*
 * Works out the groups of a window's controls afresh on each call from the sibling order and the
 * styles, keeping no state. GroupOf finds the run of siblings around a control, and RadioGroupOf
 * keeps its radio buttons. ChosenRadio and NextRadio then pick from that list, passing over
 * buttons that are hidden or disabled.
 */
#include "ui/radio_group.h"

#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "platform/windows/window.h"

#include <algorithm>
#include <iterator>

namespace platform::ui {

namespace {

bool StartsGroup(HWND control)
{
    return (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & WS_GROUP) != 0;
}

bool Choosable(HWND control)
{
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

}  // namespace

std::vector<HWND> GroupOf(HWND control)
{
    const std::vector<HWND> siblings = ChildWindowsOf(GetParent(control));
    const auto self = std::find(siblings.begin(), siblings.end(), control);
    // A control its parent does not list forms a group of its own, so the result is never empty.
    if (self == siblings.end())
        return {control};
    // The walk back tests the control itself first, so a marked control begins its own group. The
    // walk forward starts after it, or its own mark would end the group at once.
    auto first = self;
    while (first != siblings.begin() && !StartsGroup(*first))
        --first;
    auto end = std::next(self);
    while (end != siblings.end() && !StartsGroup(*end))
        ++end;
    return {first, end};
}

bool IsRadioButton(HWND control)
{
    // Only a button is asked: the question lays out a control that waits for the dialog's first
    // one (an edit centring its line), and Tab's walk must not be that first question.
    const UiWindow* state = FindUiWindow(control);
    if (state == nullptr || state->kind != WindowKind::button)
        return false;
    return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

std::vector<HWND> RadioGroupOf(HWND radio)
{
    std::vector<HWND> radios = GroupOf(radio);
    // This can drop `radio` itself, and NextRadio then returns null.
    std::erase_if(radios, [](HWND control) { return !IsRadioButton(control); });
    return radios;
}

HWND ChosenRadio(HWND radio)
{
    HWND first = nullptr;
    for (HWND button : RadioGroupOf(radio)) {
        if (!Choosable(button))
            continue;
        if (static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) == BST_CHECKED)
            return button;
        if (first == nullptr)
            first = button;
    }
    return first;
}

HWND NextRadio(HWND radio, bool back)
{
    const std::vector<HWND> radios = RadioGroupOf(radio);
    const auto at = std::find(radios.begin(), radios.end(), radio);
    if (at == radios.end())
        return nullptr;
    const auto count = static_cast<std::ptrdiff_t>(radios.size());
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: back from
        // index 0 of 3 gives -1, then 2. Steps stop short of count, so `radio` is not its own
        // neighbour.
        const std::ptrdiff_t index = (((at - radios.begin()) + (back ? -step : step)) % count + count) % count;
        if (Choosable(radios[static_cast<size_t>(index)]))
            return radios[static_cast<size_t>(index)];
    }
    return nullptr;
}

}  // namespace platform::ui
