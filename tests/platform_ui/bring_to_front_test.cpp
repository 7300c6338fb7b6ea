// The program's windows come to the front as a second start asks: the order they lie in among
// themselves stays (a modal popup over the window it blocks), the topmost is active, and a
// minimised window comes back.
#include "platform/windows/event_loop.h"
#include "ui/CDialog.h"
#include "ui/bring_to_front.h"
#include "ui/stacking.h"
#include "ui/top_level.h"
#include "ui/window_ops.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BringToFront, KeepsTheProgramsOrderActivatesTheTopmostAndRestoresAMinimisedWindow)
{
    CDialog main_window(0, nullptr);
    CWnd tool;
    std::vector<HWND> before;
    std::vector<HWND> after;
    HWND active = nullptr;
    bool restored = false;
    HWND popup_window = nullptr;
    platform::PostToUiThread([&] {
        ASSERT_TRUE(tool.CreateEx(0, nullptr, L"tool", WS_POPUP | WS_VISIBLE, 300, 10, 100, 80, nullptr, nullptr));
        CDialog popup(0, &main_window);
        platform::PostToUiThread([&] {
            popup_window = popup.GetSafeHwnd();
            ::ShowWindow(tool.GetSafeHwnd(), SW_MINIMIZE);
            ::SetActiveWindow(tool.GetSafeHwnd());
            before = platform::ui::StackingOrder();
            platform::ui::BringToFront();
            after = platform::ui::StackingOrder();
            active = ::GetActiveWindow();
            restored = !::IsIconic(tool.GetSafeHwnd());
            popup.EndDialog(IDOK);
        });
        popup.DoModal();
        main_window.EndDialog(IDOK);
    });
    main_window.DoModal();
    tool.DestroyWindow();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.back(), popup_window) << "the modal popup stays over the window it blocks";
    EXPECT_EQ(active, popup_window);
    EXPECT_TRUE(restored);
}

}  // namespace
