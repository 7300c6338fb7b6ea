/*
 * Drives a real popup window through its title band, its corner regions, its modal list and a
 * hosted child page. The fixture creates and shows a modeless popup before each test and destroys
 * it afterwards. Geometry is checked both through direct calls and through the messages and
 * regions that the window system sees.
 */
#include "CDialogChild.h"
#include "CDialogPopup.h"

#include "assert_error.h"
#include "platform/time/clock.h"
#include "gdi/regions.h"

#include <gtest/gtest.h>


namespace {

constexpr UINT kPopupId = 9301;
constexpr UINT kPageId = 9302;

const DialogItem kItems[] = {
    {10, WC_BUTTONW, BS_PUSHBUTTON, {20, 100, 100, 126}},
};
const DialogTemplateRegistration kPopup{{kPopupId, WS_POPUP, 0, {400, 300}, L"Popup", kItems}};
const DialogTemplateRegistration kPage{{kPageId, WS_CHILD, 0, {200, 100}, L"", {}}};

class Popup : public CDialogPopup {
public:
    // The using declaration below makes the hit test public, so that tests can call it with client
    // coordinates.
    Popup() : CDialogPopup(kPopupId, nullptr) {}
    using CDialogPopup::HitTestCaption;
};

class PopupBase : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs on a popup without a
        // window.
        ASSERT_TRUE(popup.Create(kPopupId, nullptr));
        popup.ShowWindow(SW_SHOW);
    }
    void TearDown() override { popup.DestroyWindow(); }

    // Whether the window's shape holds a point of its outer rectangle.
    bool Shows(int x, int y)
    {
        // GetWindowRgn copies into a region that must already exist, hence the empty one. It
        // returns ERROR for a window without a region, and such a window shows its whole
        // rectangle.
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        const bool shaped = ::GetWindowRgn(popup.GetSafeHwnd(), region) != ERROR;
        const bool inside = !shaped || ::PtInRegion(region, x, y);
        ::DeleteObject(region);
        return inside;
    }

    Popup popup;
};

} // namespace

TEST_F(PopupBase, TitleBandSpansTheClientAndDragsTheWindow)
{
    // Only the bottom of the title rectangle shapes the band: 10, 5, 200, 30 gives a band from 0,
    // 0 to the client's right edge and down to 30. Row 30 itself is outside.
    popup.SetTitleRect(RECT{10, 5, 200, 30});
    const RECT band = popup.GetCaptionRect();
    EXPECT_EQ(band.left, 0);
    EXPECT_EQ(band.top, 0);
    EXPECT_EQ(band.right, popup.GetClientArea().right);
    EXPECT_EQ(band.bottom, 30);
    EXPECT_TRUE(popup.HitTestCaption(390, 10));
    EXPECT_FALSE(popup.HitTestCaption(390, 30));

    POINT top{300, 10};
    POINT below{300, 60};
    ::ClientToScreen(popup.GetSafeHwnd(), &top);
    ::ClientToScreen(popup.GetSafeHwnd(), &below);
    // WM_NCHITTEST carries screen coordinates in two 16-bit halves, so the points are converted
    // first and cut to WORD, which keeps the low bits of a negative coordinate.
    EXPECT_EQ(popup.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(top.x), static_cast<WORD>(top.y))),
              HTCAPTION);
    EXPECT_EQ(popup.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(below.x), static_cast<WORD>(below.y))),
              HTCLIENT);
}

TEST_F(PopupBase, NoTitleNoBand)
{
    popup.SetTitle(L"");
    EXPECT_EQ(popup.GetCaptionRect().bottom, 0);
    EXPECT_FALSE(popup.HitTestCaption(10, 0));
}

TEST_F(PopupBase, RegionShapesRoundTheirCorners)
{
    const RECT outer = popup.GetWindowArea();
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    struct Case {
        int type;
        bool top_round;
        bool bottom_round;
    };
    // Type 0 rounds all four corners, 1 the top pair and 2 the bottom pair. A rounded corner loses
    // its outermost pixel, and each call replaces the shape set by the one before.
    for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}}) {
        popup.SetRoundRegion(15, 15, c.type);
        EXPECT_EQ(Shows(0, 0), !c.top_round) << c.type;
        EXPECT_EQ(Shows(w - 1, 0), !c.top_round) << c.type;
        EXPECT_EQ(Shows(0, h - 1), !c.bottom_round) << c.type;
        EXPECT_EQ(Shows(w - 1, h - 1), !c.bottom_round) << c.type;
        EXPECT_TRUE(Shows(w / 2, h / 2));
    }
    popup.SetCaptionRegion();
    EXPECT_FALSE(Shows(0, 0));
    EXPECT_TRUE(Shows(0, h - 1));
}

TEST_F(PopupBase, ModalListHoldsTheRunningPopupsAndAssertsOutside)
{
    // The fixture's popup is open but was made with Create, so it does not count as modal.
    EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);
    EXPECT_THROW(CDialogPopup::GetModalAt(0), assert_error);

    Popup inner;
    // DoModal does not return until the dialog ends, so the checks are scheduled beforehand and
    // run from its message loop. Without the EndDialog call in the callback the test would hang.
    platform::ScheduleTimerAfter(0, [&inner] {
        EXPECT_EQ(CDialogPopup::GetModalCount(), 1u);
        EXPECT_EQ(CDialogPopup::GetModalAt(0), &inner);
        inner.EndDialog(IDOK);
    });
    EXPECT_EQ(inner.DoModal(), IDOK);
    EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);

}

TEST_F(PopupBase, PagesIgnoreEnterAndEscape)
{
    class Page : public CDialogChild {
    public:
        explicit Page(CWnd* parent) : CDialogChild(kPageId, parent) {}
    };
    Page page(&popup);
    ASSERT_TRUE(page.Create(kPageId, &popup));
    // Enter and Escape reach a dialog as IDOK and IDCANCEL commands. Sending them directly must
    // leave the page's window alive.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(IsValidWindow(&page));
    // Without a skin entry the page stays at its size, at the top-left of its host.
    const RECT placed = popup.GetChildRect(&page);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.right - placed.left, 200);
    // The page object goes out of scope before TearDown destroys its host, so its window is taken
    // down here first.
    page.DestroyWindow();
}
