/*
 * Checks by sampled pixels and by state how static labels and edits paint and keep their settings
 * inside a dialog with a background picture. The fixture gives the dialog a gradient and registers
 * only one of the two labels as transparent, so the other shows the default. The edits differ in
 * their edge style, from which the border width follows.
 */
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "TestSheets.h"
#include "WindowShot.h"

#include "CDialogPopup.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kDialogId = 9202;
constexpr int kLabel = 10;
constexpr int kThinEdit = 11;
constexpr int kThickEdit = 12;
constexpr int kPlainLabel = 13;

// The two edits differ in extended style: the static edge must give a border of one pixel, the
// client edge one of two.
const DialogItem kItems[] = {
    {kLabel, WC_STATICW, SS_LEFT, {30, 40, 130, 60}},
    {kThinEdit, WC_EDITW, ES_AUTOHSCROLL, {30, 80, 130, 100}, false, L"", WS_EX_STATICEDGE},
    {kThickEdit, WC_EDITW, ES_AUTOHSCROLL, {30, 120, 130, 142}, false, L"", WS_EX_CLIENTEDGE},
    {kPlainLabel, WC_STATICW, SS_LEFT, {150, 40, 230, 60}},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {256, 160}, L"Statics", kItems}};

class StaticsDialog : public CDialogPopup {
public:
    StaticsDialog() : CDialogPopup(kDialogId, nullptr) {}
    CTsStaticText label;
    CTsEditBase thin;
    CTsEditBase thick;
    CTsStaticText plain;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kLabel, label);
        DDX_Control(dx, kThinEdit, thin);
        DDX_Control(dx, kThickEdit, thick);
        DDX_Control(dx, kPlainLabel, plain);
    }
};

class StaticsAndEdits : public testing::Test {
protected:
    void SetUp() override
    {
        // Exactly the size of the dialog, and no side exceeds 256, so red and green hold x and y
        // without wrapping and a pixel's colour tells where it came from.
        background = controls_test::Gradient(256, 160);
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
        dialog.SetBkBitmap(background, false);
        dialog.AddTransparentCtrl(&dialog.label);
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The window goes before the bitmap it paints from; the fixture deletes the bitmap itself.
        dialog.DestroyWindow();
        ::DeleteObject(background);
    }

    StaticsDialog dialog;
    HBITMAP background = nullptr;
};

} // namespace

TEST_F(StaticsAndEdits, TransparentLabelShowsTheDialogBackground)
{
    const WindowShot shot(dialog.GetSafeHwnd());
    // Away from its (empty) text, the label is the dialog's own pixels.
    for (const POINT p : {POINT{31, 41}, POINT{100, 45}, POINT{129, 59}})
        EXPECT_EQ(shot.At(p.x, p.y), RGB(static_cast<BYTE>(p.x), static_cast<BYTE>(p.y), 0x40)) << p.x << "," << p.y;
    // A label without a parent background paints white.
    EXPECT_EQ(shot.At(200, 50), RGB(255, 255, 255));
}

TEST_F(StaticsAndEdits, LabelTextAndFormat)
{
    dialog.label.SetText(L"one two three four five six", 0);
    // A format of 0 means no change. The first call therefore shows the default, and the third
    // keeps the word break that the second one set.
    EXPECT_EQ(dialog.label.GetFormat(), static_cast<UINT>(DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER));
    dialog.label.SetText(L"one two three four five six", DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_EQ(dialog.label.GetFormat(), static_cast<UINT>(DT_WORDBREAK | DT_NOPREFIX));
    dialog.label.SetText(L"again", 0);
    EXPECT_EQ(dialog.label.GetFormat(), static_cast<UINT>(DT_WORDBREAK | DT_NOPREFIX));
}

TEST_F(StaticsAndEdits, EditBordersFollowTheirEdge)
{
    EXPECT_EQ(dialog.thin.GetBorderWidth(), 1);
    EXPECT_EQ(dialog.thick.GetBorderWidth(), 2);
    dialog.SkinEditEx(&dialog.thin, RGB(255, 0, 0));
    dialog.SkinEdit(&dialog.thick);
    // SkinEdit leaves the border black; the blue set below replaces it, while SkinEditEx takes its
    // colour directly.
    EXPECT_EQ(dialog.thick.GetBorderColor(), 0u);
    // The border lies outside the client area, so RDW_FRAME is needed to repaint it, and
    // RDW_UPDATENOW has it done before the photograph is taken.
    dialog.thin.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    dialog.thick.SetBorderColor(RGB(0, 0, 255));
    dialog.thick.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const WindowShot shot(dialog.GetSafeHwnd());
    const RECT thin = dialog.GetChildRect(&dialog.thin);
    const RECT thick = dialog.GetChildRect(&dialog.thick);
    // Five pixels below the corner the sample meets only the left border. One step further in must
    // already differ for the thin edit; the thick one stays blue for two pixels and ends at the
    // third.
    EXPECT_EQ(shot.At(thin.left, thin.top + 5), RGB(255, 0, 0));
    EXPECT_NE(shot.At(thin.left + 1, thin.top + 5), RGB(255, 0, 0));
    EXPECT_EQ(shot.At(thick.left, thick.top + 5), RGB(0, 0, 255));
    EXPECT_EQ(shot.At(thick.left + 1, thick.top + 5), RGB(0, 0, 255));
    EXPECT_NE(shot.At(thick.left + 2, thick.top + 5), RGB(0, 0, 255));
}
