/*
 * Checks how a click on a check box spreads to an item's descendants, moves the selection and
 * stays hidden from the parent. The fixture subclasses a real tree control inside a host that logs
 * notifications, and fills it with a nested group and a childless item. The tests send mouse
 * messages and read the check states back.
 */
#include "CMyTreeCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class Host : public CWnd {
public:
    std::vector<UINT> codes;

protected:
    BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override
    {
        // The base class goes first, since it can offer the notification to the tree. A true
        // result means it was dealt with there, and the host logs nothing.
        const BOOL handled = CWnd::OnNotify(wparam, lparam, result);
        if (!handled)
            codes.push_back(reinterpret_cast<const NMHDR*>(lparam)->code);
        return handled;
    }
};

class CheckTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 30, 40, 300, 300, nullptr, nullptr));
        HWND window = CreateWindowExW(0, L"SysTreeView32", L"",
                                      WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0,
                                      250, 250, host_.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(8)), nullptr,
                                      nullptr);
        ASSERT_TRUE(tree_.SubclassWindow(window));
        group_ = tree_.InsertItem(L"group");
        sub_ = tree_.InsertItem(L"subgroup", group_);
        camera1_ = tree_.InsertItem(L"camera 1", group_);
        camera2_ = tree_.InsertItem(L"camera 2", sub_);  // under a collapsed subgroup
        lone_ = tree_.InsertItem(L"empty group");
        // Only the outer group is opened, so camera2_ has to follow its group without being
        // visible.
        tree_.Expand(group_, TVE_EXPAND);
    }

    // Presses the item's check box with the pointer there, as the operator would.
    void ClickBox(HTREEITEM item)
    {
        CRect label;
        ASSERT_TRUE(tree_.GetItemRect(item, &label, TRUE));
        // The box stands left of the label, so half a label height to the left of the label's edge
        // lands in it.
        CPoint at(label.left - label.Height() / 2, label.top + label.Height() / 2);
        CPoint screen = at;
        tree_.ClientToScreen(&screen);
        // The real cursor moves too, so code asking for the cursor position finds the same point
        // as code reading the message.
        SetCursorPos(screen.x, screen.y);
        tree_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        tree_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    }

    Host host_;
    CMyTreeCtrl tree_;
    HTREEITEM group_ = nullptr, sub_ = nullptr, camera1_ = nullptr, camera2_ = nullptr, lone_ = nullptr;
};

TEST_F(CheckTreeTest, CheckingAGroupChecksEveryDescendantAndAgainUnchecksThem)
{
    ClickBox(group_);
    for (HTREEITEM item : {group_, sub_, camera1_, camera2_})
        EXPECT_TRUE(tree_.GetCheck(item));
    EXPECT_FALSE(tree_.GetCheck(lone_));
    EXPECT_EQ(tree_.GetSelectedItem(), group_);
    EXPECT_EQ(std::count(host_.codes.begin(), host_.codes.end(), NM_CLICK), 0);  // the click stays with the tree

    ClickBox(camera1_);  // one camera off leaves its group checked
    EXPECT_FALSE(tree_.GetCheck(camera1_));
    EXPECT_TRUE(tree_.GetCheck(group_));

    // camera1_ is already off here and stays off: descendants take the group's new state instead
    // of each flipping its own.
    ClickBox(group_);
    for (HTREEITEM item : {group_, sub_, camera1_, camera2_})
        EXPECT_FALSE(tree_.GetCheck(item));
}

TEST_F(CheckTreeTest, AGroupWithoutChildrenTogglesAloneAndTakesTheCaret)
{
    ClickBox(lone_);
    EXPECT_TRUE(tree_.GetCheck(lone_));
    EXPECT_FALSE(tree_.GetCheck(group_));
    EXPECT_EQ(tree_.GetSelectedItem(), lone_);
}

TEST_F(CheckTreeTest, ClickOnTheLabelChangesNoCheck)
{
    CRect label;
    tree_.GetItemRect(group_, &label, TRUE);
    // A few pixels inside the label's rectangle, so the press meets the text and not the box.
    CPoint at(label.left + 4, label.top + 3);
    CPoint screen = at;
    tree_.ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    tree_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    for (HTREEITEM item : {group_, sub_, camera1_, camera2_})
        EXPECT_FALSE(tree_.GetCheck(item));
}

}  // namespace
