/*
 * Opens the program's one shared balloon as a real window and checks its size, the ways it closes,
 * its replacement by a newer one, and its place beside a dialog's edit box. ShowGlobalBalloon and
 * the dialog's ShowCtrlBalloon both act on the object that GetGlobalBalloon returns, so the tests
 * look at the result through that object.
 */
#include "CExBalloonTipW.h"
#include "WindowShot.h"

#include "Balloon.h"
#include "CDialogBase.h"
#include "ControlHosts.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kDialogId = 9204;
constexpr int kEdit = 10;
constexpr int kOther = 11;

const DialogItem kItems[] = {
    {kEdit, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {40, 40, 140, 60}},
    {kOther, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {40, 80, 140, 100}},
};
// The dialog is created from this template by its id alone, so the object is needed although no
// code refers to it by name.
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {200, 120}, L"Balloons", kItems}};

class Balloons : public testing::Test {
protected:
    void SetUp() override { InstallControlHosts(); }
    void TearDown() override { RemoveControlHosts(); }

    CExBalloonTipW& balloon = GetGlobalBalloon();
};

} // namespace

TEST_F(Balloons, FixedContentGivesTheWindowItsSize)
{
    // The content size 200 x 16 is given outright, so the result does not depend on fonts: adding
    // 20 and 31 gives the 220 x 47 checked below.
    ShowGlobalBalloon(600, 500, L"text", L"", nullptr, nullptr, nullptr, 2000, 200, 16, FALSE);
    ASSERT_TRUE(IsValidWindow(&balloon));
    RECT r{0, 0, 0, 0};
    balloon.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 220);
    EXPECT_EQ(r.bottom - r.top, 47);
    EXPECT_EQ(balloon.GetMargins().horizontal, 4);
    EXPECT_EQ(balloon.GetGeometry().corner, 9);
    // The tail's tip is on the anchor.
    EXPECT_EQ(r.left + balloon.GetGeometry().tail[0].x, 600);
    EXPECT_EQ(r.top + balloon.GetGeometry().tail[0].y, 500);
}

TEST_F(Balloons, ClosesAfterItsTimeOutOrOnAClick)
{
    // Made before the balloon is shown, so that the 2000 ms time-out runs on this clock.
    platform::VirtualClock clock;
    ShowGlobalBalloon(300, 200, L"Invalid address", L"", nullptr, nullptr, nullptr, 2000, 0, 0, FALSE);
    ASSERT_TRUE(IsValidWindow(&balloon));
    // 1990 ms is just short of the time-out and the next 20 ms pass it, which leaves 10 ms of
    // slack on each side.
    clock.Advance(1990);
    EXPECT_TRUE(IsValidWindow(&balloon));
    clock.Advance(20);
    EXPECT_FALSE(IsValidWindow(&balloon));

    ShowGlobalBalloon(300, 200, L"again", L"", nullptr, nullptr, nullptr, 2000, 0, 0, FALSE);
    balloon.SendMessage(WM_RBUTTONDOWN, 0, 0);
    EXPECT_FALSE(IsValidWindow(&balloon));
    ShowGlobalBalloon(300, 200, L"again", L"", nullptr, nullptr, nullptr, 2000, 0, 0, FALSE);
    balloon.SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(IsValidWindow(&balloon));
}

TEST_F(Balloons, ASecondBalloonReplacesTheFirst)
{
    ShowGlobalBalloon(300, 200, L"first", L"", nullptr, nullptr, nullptr, 2000, 0, 0, FALSE);
    // The handle is saved now because the balloon object refers to the new window after the second
    // call.
    const HWND first = balloon.GetSafeHwnd();
    ShowGlobalBalloon(900, 800, L"second", L"", nullptr, nullptr, nullptr, 2000, 0, 0, FALSE);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_TRUE(IsValidWindow(&balloon));
    EXPECT_TRUE(balloon.GetGeometry().tail_at_bottom);
}

TEST_F(Balloons, ShownAtAControlWithOrWithoutFocus)
{
    CDialogBase dialog(kDialogId, nullptr);
    ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CWnd* edit = dialog.GetDlgItem(kEdit);
    CWnd* other = dialog.GetDlgItem(kOther);
    // Puts the focus on the other box first, so that it shows whether the call moves it: false
    // must leave it there, true must bring it to the edit box.
    other->SetFocus();

    dialog.ShowCtrlBalloon(edit, L"Invalid address", false, 0);
    EXPECT_EQ(CWnd::GetFocus(), other);
    // Screen coordinates, to match what GetWindowRect gives for the balloon.
    const RECT at = dialog.GetWndScreenRect(edit);
    RECT shown{0, 0, 0, 0};
    balloon.GetWindowRect(&shown);
    // In the screen's upper half it opens below the control, the tail's tip on its lower edge:
    // nothing of the balloon covers what the control shows.
    EXPECT_FALSE(balloon.GetGeometry().tail_at_bottom);
    EXPECT_EQ(shown.left + balloon.GetGeometry().tail[0].x, (at.left + at.right) / 2);
    EXPECT_EQ(shown.top + balloon.GetGeometry().tail[0].y, at.bottom);
    RECT overlap{0, 0, 0, 0};
    // IntersectRect treats right and bottom edges as outside, so two rectangles that only share
    // the control's lower edge do not overlap.
    EXPECT_FALSE(::IntersectRect(&overlap, &shown, &at)) << overlap.top << ".." << overlap.bottom;

    dialog.ShowCtrlBalloon(edit, L"Invalid address", true, 0);
    EXPECT_EQ(CWnd::GetFocus(), edit);
    // The balloon never takes the focus.
    EXPECT_NE(CWnd::GetFocus(), &balloon);
    dialog.DestroyWindow();
}
