#include "ui/tab_order.h"

#include "ui/radio_group.h"
#include "ui/window_ops.h"
#include "platform/windows/window.h"

#include <algorithm>

namespace platform::ui {

namespace {

DWORD StyleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}

bool ShownAndEnabled(HWND window)
{
    const DWORD style = StyleOf(window);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsControlParent(HWND window)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) != 0;
}

RECT PlaceOf(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

// Whether a control of the window lies at or below the top of the page and shares columns with
// it: the page comes before it (a status strip below it, an area the page fills).
bool BelowPageTop(HWND control, const RECT& page)
{
    const RECT place = PlaceOf(control);
    return place.top >= page.top && place.left < page.right && page.left < place.right;
}

// Every window Tab passes, stop or not, in order: a focus on a control that is no stop (a
// clicked static, a hidden page's edit) still has a place to go on from. A window's own
// controls keep their order; the pages in it are made when first shown, after whatever the window
// made for itself, and go in top to bottom before the first control under their top in their
// columns (a status strip below them, the Add under a sub-page), or else after the window's own.
void Walk(HWND parent, std::vector<HWND>& order)
{
    std::vector<HWND> pages;
    std::vector<HWND> own;
    for (HWND child : ChildWindowsOf(parent)) {
        if (IsControlParent(child))
            pages.push_back(child);
        else
            own.push_back(child);
    }
    std::stable_sort(pages.begin(), pages.end(), [](HWND a, HWND b) {
        const RECT pa = PlaceOf(a);
        const RECT pb = PlaceOf(b);
        return pa.top != pb.top ? pa.top < pb.top : pa.left < pb.left;
    });
    std::vector<std::vector<HWND>> before(own.size() + 1);
    for (HWND page : pages) {
        const RECT place = PlaceOf(page);
        const auto under =
            std::find_if(own.begin(), own.end(), [&place](HWND control) { return BelowPageTop(control, place); });
        before[static_cast<size_t>(under - own.begin())].push_back(page);
    }
    for (size_t i = 0; i <= own.size(); ++i) {
        for (HWND page : before[i]) {
            order.push_back(page);
            if (ShownAndEnabled(page))
                Walk(page, order);
        }
        if (i < own.size())
            order.push_back(own[i]);
    }
}

bool IsStop(HWND window)
{
    return (StyleOf(window) & WS_TABSTOP) && ShownAndEnabled(window) && !IsControlParent(window);
}

// The first radio button of `radio`'s group that is a stop: where the group stands in Tab's
// order, whichever of its buttons is chosen. Null when none of them is a stop.
HWND GroupPlace(HWND radio)
{
    for (HWND button : RadioGroupOf(radio))
        if (IsStop(button))
            return button;
    return nullptr;
}

// The control Tab focuses at this window of the walk, or null: a stop of its own, or a group of
// radio buttons once, at its place, on the button chosen.
HWND StopAt(HWND window)
{
    if (!IsStop(window))
        return nullptr;
    if (!IsRadioButton(window))
        return window;
    return GroupPlace(window) == window ? ChosenRadio(window) : nullptr;
}

HWND TopLevelOf(HWND window)
{
    while (window != nullptr && (StyleOf(window) & WS_CHILD) && GetParent(window) != nullptr)
        window = GetParent(window);
    return window;
}

}  // namespace

HWND NavigationRoot(HWND dialog)
{
    HWND root = dialog;
    while (root != nullptr && (StyleOf(root) & WS_CHILD) && IsControlParent(root) && GetParent(root) != nullptr)
        root = GetParent(root);
    return root;
}

std::vector<HWND> TabStopsOf(HWND root)
{
    std::vector<HWND> order;
    Walk(root, order);
    std::vector<HWND> stops;
    for (HWND window : order)
        if (HWND stop = StopAt(window))
            stops.push_back(stop);
    return stops;
}

HWND NextTabStop(HWND root, HWND from, bool back)
{
    std::vector<HWND> order;
    Walk(root, order);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    if (count == 0)
        return nullptr;
    // A radio button goes on from where its group stands, so that the next Tab leaves the group.
    if (from != nullptr && IsRadioButton(from))
        if (HWND place = GroupPlace(from))
            from = place;
    // The focus may sit in a part of a control (a combo box's edit): it counts as the control.
    std::ptrdiff_t at = -1;
    for (HWND w = from; w != nullptr && w != root && at < 0; w = (StyleOf(w) & WS_CHILD) ? GetParent(w) : nullptr) {
        const auto found = std::find(order.begin(), order.end(), w);
        if (found != order.end())
            at = found - order.begin();
    }
    if (at < 0)
        at = back ? 0 : count - 1;
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t index = ((at + (back ? -step : step)) % count + count) % count;
        if (HWND stop = StopAt(order[static_cast<size_t>(index)]))
            return stop;
    }
    return nullptr;
}

void EnterPage(HWND page)
{
    if (page == nullptr || !IsWindowVisible(page))
        return;
    const HWND focus = GetFocus();
    if (focus != nullptr && TopLevelOf(focus) != TopLevelOf(page))
        return;
    if (focus != nullptr && IsChild(page, focus) && IsWindowVisible(focus))
        return;
    const std::vector<HWND> stops = TabStopsOf(page);
    if (!stops.empty())
        SetFocus(stops.front());
}

}  // namespace platform::ui
