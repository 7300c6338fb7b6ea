#pragma once
// A report list scrolled to its last row as a user scrolls it: the wheel over the rows, the
// paging keys after a click on a row, or the thumb of its scroll bar dragged to the bar's end;
// and the row a user sees lowest in it.

#include "UserInput.h"
#include "ui/commctrl.h"
#include "ui/window_ops.h"

#include <gtest/gtest.h>

#include <string>

namespace pagetest {

enum class ScrollWay { wheel, keys, bar };

inline const char* NameOf(ScrollWay way)
{
    return way == ScrollWay::wheel ? "wheel" : way == ScrollWay::keys ? "keys" : "bar";
}

// The window a press at the list's right edge, half-way down, reaches: its vertical bar when
// the rows do not fit.
inline HWND VerticalBarOf(HWND list)
{
    RECT client{};
    ::GetClientRect(list, &client);
    return uidrive::WindowAt(list, POINT{client.right - 3, client.bottom / 2});
}

// The lowest row whose whole height shows above the list's bottom edge and its bars, where a
// press reaches the list itself; -1 when none does.
inline int LastRowShown(HWND list)
{
    RECT client{};
    ::GetClientRect(list, &client);
    for (int y = client.bottom - 1; y > 0; --y) {
        LVHITTESTINFO hit{{8, y}, 0, -1, 0};
        const int row = static_cast<int>(::SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (row < 0 || uidrive::WindowAt(list, hit.pt) != list)
            continue;
        RECT rect{LVIR_BOUNDS, 0, 0, 0};
        ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        if (uidrive::WindowAt(list, POINT{8, rect.bottom - 1}) == list)
            return row;
    }
    return -1;
}

// Scrolls a list shown from its first row down to its last one, by the way given.
inline void ScrollToLastRow(HWND list, ScrollWay way)
{
    RECT client{};
    ::GetClientRect(list, &client);
    const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int page = static_cast<int>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    const POINT middle{client.right / 3, client.bottom / 2};
    switch (way) {
    case ScrollWay::wheel:
        for (int notch = 0; notch < rows / 3 + 1; ++notch)
            EXPECT_EQ(uidrive::Wheel(list, middle, -1), list);
        break;
    case ScrollWay::keys:
        EXPECT_EQ(uidrive::Click(list, middle), list);
        for (int press = 0; press < rows / page + 1; ++press)
            uidrive::PressKey(uidrive::Key::page_down);
        break;
    case ScrollWay::bar: {
        HWND bar = VerticalBarOf(list);
        ASSERT_NE(bar, list);
        RECT track{};
        ::GetClientRect(bar, &track);
        const int arrow = track.right;  // square arrows at both ends
        EXPECT_EQ(uidrive::Press(bar, POINT{track.right / 2, arrow + 2}), bar);
        uidrive::Move(bar, POINT{track.right / 2, track.bottom / 2});
        uidrive::Move(bar, POINT{track.right / 2, track.bottom - 1});
        uidrive::Release(bar, POINT{track.right / 2, track.bottom - 1});
        break;
    }
    }
}

}  // namespace pagetest
