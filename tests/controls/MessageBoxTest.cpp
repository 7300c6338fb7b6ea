/*
 * Runs message boxes in their real modal loops and checks their results, layout and nesting.
 * Showing a box blocks until it is closed, so each test first queues a step with WhileModal and
 * then shows the box; the step runs inside the loop, looks at the box and closes it. The step has
 * to be queued first and has to end the box, or the call would not return.
 */
#include "CDlgMessageBox.h"
#include "ControlHosts.h"

#include "CDialogPopup.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `step` from inside the innermost modal loop, once it is running.
void WhileModal(std::function<void(CDialogPopup&)> step)
{
    // A timer with no delay does not run the step here but leaves it for the next loop that serves
    // timers, which is the box's own. The last entry of the modal list is the innermost box.
    platform::ScheduleTimerAfter(0, [step = std::move(step)] {
        ASSERT_GT(CDialogPopup::GetModalCount(), 0u);
        step(*CDialogPopup::GetModalAt(static_cast<std::uint32_t>(CDialogPopup::GetModalCount() - 1)));
    });
}

RECT ChildRect(CDialogPopup& box, int id)
{
    return box.GetChildRect(box.GetDlgItem(id));
}

class MessageBoxes : public testing::Test {
protected:
    void SetUp() override { InstallControlHosts(); }
    void TearDown() override { RemoveControlHosts(); }
};

} // namespace

TEST_F(MessageBoxes, EndCodes)
{
    struct Case {
        std::function<void(CDialogPopup&)> action;
        int result;
    };
    const Case cases[] = {
        {[](CDialogPopup& box) { box.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, IDOK},
        {[](CDialogPopup& box) { box.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }, IDCANCEL},
        {[](CDialogPopup& box) {
             // The close button has an id of its own, yet the box must report IDCANCEL.
             box.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMessageBox::kClose, BN_CLICKED),
                             reinterpret_cast<LPARAM>(box.GetDlgItem(CDlgMessageBox::kClose)->GetSafeHwnd()));
         },
         IDCANCEL},
        {[](CDialogPopup& box) { box.SendMessage(WM_CLOSE); }, IDCANCEL},
        {[](CDialogPopup& box) {
             // The key is addressed to the OK button, as it is when a child has the focus, so the
             // box has to catch it in PreTranslateMessage before the button gets it.
             MSG escape{};
             escape.hwnd = box.GetDlgItem(IDOK)->GetSafeHwnd();
             escape.message = WM_KEYDOWN;
             escape.wParam = VK_ESCAPE;
             EXPECT_TRUE(box.PreTranslateMessage(&escape));
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        WhileModal(c.action);
        EXPECT_EQ(ShowMessageBox(nullptr, L"Delete?", L"Confirm", 1), c.result);
    }
    EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);
}

TEST_F(MessageBoxes, OneButtonSitsBetweenWhereTheTwoWere)
{
    WhileModal([](CDialogPopup& box) {
        EXPECT_FALSE(box.GetDlgItem(IDCANCEL)->IsWindowVisible());
        // 80 pixels wide and centred on 180, the middle of the 360-pixel client area.
        const RECT ok = ChildRect(box, IDOK);
        EXPECT_EQ(ok.left, 140);
        EXPECT_EQ(ok.right, 220);
        EXPECT_EQ(box.GetTitle(), L"Rivozor");
        box.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // The owner is a number that does not come from a created window, and the box must still open.
    // IDCANCEL ends it even though that button is hidden.
    EXPECT_EQ(ShowTextMessage(reinterpret_cast<HWND>(0x1234), L"Saved.", 0), IDCANCEL);
}

TEST_F(MessageBoxes, ShortTextKeepsTheSizeLongTextWidens)
{
    WhileModal([](CDialogPopup& box) {
        const RECT client = box.GetClientArea();
        EXPECT_EQ(client.right, 360);
        const RECT text = ChildRect(box, CDlgMessageBox::kTextArea);
        EXPECT_GT(text.top, 42);  // centred in the area
        // The text area runs from 42 to 114; the space left above the text equals the space below.
        EXPECT_EQ(text.top - 42, 114 - text.bottom);
        box.EndDialog(IDOK);
    });
    ShowMessageBox(nullptr, L"Saved.", L"Title", 1);

    std::wstring words;
    for (int i = 0; i < 40; ++i)
        words += L"configuration ";
    WhileModal([](CDialogPopup& box) {
        const RECT client = box.GetClientArea();
        EXPECT_GT(client.right, 360);
        const RECT close = ChildRect(box, CDlgMessageBox::kClose);
        // The close button keeps its distance from the right edge: 360 - 332 = 28 pixels, however
        // wide the box grows.
        EXPECT_EQ(client.right - close.left, 360 - 332);
        const RECT ok = ChildRect(box, IDOK);
        const RECT cancel = ChildRect(box, IDCANCEL);
        // The two buttons move as a pair, so the middle between them stays on the middle of the
        // widened client area.
        EXPECT_EQ((ok.left + cancel.right) / 2, client.right / 2);
        box.EndDialog(IDOK);
    });
    ShowMessageBox(nullptr, words, L"Title", 1);
}

TEST_F(MessageBoxes, NestedModalLoopsDeliverInsideTheInnerOne)
{
    int inner_result = 0;
    // This step runs in the outer box's loop and opens a second box from there. The inner step is
    // queued just before, so it is the inner loop that delivers it.
    WhileModal([&inner_result](CDialogPopup& outer) {
        EXPECT_EQ(CDialogPopup::GetModalCount(), 1u);
        WhileModal([&outer](CDialogPopup& inner) {
            EXPECT_EQ(CDialogPopup::GetModalCount(), 2u);
            EXPECT_EQ(CDialogPopup::GetModalAt(0), &outer);
            EXPECT_EQ(CDialogPopup::GetModalAt(1), &inner);
            inner.EndDialog(IDOK);
        });
        // Returns only when the inner box has ended, so the count is back to 1 while the outer box
        // is still open.
        inner_result = ShowMessageBox(outer.GetSafeHwnd(), L"inner", L"Inner", 1);
        EXPECT_EQ(CDialogPopup::GetModalCount(), 1u);
        outer.EndDialog(IDCANCEL);
    });
    // The two boxes end with different codes, so a result delivered to the wrong loop would show.
    EXPECT_EQ(ShowMessageBox(nullptr, L"outer", L"Outer", 1), IDCANCEL);
    EXPECT_EQ(inner_result, IDOK);
    EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);
}
