// The radio buttons of a group are one stop: Tab lands on the button chosen and goes on past
// the group, and the arrows choose along it as clicks would, pressed as a user presses them.
#include "UserInput.h"

#include "ui/CDialog.h"
#include "ui/keyboard_cues.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

constexpr UINT kDialogId = 9501;

enum : int {
    kBefore = 1501,
    kSlow = 1511,
    kMedium = 1512,
    kFast = 1513,
    kLoud = 1521,
    kDay = 1531,
    kDusk = 1532,
    kNight = 1533,
    kDawn = 1534,
};

constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

// Two groups with a check box between them: the first with every button a stop, as the
// program's pages make them; the second with the stop on its first button alone, one button
// disabled and one hidden.
const DialogItem kItems[] = {
    {kBefore, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 10, 90, 34}, false, L"Before"},
    {kSlow, WC_BUTTONW, kRadio | WS_GROUP | WS_TABSTOP, {10, 44, 90, 64}, false, L"Slow"},
    {kMedium, WC_BUTTONW, kRadio | WS_TABSTOP, {100, 44, 180, 64}, false, L"Medium"},
    {kFast, WC_BUTTONW, kRadio | WS_TABSTOP, {190, 44, 270, 64}, false, L"Fast"},
    {kLoud, WC_BUTTONW, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, {10, 74, 90, 94}, false, L"Loud"},
    {kDay, WC_BUTTONW, kRadio | WS_GROUP | WS_TABSTOP, {10, 104, 90, 124}, false, L"Day"},
    {kDusk, WC_BUTTONW, kRadio | WS_DISABLED, {100, 104, 180, 124}, false, L"Dusk"},
    {kNight, WC_BUTTONW, kRadio, {190, 104, 270, 124}, false, L"Night"},
    {kDawn, WC_BUTTONW, kRadio, {280, 104, 350, 124}, true, L"Dawn"},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, {10, 134, 90, 158}, false, L"OK"},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {360, 170}, L"Groups", kItems}};

class GroupsDialog : public CDialog {
public:
    GroupsDialog() : CDialog(kDialogId) {}

    std::vector<int> clicked;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ::SendMessageW(::GetDlgItem(m_hWnd, kMedium), BM_SETCHECK, BST_CHECKED, 0);
        return TRUE;
    }
    afx_msg void OnRadio(UINT id) { clicked.push_back(static_cast<int>(id)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GroupsDialog, CDialog)
    ON_BN_CLICKED_RANGE(kSlow, kDawn, &GroupsDialog::OnRadio)
END_MESSAGE_MAP()

class RadioGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(kDialogId));
        dialog.ShowWindow(SW_SHOW);
        const HWND before = dialog.GetDlgItem(kBefore)->GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(before), before);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    // The button of the group that is checked, 0 when none is.
    int Checked(std::initializer_list<int> group)
    {
        int checked = 0;
        for (int id : group)
            if (::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), id), BM_GETCHECK, 0, 0) == BST_CHECKED)
                checked = checked == 0 ? id : -1;
        return checked;
    }

    GroupsDialog dialog;
};

TEST_F(RadioGroups, TabLandsOnTheChosenButtonAndTheArrowsChooseAlongTheGroup)
{
    using uidrive::Key;
    const uidrive::Modifiers none = uidrive::kNoModifier;
    const uidrive::Modifiers shift = uidrive::kShift;
    struct Step {
        const char* what;
        Key key;
        uidrive::Modifiers modifiers;
        int focus;
        int first;    // checked in the first group
        int second;   // checked in the second group
        int clicked;  // the button that heard a click, 0: none
    };
    const Step steps[] = {
        {"Tab into a group: its checked button", Key::tab, none, kMedium, kMedium, 0, 0},
        {"Tab out of it past its other buttons", Key::tab, none, kLoud, kMedium, 0, 0},
        {"a group with none checked: its first", Key::tab, none, kDay, kMedium, 0, 0},
        {"Tab out of the second", Key::tab, none, IDOK, kMedium, 0, 0},
        {"Shift+Tab into the second", Key::tab, shift, kDay, kMedium, 0, 0},
        {"Shift+Tab out of it", Key::tab, shift, kLoud, kMedium, 0, 0},
        {"Shift+Tab into the first: its checked button", Key::tab, shift, kMedium, kMedium, 0, 0},
        {"Down chooses the next", Key::down, none, kFast, kFast, 0, kFast},
        {"Right round the end", Key::right, none, kSlow, kSlow, 0, kSlow},
        {"Up round the start", Key::up, none, kFast, kFast, 0, kFast},
        {"Left the one before", Key::left, none, kMedium, kMedium, 0, kMedium},
        {"Down again", Key::down, none, kFast, kFast, 0, kFast},
        {"Tab leaves from the button chosen", Key::tab, none, kLoud, kFast, 0, 0},
        {"Shift+Tab comes back to it", Key::tab, shift, kFast, kFast, 0, 0},
        {"Shift+Tab leaves the other way", Key::tab, shift, kBefore, kFast, 0, 0},
        {"on to the first group", Key::tab, none, kFast, kFast, 0, 0},
        {"on to the box", Key::tab, none, kLoud, kFast, 0, 0},
        {"on to the second group", Key::tab, none, kDay, kFast, 0, 0},
        {"Down past the disabled button", Key::down, none, kNight, kFast, kNight, kNight},
        {"Down past the hidden button, round the end", Key::down, none, kDay, kFast, kDay, kDay},
        {"Up round the start past the hidden one", Key::up, none, kNight, kFast, kNight, kNight},
        {"Tab leaves the group", Key::tab, none, IDOK, kFast, kNight, 0},
        {"Shift+Tab lands on the checked button that is no stop of its own", Key::tab, shift, kNight, kFast,
         kNight, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        dialog.clicked.clear();
        uidrive::PressKey(step.key, step.modifiers);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), step.focus);
        EXPECT_EQ(Checked({kSlow, kMedium, kFast}), step.first);
        EXPECT_EQ(Checked({kDay, kDusk, kNight, kDawn}), step.second);
        EXPECT_EQ(dialog.clicked, step.clicked == 0 ? std::vector<int>{} : std::vector<int>{step.clicked});
        // The keyboard is in use: the focus shows where it is.
        EXPECT_TRUE(platform::ui::ShowsFocusCues(::GetFocus()));
    }
}

// A button alone in its group has nowhere to go: the arrows leave it as it is.
TEST_F(RadioGroups, TheArrowsOnAGroupWithOneButtonToChooseChangeNothing)
{
    dialog.GetDlgItem(kNight)->EnableWindow(FALSE);
    for (int press = 0; press < 3; ++press)
        uidrive::PressKey(uidrive::Key::tab);
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), kDay);
    for (const uidrive::Key key : {uidrive::Key::down, uidrive::Key::up}) {
        uidrive::PressKey(key);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kDay);
        EXPECT_EQ(Checked({kDay, kDusk, kNight, kDawn}), 0);
        EXPECT_EQ(dialog.clicked, std::vector<int>{});
    }
}

}  // namespace
