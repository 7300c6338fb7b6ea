// The checks every tab-order table makes of a round, on windows whose rounds they must fault: a
// round that runs across two columns by turns, and rounds that stop on a group of radio buttons
// more than once or off its choice.
#include "FocusRound.h"
#include "TabOrder.h"

#include "ui/CDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kByTurnsId = 9221;
constexpr UINT kByColumnsId = 9222;
constexpr UINT kRadiosId = 9223;

enum : int {
    kLeftTop = 1601,
    kLeftMiddle = 1602,
    kLeftBottom = 1603,
    kRightTop = 1604,
    kRightBottom = 1605,
    kSlow = 1611,
    kMedium = 1612,
    kFast = 1613,
    kOk = 1614,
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

const DialogItem kRadios[] = {
    {kSlow, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {10, 10, 90, 30}, false, L"Slow"},
    {kMedium, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {100, 10, 180, 30}, false, L"Medium"},
    {kFast, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {190, 10, 270, 30}, false, L"Fast"},
    {kOk, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, {10, 40, 90, 64}, false, L"OK"},
};
const DialogTemplateRegistration kRadiosRegistration{{kRadiosId, WS_POPUP, 0, {280, 80}, L"Radios", kRadios}};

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

TEST(TabOrderChecks, ARadioGroupIsOneStopOnItsChoice)
{
    struct BeginWithMedium : CDialog {
        BeginWithMedium() : CDialog(kRadiosId) {}
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            ::SendMessageW(::GetDlgItem(m_hWnd, kMedium), BM_SETCHECK, BST_CHECKED, 0);
            return TRUE;
        }
    } window;
    ASSERT_TRUE(window.Create(kRadiosId));
    window.ShowWindow(SW_SHOW);
    const auto item = [&window](int id) { return ::GetDlgItem(window.GetSafeHwnd(), id); };
    struct Row {
        const char* round;
        std::vector<HWND> stops;
        std::vector<int> faulted;
    };
    const Row rows[] = {
        {"on the choice", {item(kMedium), item(kOk)}, {}},
        {"off the choice", {item(kSlow), item(kOk)}, {kSlow}},
        {"twice", {item(kMedium), item(kFast), item(kOk)}, {kFast}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.round);
        EXPECT_EQ(FaultedIds(pagetest::RadioGroupFaults(row.stops)), row.faulted);
    }
    // The round Tab takes: the group once, on its choice, which reaches its other buttons too.
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), kMedium);
    const std::vector<HWND> round = uidrive::TabRound();
    EXPECT_EQ(round, (std::vector<HWND>{item(kMedium), item(kOk)}));
    EXPECT_EQ(pagetest::RadioGroupFaults(round), std::vector<std::string>{});
    EXPECT_EQ(pagetest::MissedControls(window.GetSafeHwnd(), round), std::vector<int>{});
    EXPECT_EQ(pagetest::MissedControls(window.GetSafeHwnd(), {item(kOk)}), (std::vector<int>{kSlow, kMedium, kFast}));
    window.DestroyWindow();
}

}  // namespace
