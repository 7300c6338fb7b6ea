/*
 * Finds the next usable button in a row of tab buttons given by their ids. The row remembers no
 * current tab: Selected asks the callback each time, and Step only returns a window, which the
 * caller must then select.
 */
#include "ui/tab_row.h"

#include "ui/window_ops.h"
#include "platform/windows/window.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

TabRow::TabRow(std::vector<int> ids, std::function<int()> selected) : ids_(std::move(ids)), selected_(std::move(selected)) {}

bool TabRow::Holds(int id) const
{
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

int TabRow::Selected() const
{
    // A default-constructed row has an empty callback, and calling that would throw.
    return selected_ ? selected_() : 0;
}

HWND TabRow::Step(HWND dialog, int from, bool back, bool wrap) const
{
    const auto count = static_cast<std::ptrdiff_t>(ids_.size());
    const auto found = std::find(ids_.begin(), ids_.end(), from);
    // With none shown, the first step lands on the first tab (the last, going back).
    const std::ptrdiff_t at = found != ids_.end() ? found - ids_.begin() : (back ? count : -1);
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        std::ptrdiff_t index = at + (back ? -step : step);
        if (index < 0 || index >= count) {
            if (!wrap)
                return nullptr;
            // The remainder of a negative number is negative in C++, hence the second one: index
            // -1 of 3 tabs becomes 2.
            index = (index % count + count) % count;
        }
        const HWND tab = GetDlgItem(dialog, ids_[static_cast<size_t>(index)]);
        const auto style = static_cast<DWORD>(GetWindowLongW(tab, GWL_STYLE));
        // Coming round to the starting tab counts as having nowhere to go.
        if (tab != nullptr && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return index == found - ids_.begin() ? nullptr : tab;
    }
    return nullptr;
}

}  // namespace platform::ui
