/*
 * Drives a slider and a panel of links with mouse and key messages and checks what their parent
 * dialog hears. The dialog notes the notifications in the order they arrive and then handles them
 * as usual. Messages are sent, not posted, so the list is complete when SendMessage returns. Tests
 * clear the list before the step they want to judge.
 */
#include "CSuperStaticView.h"
#include "CTsSliderCtrl.h"

#include "CDialogBase.h"
#include "ui/cursors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kDialogId = 9206;
constexpr int kSlider = 10;
constexpr int kLinks = 11;

// SS_NOTIFY lets a static control take the mouse and report clicks to its parent. The slider's
// width of 210 is what the click positions below are worked out from.
const DialogItem kItems[] = {
    {kSlider, WC_STATICW, SS_NOTIFY, {10, 10, 220, 30}},
    {kLinks, WC_STATICW, SS_NOTIFY, {10, 40, 410, 200}},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {420, 210}, L"Slider", kItems}};

// Records what the controls tell their parent.
class RecordingDialog : public CDialogBase {
public:
    RecordingDialog() : CDialogBase(kDialogId, nullptr) {}
    CTsSliderCtrl slider;
    CSuperStaticView links;
    std::vector<UINT> heard;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kSlider, slider);
        DDX_Control(dx, kLinks, links);
    }
    // The slider's messages are caught as a range, so a new one is heard only if its number lies
    // between kPosChanged and kKeyReleased. Everything goes on to the base class, recorded or not.
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message >= CTsSliderCtrl::kPosChanged && message <= CTsSliderCtrl::kKeyReleased)
            heard.push_back(message);
        if (message == WM_COMMAND && HIWORD(wparam) == STN_CLICKED && LOWORD(wparam) == kLinks)
            heard.push_back(STN_CLICKED);
        return CDialogBase::WindowProc(message, wparam, lparam);
    }
};

// Packs a client point as mouse messages carry it, 16 bits for each coordinate.
LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class SliderAndLinks : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    RecordingDialog dialog;
};

} // namespace

TEST_F(SliderAndLinks, ClickDragAndKeysReportToTheParent)
{
    // 210 wide, thumb 10: the middle point is position 50.
    dialog.slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(105, 10));
    EXPECT_EQ(dialog.slider.GetPos(), 50);
    ASSERT_EQ(dialog.heard.size(), 2u);
    // The order counts: the new position is reported before the click that caused it.
    EXPECT_EQ(dialog.heard[0], CTsSliderCtrl::kPosChanged);
    EXPECT_EQ(dialog.heard[1], CTsSliderCtrl::kClickMoved);
    dialog.slider.SendMessage(WM_LBUTTONUP, 0, At(105, 10));
    EXPECT_EQ(dialog.heard.back(), CTsSliderCtrl::kDragEnded);

    // A click on the current position moves nothing and says nothing.
    dialog.heard.clear();
    dialog.slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(105, 10));
    EXPECT_TRUE(dialog.heard.empty());
    dialog.slider.SendMessage(WM_LBUTTONUP, 0, At(105, 10));

    dialog.slider.SetPos(100);
    // Cleared after SetPos, so that only what the key causes is judged.
    dialog.heard.clear();
    dialog.slider.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    // Already at the end of the range, the key cannot move the thumb, yet the parent is still
    // told, unlike with a click on the current position.
    EXPECT_EQ(dialog.slider.GetPos(), 100);
    ASSERT_FALSE(dialog.heard.empty());
    EXPECT_EQ(dialog.heard.back(), CTsSliderCtrl::kPosChanged);
    dialog.slider.SendMessage(WM_KEYUP, VK_NEXT, 0);
    EXPECT_EQ(dialog.heard.back(), CTsSliderCtrl::kKeyReleased);
    dialog.slider.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(dialog.slider.GetPos(), 0);
}

TEST_F(SliderAndLinks, LinksAreReportedOnceAndDisabledOnesNever)
{
    dialog.links.SetItemStyle(0, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), FALSE);
    dialog.links.AddItem(L"", true);  // takes no id
    dialog.links.AddItem(L"Network", true);
    dialog.links.AddItem(L"Disks", false);
    dialog.links.AddItem(L"Time", true);
    const auto& items = dialog.links.GetItems();
    // Four were added and three are kept, so Network is 0, Disks 1 and Time 2.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].rect.left, 80);
    EXPECT_EQ(items[1].rect.left, 210);
    // The first two links share the line that the clicks at y 65 fall on; the third starts below
    // it.
    EXPECT_EQ(items[2].rect.top, 89);

    dialog.links.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(90, 65));
    dialog.links.SendMessage(WM_LBUTTONUP, 0, At(90, 65));
    EXPECT_EQ(dialog.links.GetClickedItem(), 0);
    // Reading the clicked item also clears it, so each click is reported once.
    EXPECT_EQ(dialog.links.GetClickedItem(), -1);

    dialog.links.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(220, 65));  // disabled
    EXPECT_EQ(dialog.links.GetClickedItem(), -1);
    // A click outside every link still reaches the parent, with no link to report.
    dialog.heard.clear();
    dialog.links.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    dialog.links.SendMessage(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(dialog.heard, std::vector<UINT>{STN_CLICKED});
    EXPECT_EQ(dialog.links.GetClickedItem(), -1);
}

TEST_F(SliderAndLinks, TheHandShowsOverEnabledLinksOnly)
{
    dialog.links.SetItemStyle(0, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), FALSE);
    dialog.links.AddItem(L"Network", true);
    dialog.links.AddItem(L"Disks", false);
    // System cursors are shared: loading one again gives the same handle, which allows a plain
    // comparison, and they are not destroyed.
    const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    const auto move = [this](int x, int y) {
        // As the pointer moves: the shape is asked for first, then the move arrives.
        dialog.links.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog.links.GetSafeHwnd()),
                                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // WM_SETCURSOR carries no position, so the shape has to be right once this move is
        // handled, not one move later.
        dialog.links.SendMessage(WM_MOUSEMOVE, 0, At(x, y));
    };
    move(90, 65);
    EXPECT_EQ(::GetCursor(), hand);
    move(220, 65);  // disabled
    EXPECT_EQ(::GetCursor(), arrow);
    move(5, 5);
    EXPECT_EQ(::GetCursor(), arrow);
}
