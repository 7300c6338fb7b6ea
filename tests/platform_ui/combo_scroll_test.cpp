/*
 * Checks that the drop-down list of a combo box scrolls when it holds more items than it can show.
 * Each test opens the list, scrolls it by wheel or key, then clicks at a height in it and reads
 * the selection, which tells which item was drawn there.
 */
#include "ui/CComboBox.h"
#include "ui/qt_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class ComboScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 10, 10, 300, 300, nullptr, nullptr));
        ASSERT_TRUE(combo_.Create(CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VISIBLE, CRect(10, 10, 160, 160), &host_, 3));
        // Each item's number equals its index, so the last is 29.
        for (int i = 0; i < 30; ++i)
            combo_.AddString((L"item " + std::to_wstring(i)).c_str());
        combo_.SetCurSel(0);
    }

    // The open list window, right under the field.
    HWND OpenList()
    {
        combo_.ShowDropDown(TRUE);
        CRect field;
        combo_.GetWindowRect(&field);
        return WindowFromPoint(POINT{field.left + 5, field.bottom + 5});
    }

    // Picks the item shown at a height of the list.
    int PickAt(HWND list, int y)
    {
        ::SendMessageW(list, WM_MOUSEMOVE, 0, At(5, y));
        ::SendMessageW(list, WM_LBUTTONUP, 0, At(5, y));
        return combo_.GetCurSel();
    }

    CWnd host_;
    CComboBox combo_;
};

TEST_F(ComboScrollTest, WheelScrollsALongListToItsLastItem)
{
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list, combo_.m_hWnd);
    CRect client;
    ::GetClientRect(list, &client);
    // Thirty rows of even 10 pixels would need 300, so a shorter list must scroll. The 20 wheel
    // notches sent next are meant to reach the end.
    ASSERT_LT(client.Height(), 30 * 10);  // not all items fit
    ::SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120 * 20)), 0);
    EXPECT_EQ(PickAt(list, client.bottom - 2), 29);
}

TEST_F(ComboScrollTest, KeysMoveTheListWithTheSelection)
{
    HWND list = OpenList();
    CRect client;
    ::GetClientRect(list, &client);
    combo_.SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(combo_.GetCurSel(), 29);
    // A click two pixels below the top edge picks the first visible item.
    const int first_shown = PickAt(list, 2);
    EXPECT_GT(first_shown, 15);  // the top of the list is out of view now
    // The click picked an item and ended the drop-down, so the list is opened again.
    combo_.ShowDropDown(TRUE);
    combo_.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(PickAt(list, 2), 0);
}

}  // namespace
