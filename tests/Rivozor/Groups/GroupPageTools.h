#pragma once
// What the group page tests share: running a modal popup with an action inside its loop,
// right-clicking a tree item where a user would, and answering popup menus.

#include "CDialogPopup.h"
#include "platform/windows/event_loop.h"
#include "ui/CTreeCtrl.h"
#include "ui/menus.h"
#include "ui/window_ops.h"

#include <functional>
#include <string>
#include <vector>

namespace grouptest {

// Runs the popup modally and acts inside its loop, as a user would once it is up.
template <class Popup>
INT_PTR RunModal(Popup& popup, const std::function<void(Popup&)>& act)
{
    platform::PostToUiThread([&] { act(popup); });
    return popup.DoModal();
}

// Acts on the next popup of this type as soon as a page opens it; gives up after a while.
template <class Popup>
void WhenPopupOpens(std::function<void(Popup&)> act, int rounds = 2000)
{
    platform::PostToUiThread([act = std::move(act), rounds] {
        const size_t count = CDialogPopup::GetModalCount();
        auto* popup = count > 0 ? dynamic_cast<Popup*>(CDialogPopup::GetModalAt(static_cast<uint32_t>(count - 1))) : nullptr;
        if (popup != nullptr && IsValidWindow(popup))
            act(*popup);
        else if (rounds > 0)
            WhenPopupOpens<Popup>(act, rounds - 1);
    });
}

// Puts the pointer on the item and presses the right button there; the release comes from the
// event loop, for a tree that tracks the press in a loop of its own.
inline void RightClick(CTreeCtrl& tree, HTREEITEM item)
{
    RECT rect{};
    tree.GetItemRect(item, &rect, TRUE);
    POINT point{rect.left + 2, (rect.top + rect.bottom) / 2};
    const LPARAM at = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    ::ClientToScreen(tree.GetSafeHwnd(), &point);
    ::SetCursorPos(point.x, point.y);
    const HWND window = tree.GetSafeHwnd();
    platform::PostToUiThread([window, at] {
        if (::IsWindow(window))
            ::SendMessageW(window, WM_RBUTTONUP, 0, at);
    });
    tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
}

// Answers every tracked popup menu with `choice` and keeps the texts and commands it offered.
class MenuAnswer {
public:
    MenuAnswer()
    {
        previous_ = platform::ui::SetPopupMenuHook([this](const platform::ui::MenuShown& shown) {
            menus.push_back(shown.items);
            return choice;
        });
    }
    ~MenuAnswer() { platform::ui::SetPopupMenuHook(std::move(previous_)); }

    std::vector<std::vector<platform::ui::MenuItem>> menus;
    UINT_PTR choice = 0;

private:
    platform::ui::PopupMenuHook previous_;
};

inline std::vector<UINT_PTR> Commands(const std::vector<platform::ui::MenuItem>& items)
{
    std::vector<UINT_PTR> out;
    for (const auto& item : items)
        out.push_back(item.id);
    return out;
}

}  // namespace grouptest
