// The checks every tab-order table makes of a round, on windows whose rounds they must fault: a
// round that runs across two columns by turns.
#include "FocusRound.h"
#include "TabOrder.h"

#include "ui/CDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kByTurnsId = 9221;
constexpr UINT kByColumnsId = 9222;

enum : int {
    kLeftTop = 1601,
    kLeftMiddle = 1602,
    kLeftBottom = 1603,
    kRightTop = 1604,
    kRightBottom = 1605,
};

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

// Two columns: three buttons on the left, two beside them each as tall as two of those, so
// that a right one shares its lines with the left one below the one beside its top.
constexpr DialogItem kLeftTopItem{kLeftTop, WC_BUTTONW, kButton, {10, 10, 110, 30}, false, L"1"};
constexpr DialogItem kLeftMiddleItem{kLeftMiddle, WC_BUTTONW, kButton, {10, 40, 110, 60}, false, L"2"};
constexpr DialogItem kLeftBottomItem{kLeftBottom, WC_BUTTONW, kButton, {10, 70, 110, 90}, false, L"3"};
constexpr DialogItem kRightTopItem{kRightTop, WC_BUTTONW, kButton, {200, 10, 300, 60}, false, L"A"};
constexpr DialogItem kRightBottomItem{kRightBottom, WC_BUTTONW, kButton, {200, 70, 300, 120}, false, L"B"};

// Made, so tabbed, left, right, left, right, left.
const DialogItem kByTurns[] = {kLeftTopItem, kRightTopItem, kLeftMiddleItem, kRightBottomItem, kLeftBottomItem};
// Made, so tabbed, down the left column, then down the right one.
const DialogItem kByColumns[] = {kLeftTopItem, kLeftMiddleItem, kLeftBottomItem, kRightTopItem, kRightBottomItem};
const DialogTemplateRegistration kByTurnsRegistration{{kByTurnsId, WS_POPUP, 0, {320, 130}, L"Turns", kByTurns}};
const DialogTemplateRegistration kByColumnsRegistration{
    {kByColumnsId, WS_POPUP, 0, {320, 130}, L"Columns", kByColumns}};

// The ids that the lines name first: the stops found at fault.
std::vector<int> FaultedIds(const std::vector<std::string>& faults)
{
    std::vector<int> ids;
    for (const std::string& line : faults)
        ids.push_back(line.rfind("id ", 0) == 0 ? std::stoi(line.substr(3)) : 0);
    return ids;
}

TEST(TabOrderChecks, ARoundAcrossTwoColumnsByTurnsGoesAgainstTheReadingOrder)
{
    struct Row {
        const char* window;
        UINT id;
        std::vector<int> faulted;
    };
    const Row rows[] = {
        {"by turns", kByTurnsId, {kLeftMiddle, kLeftBottom}},
        {"by columns", kByColumnsId, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        CDialog window(row.id);
        ASSERT_TRUE(window.Create(row.id));
        window.ShowWindow(SW_SHOW);
        ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), kLeftTop);
        const std::vector<HWND> round = uidrive::TabRound();
        ASSERT_EQ(round.size(), 5u);
        EXPECT_EQ(FaultedIds(pagetest::ReadingOrderFaults(round)), row.faulted);
        window.DestroyWindow();
    }
}

}  // namespace
