// Where the focus is, as a keyboard user sees it: hidden until the keyboard is used in the
// window, then a frame on whichever control has it; and the default push button's own mark.
#include "FocusRound.h"
#include "UserInput.h"

#include "ui/CDialog.h"
#include "ui/CListCtrl.h"
#include "ui/CTreeCtrl.h"
#include "ui/commctrl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr UINT kDialogId = 9401;
constexpr int kRemember = 1301;
constexpr int kName = 1302;
constexpr int kTree = 1303;
constexpr int kList = 1304;
constexpr int kFast = 1305;

const DialogItem kItems[] = {
    {kRemember, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 150, 30}, false, L"Remember"},
    {kName, WC_EDITW, WS_TABSTOP, {10, 40, 150, 60}},
    {kTree, WC_TREEVIEWW, TVS_HASLINES | WS_TABSTOP, {10, 70, 150, 130}},
    {kList, WC_LISTVIEWW, LVS_REPORT | WS_TABSTOP, {160, 70, 300, 130}},
    {kFast, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {160, 10, 300, 30}, false, L"Fast"},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {90, 140, 160, 164}, false, L"Cancel"},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 140, 80, 164}, false, L"OK"},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {310, 180}, L"Cues", kItems}};

class CuesDialog : public CDialog {
public:
    CuesDialog() : CDialog(kDialogId, nullptr) {}
    CTreeCtrl tree;
    CListCtrl list;

protected:
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Control(exchange, kTree, tree);
        DDX_Control(exchange, kList, list);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        tree.InsertItem(L"Cameras");
        tree.InsertItem(L"Disks");
        list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120);
        list.InsertItem(0, L"Front door");
        return TRUE;
    }
};

class FocusCuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(kDialogId));
        dialog.ShowWindow(SW_SHOW);
    }
    HWND Item(int id) { return dialog.GetDlgItem(id)->GetSafeHwnd(); }

    CuesDialog dialog;
};

TEST_F(FocusCuesTest, TheFocusIsHiddenUntilTheKeyboardIsUsedThenEveryControlShowsIt)
{
    // The first tab stop has the focus from the start; a click elsewhere takes it away.
    ASSERT_EQ(::GetFocus(), Item(kRemember));
    const auto focused_unseen = uidrive::LookOf(Item(kRemember));
    ASSERT_EQ(uidrive::Click(Item(kName)), Item(kName));
    EXPECT_TRUE(uidrive::LooksAsBefore(Item(kRemember), focused_unseen));

    std::map<HWND, bool> shown;
    for (const uidrive::FocusStop& stop : uidrive::FocusCueRound(12))
        shown[stop.control] = stop.shows_focus;
    const std::pair<int, const char*> expected[] = {
        {kTree, "tree without a selection"}, {kList, "list"}, {kFast, "radio button"},
        {IDCANCEL, "push button"}, {IDOK, "default push button"}, {kRemember, "check box"},
    };
    for (const auto& [id, what] : expected) {
        ASSERT_EQ(shown.count(Item(id)), 1u) << what << " was never reached";
        EXPECT_TRUE(shown[Item(id)]) << what << " looks the same with the focus";
    }
}

TEST_F(FocusCuesTest, TheDefaultButtonIsMarkedAndTheMarkGoesToThePushButtonWithTheFocus)
{
    const auto marked = uidrive::LookOf(Item(IDOK));
    const auto cancel_plain = uidrive::LookOf(Item(IDCANCEL));
    // The pointer, not the keyboard: no focus frame, but the mark moves all the same.
    ASSERT_EQ(uidrive::Press(Item(IDCANCEL), POINT{5, 5}), Item(IDCANCEL));
    uidrive::Move(Item(IDCANCEL), POINT{-20, -20});
    uidrive::Release(Item(IDCANCEL), POINT{-20, -20});
    ASSERT_EQ(::GetFocus(), Item(IDCANCEL));
    EXPECT_FALSE(uidrive::LooksAsBefore(Item(IDOK), marked));
    EXPECT_FALSE(uidrive::LooksAsBefore(Item(IDCANCEL), cancel_plain));
    // Focus on a control that is no push button gives the mark back to the default button.
    uidrive::Click(Item(kName));
    EXPECT_TRUE(uidrive::LooksAsBefore(Item(IDOK), marked));
    EXPECT_TRUE(uidrive::LooksAsBefore(Item(IDCANCEL), cancel_plain));
}

}  // namespace
