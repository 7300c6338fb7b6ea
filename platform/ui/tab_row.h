#pragma once
// Buttons of a window that choose the page it shows, as the tabs of a tab control do: the keys
// step along them in the row's order, skipping the hidden and the disabled.

#include "platform/core/win32_types.h"

#include <functional>
#include <vector>

namespace platform::ui {

class TabRow {
public:
    TabRow() = default;
    // `selected` names the id of the tab whose page is shown (0: none).
    TabRow(std::vector<int> ids, std::function<int()> selected);

    bool Empty() const { return ids_.empty(); }
    bool Holds(int id) const;
    int Selected() const;
    // The tab of `dialog` after (before, when `back`) the one of id `from`, wrapping round when
    // `wrap`; null when there is none to go to.
    HWND Step(HWND dialog, int from, bool back, bool wrap) const;

private:
    std::vector<int> ids_;
    std::function<int()> selected_;
};

}  // namespace platform::ui
