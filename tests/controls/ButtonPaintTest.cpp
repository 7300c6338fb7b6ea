/*
 * Checks which picture cell each kind of button paints and how its state follows clicks. The
 * sheets hold one flat colour per cell, so a single pixel from a shot of the dialog names the cell
 * that was drawn. Input is sent straight to the controls as messages; the bitmaps belong to the
 * fixture or the test, which delete them.
 */
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CTsButtonST.h"
#include "TestSheets.h"
#include "WindowShot.h"

#include "CDialogBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kDialogId = 9201;
constexpr int kPush = 10;
constexpr int kCheck = 11;
constexpr int kRadio = 12;
constexpr int kThreeState = 13;
constexpr int kCaption = 14;

const DialogItem kItems[] = {
    {kPush, WC_BUTTONW, BS_PUSHBUTTON, {10, 10, 50, 30}},
    {kCheck, WC_BUTTONW, BS_AUTOCHECKBOX, {10, 40, 150, 60}},
    {kRadio, WC_BUTTONW, BS_AUTORADIOBUTTON, {10, 70, 150, 90}},
    {kThreeState, WC_BUTTONW, BS_AUTO3STATE, {160, 40, 300, 60}},
    {kCaption, WC_BUTTONW, BS_PUSHBUTTON, {160, 70, 220, 110}},
};
// ButtonsDialog finds this template by kDialogId, so the otherwise unreferenced object has to
// stay.
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {320, 130}, L"Buttons", kItems}};

constexpr COLORREF kNormal = RGB(200, 0, 0);
constexpr COLORREF kHover = RGB(0, 200, 0);
constexpr COLORREF kPressed = RGB(0, 0, 200);
constexpr COLORREF kDisabled = RGB(90, 90, 90);
// Only the normal cell differs between the unchecked and checked rows, so the row can be told
// apart only while the box is in its normal state.
constexpr COLORREF kCheckedNormal = RGB(200, 200, 0);

// The members are bound to their controls by DoDataExchange while the dialog is being created, so
// they can be used as windows only after Create.
class ButtonsDialog : public CDialogBase {
public:
    ButtonsDialog() : CDialogBase(kDialogId, nullptr) {}
    CTsButtonST push;
    CExCheckBox check;
    CExRadio radio;
    CExCheckBox three;
    CTsButtonST caption;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kPush, push);
        DDX_Control(dx, kCheck, check);
        DDX_Control(dx, kRadio, radio);
        DDX_Control(dx, kThreeState, three);
        DDX_Control(dx, kCaption, caption);
    }
};

class ButtonPaint : public testing::Test {
protected:
    void SetUp() override
    {
        // One row of four 40 x 20 cells, in the order normal, hover, pressed, disabled. The box
        // sheet below has the same columns and a second row for the checked state.
        sheet4 = controls_test::Sheet(40, 20, 4, 1, {kNormal, kHover, kPressed, kDisabled});
        boxes = controls_test::Sheet(16, 16, 4, 2,
                                     {kNormal, kHover, kPressed, kDisabled, kCheckedNormal, kHover, kPressed, kDisabled});
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The window goes before the bitmaps, so no button can be asked to paint from a deleted
        // one.
        dialog.DestroyWindow();
        ::DeleteObject(sheet4);
        ::DeleteObject(boxes);
    }

    // The colour at the centre of a control, as the dialog shows it.
    COLORREF CentreOf(CWnd& control)
    {
        // The rectangle is relative to the dialog, and so is the shot, so the whole dialog is
        // captured rather than the control alone.
        RECT r = dialog.GetChildRect(&control);
        const WindowShot shot(dialog.GetSafeHwnd());
        return shot.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    COLORREF BoxOf(CWnd& control)
    {
        RECT r = dialog.GetChildRect(&control);
        const WindowShot shot(dialog.GetSafeHwnd());
        // The box is 16 pixels wide at the control's left edge, so 8 pixels in is its middle; the
        // control's own centre would fall on the caption area.
        return shot.At(r.left + 8, (r.top + r.bottom) / 2);
    }
    // Mouse messages carry x in the low word and y in the high word.
    static LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

    ButtonsDialog dialog;
    HBITMAP sheet4 = nullptr;
    HBITMAP boxes = nullptr;
};

} // namespace

TEST_F(ButtonPaint, EachStateDrawsItsCell)
{
    ASSERT_TRUE(dialog.push.SetPicture(sheet4, 4, 1, TRUE));
    EXPECT_EQ(CentreOf(dialog.push), kNormal);

    // Pressed with the pointer elsewhere: the hover cell.
    dialog.push.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // The message claims (5, 5) but does not move the real pointer, so the button is pressed
    // without being hovered.
    EXPECT_TRUE(dialog.push.IsPressed());
    EXPECT_EQ(CentreOf(dialog.push), kHover);
    dialog.push.SendMessage(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_FALSE(dialog.push.IsPressed());

    dialog.push.EnableWindow(FALSE);
    EXPECT_EQ(CentreOf(dialog.push), kDisabled);

    // A 3-column sheet has no disabled cell: a disabled button shows its normal cell.
    HBITMAP sheet3 = controls_test::Sheet(40, 20, 3, 1, {kNormal, kHover, kPressed});
    // The button is still disabled from the step above, so this exercises the fallback for a
    // missing fourth column.
    ASSERT_TRUE(dialog.push.SetPicture(sheet3, 3, 1, TRUE));
    dialog.push.Invalidate(FALSE);
    EXPECT_EQ(CentreOf(dialog.push), kNormal);
    // Puts the four-cell sheet back before the three-cell one is deleted, so the button is not
    // left with a dead bitmap.
    dialog.push.SetPicture(sheet4, 4, 1, TRUE);
    ::DeleteObject(sheet3);
}

TEST_F(ButtonPaint, DraggingInWithTheButtonHeldChangesNothing)
{
    dialog.push.SetPicture(sheet4, 4, 1, TRUE);
    // MK_LBUTTON says the button was already down when the pointer arrived, so the press began
    // elsewhere and must not light this button up.
    dialog.push.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, 10));
    EXPECT_FALSE(dialog.push.IsHover());
    EXPECT_EQ(CentreOf(dialog.push), kNormal);
}

TEST_F(ButtonPaint, PictureSizesTheButtonToOneCell)
{
    dialog.push.SetPicture(sheet4, 4, 1, TRUE);
    const RECT r = dialog.GetChildRect(&dialog.push);
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 20);
    // A null bitmap is refused through the return value.
    EXPECT_FALSE(dialog.push.SetPicture(nullptr, 4, 1, TRUE));
}

TEST_F(ButtonPaint, CheckBoxStates)
{
    dialog.check.SetPicture(boxes, 4, 2);
    EXPECT_EQ(dialog.check.GetBoxSize().cx, 16);
    EXPECT_EQ(BoxOf(dialog.check), kNormal);
    // A two-state box turns any other nonzero value into 1, so 5 reads back as checked.
    dialog.check.SetCheck(5);
    EXPECT_EQ(dialog.check.GetCheck(), 1);
    EXPECT_EQ(BoxOf(dialog.check), kCheckedNormal);
    dialog.check.SendMessage(BM_CLICK);
    EXPECT_EQ(dialog.check.GetCheck(), 0);

    dialog.three.SetPicture(boxes, 4, 2);
    // The same 5 becomes 2, the indeterminate state, because this box has three states.
    dialog.three.SetCheck(5);
    EXPECT_EQ(dialog.three.GetCheck(), 2);
    // The indeterminate state has no row of its own: the unchecked row.
    EXPECT_EQ(BoxOf(dialog.three), kNormal);
    // Clicks go round from indeterminate to unchecked to checked: 2, 0, 1.
    dialog.three.SendMessage(BM_CLICK);
    EXPECT_EQ(dialog.three.GetCheck(), 0);
    dialog.three.SendMessage(BM_CLICK);
    EXPECT_EQ(dialog.three.GetCheck(), 1);
}

TEST_F(ButtonPaint, RadioStaysCheckedWhenClickedAgain)
{
    dialog.radio.SetCheck(7);
    EXPECT_EQ(dialog.radio.GetCheck(), 1);
    // Clears the radio first, so that the next click is seen to check it; the click after that
    // must not clear it again.
    dialog.radio.SetCheck(0);
    dialog.radio.SendMessage(BM_CLICK);
    EXPECT_EQ(dialog.radio.GetCheck(), 1);
    dialog.radio.SendMessage(BM_CLICK);
    EXPECT_EQ(dialog.radio.GetCheck(), 1);
}

TEST_F(ButtonPaint, LongCaptionWrapsOnlyInATallButton)
{
    // Caption rows: which pixel rows of the button hold caption ink.
    const auto ink_rows = [this](CWnd& button) {
        const RECT r = dialog.GetChildRect(&button);
        const WindowShot shot(dialog.GetSafeHwnd());
        std::vector<int> rows;
        // Leaves out 3 pixels at each side, so the button's border is not searched for ink.
        for (int y = r.top + 3; y < r.bottom - 3; ++y)
            for (int x = r.left + 3; x < r.right - 3; ++x)
                if (shot.At(x, y) == RGB(255, 0, 255)) {
                    // Stored relative to the button's top and once per row, since the break ends
                    // the row at its first hit. The list is ascending, so back minus front is the
                    // height of the inked area.
                    rows.push_back(y - r.top);
                    break;
                }
        return rows;
    };
    // A single white cell the size of the button gives a plain ground on which magenta can only be
    // caption text.
    HBITMAP plain = controls_test::Sheet(60, 40, 1, 1, {RGB(255, 255, 255)});
    dialog.caption.SetPicture(plain, 1, 1, FALSE);
    dialog.caption.SetTextColor(RGB(255, 0, 255), 0);
    dialog.caption.SetText(L"several words that never fit");
    const std::vector<int> tall = ink_rows(dialog.caption);
    ASSERT_FALSE(tall.empty());
    EXPECT_GT(tall.back() - tall.front(), 16);  // at least two lines

    // The width stays 60 and only the height drops, from 40 to 18, so any change in wrapping comes
    // from the height.
    dialog.caption.MoveWindow(160, 70, 60, 18, TRUE);
    const std::vector<int> low = ink_rows(dialog.caption);
    ASSERT_FALSE(low.empty());
    EXPECT_LE(low.back() - low.front(), 14);  // one line, clipped
    ::DeleteObject(plain);
}
