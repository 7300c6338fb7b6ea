#pragma once
// Pressing a camera-add sub-page's target-group button and picking a group in the picker it
// opens, with the pointer, as a user would.

#include "CDlgNVRMoveToGroup.h"
#include "GroupPageTools.h"
#include "PickerLayout.h"
#include "TreeItems.h"
#include "UserInput.h"

#include <cstdint>

namespace camaddtest {

// The button is hidden on every page that has one; it is shown here so that a press can reach it.
// Whether the picker came and offered the group (when it did not, it is cancelled).
inline bool PressTargetGroupButton(CWnd& button, uint32_t group)
{
    bool picked = false;
    grouptest::WhenPopupOpens<CDlgNVRMoveToGroup>([&picked, group](CDlgNVRMoveToGroup& picker) {
        CTreeCtrl& tree = picker.Tree();
        const HTREEITEM item = group == 0 ? tree.GetRootItem() : grouptest::FindData(tree, group, false);
        RECT rect{};
        picked = item != nullptr && tree.GetItemRect(item, &rect, TRUE);
        if (picked)
            uidrive::Click(tree.GetSafeHwnd(), POINT{rect.left + 2, (rect.top + rect.bottom) / 2});
        uidrive::Click(picker.GetDlgItem(picked ? picker::kOk : picker::kCancel)->GetSafeHwnd());
    });
    button.ShowWindow(SW_SHOW);
    uidrive::Click(button.GetSafeHwnd());
    return picked;
}

}  // namespace camaddtest
