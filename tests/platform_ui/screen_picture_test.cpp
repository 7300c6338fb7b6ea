// The picture of what a user sees over a window: the other windows as the screen stacks them.
#include "ScreenPicture.h"

#include "platform/time/clock.h"
#include "platform/windows/screens.h"
#include "ui/CComboBox.h"
#include "ui/CDialog.h"
#include "ui/CPaintDC.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr UINT kPopupId = 9301;
const DialogTemplateRegistration kPopupTemplate{{kPopupId, WS_POPUP, 0, {200, 140}, L"Popup", {}}};

constexpr COLORREF kOwnerColour = RGB(255, 0, 0);
constexpr COLORREF kCoverColour = RGB(0, 0, 255);
constexpr COLORREF kUnderColour = RGB(0, 255, 0);
constexpr COLORREF kPopupColour = RGB(255, 255, 0);

// CPaintDC begins and ends a paint cycle, so this may be called only while WM_PAINT is being
// handled. The whole client area gets one flat colour, which lets a single pixel tell whose window
// it belongs to.
void FillClient(CWnd& window, COLORREF colour)
{
    CPaintDC dc(&window);
    CRect r;
    window.GetClientRect(&r);
    dc.FillSolidRect(&r, colour);
}

class SolidWindow : public CWnd {
public:
    explicit SolidWindow(COLORREF colour) : colour_(colour) {}

protected:
    afx_msg void OnPaint() { FillClient(*this, colour_); }
    DECLARE_MESSAGE_MAP()

private:
    COLORREF colour_;
};

BEGIN_MESSAGE_MAP(SolidWindow, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class SolidPopup : public CDialog {
public:
    explicit SolidPopup(CWnd* owner) : CDialog(kPopupId, owner) {}
    // Must be set before DoModal, since the timer calls it without a check and an empty
    // std::function throws.
    std::function<void(SolidPopup&)> while_open;

protected:
    afx_msg void OnPaint() { FillClient(*this, kPopupColour); }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Put off with a timer so that the callback runs from the modal loop, after the dialog's
        // set-up has finished, and not in the middle of OnInitDialog.
        platform::ScheduleTimerAfter(0, [this] {
            while_open(*this);
            // Runs even when an ASSERT in the callback fails, because that only returns from the
            // callback. Without it DoModal would not come back.
            EndDialog(IDOK);
        });
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SolidPopup, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF PixelAt(const QImage& image, QPoint at)
{
    // QRgb keeps red in the high colour byte and COLORREF in the low one, so the channels are
    // taken apart and put together again: opaque red 0xFFFF0000 becomes 0x000000FF.
    const QRgb c = image.pixel(at);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// A modal popup over its owner, under several windows raised before it and over one put under
// the owner: the picture shows the popup's own pixels, the windows between, and the owner where
// only the lower window lies.
TEST(ScreenPictureTest, PopupOverItsOwnerShowsOverTheWindowsRaisedBeforeIt)
{
    // A fixed screen keeps the places below the same on every machine; the setting is undone after
    // DoModal.
    platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
        {L"screen", L"", {0, 0, 1600, 1000}, {0, 0, 1600, 1000}, true, true}});
    SolidWindow owner(kOwnerColour);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 350, 200, 900, 600, nullptr, nullptr));
    std::vector<std::unique_ptr<SolidWindow>> covers;
    // All six lie at 650 to 950 by 400 to 600 and so enclose the whole popup. If any of them were
    // drawn above it, no popup pixel would be left to find.
    for (int i = 0; i < 6; ++i) {
        covers.push_back(std::make_unique<SolidWindow>(kCoverColour));
        ASSERT_TRUE(covers.back()->CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 650, 400, 300, 200, nullptr, nullptr));
    }
    SolidWindow under(kUnderColour);
    // Spans 300 to 700 by 150 to 450 and so shares its lower right part with the owner, under
    // which it is then put.
    ASSERT_TRUE(under.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 300, 150, 400, 300, nullptr, nullptr));
    ::SetWindowPos(under.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    const std::string path = (std::filesystem::path(testing::TempDir()) / "popup-over-owner.png").string();
    QImage picture;
    CRect popup_place;
    SolidPopup popup(&owner);
    popup.while_open = [&](SolidPopup& shown) {
        shown.GetWindowRect(&popup_place);
        // A failure here leaves only the lambda; the picture then stays null, and the check after
        // DoModal stops the test.
        ASSERT_TRUE(uidrive::SaveScreenPng(owner.m_hWnd, path));
        picture.load(QString::fromStdString(path));
    };
    popup.DoModal();
    platform::SetScreensForTest(std::nullopt);

    // The popup is centred on its owner, whose middle is (350 + 450, 200 + 300) = (800, 500). Half
    // of 200 by 140 to each side gives these edges.
    ASSERT_EQ(popup_place, CRect(700, 430, 900, 570));
    ASSERT_FALSE(picture.isNull());
    const QPoint origin(350, 200);  // the picture covers the owner, which holds the others
    EXPECT_EQ(picture.size(), QSize(900, 600));
    EXPECT_EQ(PixelAt(picture, QPoint(800, 500) - origin), kPopupColour) << "the popup's own pixels";
    // Inside the covers but left of the popup, which starts at x 700.
    EXPECT_EQ(PixelAt(picture, QPoint(660, 410) - origin), kCoverColour);
    EXPECT_EQ(PixelAt(picture, QPoint(400, 250) - origin), kOwnerColour) << "a window under the owner stays hidden";
}

// A drop-down list of a combo box in a modal popup lies over the popup, and below it where it
// reaches past the popup's bottom edge.
TEST(ScreenPictureTest, ADroppedListShowsOverItsModalPopup)
{
    platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
        {L"screen", L"", {0, 0, 1600, 1000}, {0, 0, 1600, 1000}, true, true}});
    SolidWindow owner(kOwnerColour);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 350, 200, 900, 600, nullptr, nullptr));
    const std::string path = (std::filesystem::path(testing::TempDir()) / "list-over-popup.png").string();
    QImage picture;
    CRect popup_place;
    SolidPopup popup(&owner);
    popup.while_open = [&](SolidPopup& shown) {
        CComboBox combo;
        // The rectangle's height includes room for the dropped list. It runs to y 300 in a popup
        // 140 high, so the open list can pass the bottom edge.
        ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_VSCROLL, CRect(10, 100, 190, 300), &shown, 1));
        for (const wchar_t* item : {L"one", L"two", L"three", L"four", L"five", L"six"})
            combo.AddString(item);
        combo.ShowDropDown(TRUE);
        shown.GetWindowRect(&popup_place);
        // Taken over the popup and not the owner, so picture coordinates count from the popup's
        // corner.
        ASSERT_TRUE(uidrive::SaveScreenPng(shown.m_hWnd, path));
        picture.load(QString::fromStdString(path));
    };
    popup.DoModal();
    platform::SetScreensForTest(std::nullopt);

    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.height(), popup_place.Height()) << "the list reaches past the popup";
    // Three rows above the popup's bottom edge and within the combo's columns 10 to 190, where the
    // popup's own colour would show if the list were drawn beneath it.
    EXPECT_NE(PixelAt(picture, QPoint(100, popup_place.Height() - 3)), kPopupColour) << "the list over the popup";
}

}  // namespace
