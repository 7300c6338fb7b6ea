/*
 * Finds an open drop-down list by its place on the screen and works out, from item heights and the
 * selection, where an item lies in it.
 */
#include "DroppedList.h"

#include "ui/CComboBox.h"
#include "ui/window_ops.h"

#include <algorithm>

namespace uidrive {

HWND DroppedList(const CComboBox& combo)
{
    RECT rect{};
    combo.GetWindowRect(&rect);
    // Looks two pixels below the combo's middle, so the list must already be open beneath it.
    return ::WindowFromPoint(POINT{(rect.left + rect.right) / 2, rect.bottom + 2});
}

POINT DroppedItemPoint(const CComboBox& combo, int index)
{
    // A list longer than its window opens scrolled just far enough to show the selected item.
    auto bottomOf = [&](int last) {
        int bottom = 0;
        for (int i = 0; i <= last; ++i)
            bottom += combo.GetItemHeight(i);
        return bottom;
    };
    RECT client{};
    ::GetClientRect(DroppedList(combo), &client);
    const int content = bottomOf(combo.GetCount() - 1);
    const int selected = combo.GetCurSel();
    // Ten items 20 high in a client 100 high, item 6 selected: 140 - 100 scrolls by 40, and item 6
    // has its middle at 120 - 40 + 10 = 90.
    const int scroll = selected < 0 ? 0 : std::clamp(bottomOf(selected) - static_cast<int>(client.bottom), 0,
                                                    std::max(0, content - static_cast<int>(client.bottom)));
    const int top = (index > 0 ? bottomOf(index - 1) : 0) - scroll;
    return POINT{client.right / 2, top + combo.GetItemHeight(index) / 2};
}

}  // namespace uidrive
