// Popup menus: what a tracked menu shows, and where its command goes.
#include "traffic_wait.h"
#include "ui/CWnd.h"
#include "ui/menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each handler notes its own id, so the list holds the commands dispatched to the window in
// arrival order, and an empty list means that no command has arrived yet.
class Owner : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    afx_msg void OnMove() { commands.push_back(106); }
    afx_msg void OnDelete() { commands.push_back(104); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
    ON_COMMAND(106, &Owner::OnMove)
    ON_COMMAND(104, &Owner::OnDelete)
END_MESSAGE_MAP()

class PopupMenus : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, 10, 10, 200, 100, nullptr, nullptr));
        menu = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 106, L"Move"));
        // The separator counts as an item: Move is item 0, the separator item 1 and Delete item 2.
        ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 104, L"Delete"));
    }
    void TearDown() override
    {
        // The hooks capture locals of the test body, which are gone by now, so the hook is cleared
        // first. The keyed test sets no hook and gets the toolkit's own popup.
        platform::ui::SetPopupMenuHook({});
        DestroyMenu(menu);
        owner.DestroyWindow();
    }

    Owner owner;
    HMENU menu = nullptr;
};

TEST_F(PopupMenus, TheChosenCommandIsPostedToTheOwnerAfterTracking)
{
    std::vector<platform::ui::MenuShown> shown;
    platform::ui::SetPopupMenuHook([&](const platform::ui::MenuShown& menu_shown) {
        shown.push_back(menu_shown);
        // Stands in for the user's pick: 104 is Delete, while 0 would mean that the menu was
        // dismissed.
        return UINT_PTR{104};
    });
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, 40, 50, 0, owner.GetSafeHwnd(), nullptr));
    EXPECT_TRUE(owner.commands.empty());  // posted, not sent
    // Lets the posted command be delivered; until then the owner's list is still empty.
    rivozor::test::Rest();
    EXPECT_EQ(owner.commands, std::vector<UINT>{104});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(shown[0].at.x, 40);
    EXPECT_EQ(shown[0].at.y, 50);
    ASSERT_EQ(shown[0].items.size(), 3u);
    EXPECT_EQ(shown[0].items[0].text, L"Move");
    EXPECT_EQ(shown[0].items[1].flags, MF_SEPARATOR);
    EXPECT_EQ(shown[0].items[2].id, 104u);
}

TEST_F(PopupMenus, EmptyDismissedOrReturnedMenusPostNothing)
{
    int tracked = 0;
    // The hook reads this by reference, so setting it to 106 further down changes the pick without
    // installing a new hook.
    UINT_PTR answer = 0;
    platform::ui::SetPopupMenuHook([&](const platform::ui::MenuShown&) {
        ++tracked;
        return answer;
    });
    const HMENU empty = CreatePopupMenu();
    EXPECT_EQ(GetMenuItemCount(empty), 0);
    EXPECT_FALSE(TrackPopupMenu(empty, 0, 0, 0, 0, owner.GetSafeHwnd(), nullptr));
    EXPECT_EQ(tracked, 0);  // nothing is shown
    EXPECT_TRUE(DestroyMenu(empty));
    EXPECT_FALSE(DestroyMenu(empty));
    EXPECT_EQ(GetMenuItemCount(empty), -1);

    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, owner.GetSafeHwnd(), nullptr));  // dismissed
    answer = 106;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner.GetSafeHwnd(), nullptr), 106);
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, nullptr, nullptr));  // no owner
    rivozor::test::Rest();
    EXPECT_TRUE(owner.commands.empty());
    // The dismissed call and the TPM_RETURNCMD call reached the hook; the empty menu and the call
    // without an owner failed before it.
    EXPECT_EQ(tracked, 2);
}

TEST_F(PopupMenus, TheToolkitMenuSkipsSeparatorsAndReturnsTheKeyedCommand)
{
    // Down twice passes the separator; Return chooses the second command.
    QTimer::singleShot(0, [] {
        // TrackPopupMenu does not return until the menu closes, so the keys are queued beforehand:
        // the timer fires inside the menu's own event loop, when the popup is already open.
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr);
        for (const int key : {int(Qt::Key_Down), int(Qt::Key_Down), int(Qt::Key_Return)}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(popup, &press);
        }
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 30, 30, 0, owner.GetSafeHwnd(), nullptr), 104);
}

}  // namespace
