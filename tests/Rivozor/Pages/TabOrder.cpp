/*
 * Checks that the Tab key moves through a window as its layout suggests.
 * ExpectClickedRoundFollowsLayout clicks the window's bare surface, collects the round of Tab
 * stops and hands it to three checks: reading order by screen position, inputs that were passed
 * over, and the stop made in each radio group. Each check returns a list that is empty when all is
 * well, so a failed comparison prints the faults themselves.
 */
#include "TabOrder.h"

#include "FocusRound.h"
#include "UserInput.h"
#include "ui/commctrl.h"
#include "ui/radio_group.h"
#include "ui/window_ops.h"
#include "platform/windows/window.h"
#include "platform/windows/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace pagetest {

namespace {

RECT ScreenRect(HWND window)
{
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

std::string Describe(HWND window)
{
    const RECT r = ScreenRect(window);
    std::ostringstream text;
    text << "id " << ::GetDlgCtrlID(window) << " at (" << r.left << "," << r.top << ")-(" << r.right << ","
         << r.bottom << ")";
    return text.str();
}

bool Shown(HWND window)
{
    return ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

// The list is returned by value and the lock ends with this call, so callers can send messages to
// the windows without holding the registry.
std::vector<HWND> Children(HWND parent)
{
    auto& registry = platform::detail::WindowRegistry::Instance();
    auto lock = registry.Lock();
    return registry.ChildrenOf(parent);
}

// Gathers the shown, enabled inputs below a parent. A container marked WS_EX_CONTROLPARENT is
// searched but not counted itself, and a hidden or disabled one is skipped with all it holds. A
// child that answers WM_GETDLGCODE with 0 or plain DLGC_STATIC counts only if its id is in `also`.
void CollectInputs(HWND parent, const std::vector<int>& also, std::vector<HWND>& found)
{
    for (HWND child : Children(parent)) {
        if (!(static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE)) & WS_CHILD) || !Shown(child))
            continue;
        const auto ex_style = static_cast<DWORD>(::GetWindowLongW(child, GWL_EXSTYLE));
        if (ex_style & WS_EX_CONTROLPARENT) {
            CollectInputs(child, also, found);
            continue;
        }
        const auto code = static_cast<UINT>(::SendMessageW(child, WM_GETDLGCODE, 0, 0));
        const bool named = std::find(also.begin(), also.end(), ::GetDlgCtrlID(child)) != also.end();
        if (named || (code != 0 && code != DLGC_STATIC))
            found.push_back(child);
    }
}

}  // namespace

// Turns the round without changing its cyclic order: A, B, C from C gives C, A, B. If `first` is
// not in it, the round comes back as it was.
std::vector<HWND> StartingAt(const std::vector<HWND>& round, HWND first)
{
    std::vector<HWND> turned = round;
    const auto at = std::find(turned.begin(), turned.end(), first);
    if (at != turned.end())
        std::rotate(turned.begin(), at, turned.end());
    return turned;
}

// Focus already on one of the controls counts without a press. The test after the loop covers the
// last press allowed.
HWND TabInto(const std::vector<HWND>& controls, unsigned limit)
{
    const auto reached = [&controls] {
        return std::find(controls.begin(), controls.end(), ::GetFocus()) != controls.end();
    };
    for (unsigned press = 0; press < limit && !reached(); ++press)
        uidrive::PressKey(uidrive::Key::tab);
    return reached() ? ::GetFocus() : nullptr;
}

std::vector<std::string> ReadingOrderFaults(const std::vector<HWND>& stops)
{
    std::vector<std::string> faults;
    for (size_t i = 1; i < stops.size(); ++i) {
        const RECT a = ScreenRect(stops[i - 1]);
        const RECT b = ScreenRect(stops[i]);
        // Two stops share a line when their vertical spans overlap; the next must then lie to the
        // right, otherwise below or to the right, with one pixel of overlap allowed. After
        // (10,10)-(110,30), a stop at (120,5)-(200,25) is on the same line and passes since 120 >=
        // 109, while one at (10,2)-(50,9) is neither below nor to the right and is a fault.
        const bool same_line = b.top < a.bottom && a.top < b.bottom;
        const bool good = same_line ? b.left >= a.right - 1 : b.top >= a.bottom - 1 || b.left >= a.right - 1;
        if (!good)
            faults.push_back(Describe(stops[i]) + " after " + Describe(stops[i - 1]));
    }
    return faults;
}

std::vector<int> MissedControls(HWND page, const std::vector<HWND>& stops, const std::vector<int>& also)
{
    std::vector<HWND> inputs;
    CollectInputs(page, also, inputs);
    const auto met = [&stops](HWND control) {
        return std::find(stops.begin(), stops.end(), control) != stops.end();
    };
    std::vector<int> missed;
    for (HWND input : inputs) {
        if (met(input))
            continue;
        // Tab stops at one button of a radio group, so a stop on another member covers this one
        // too.
        if (platform::ui::IsRadioButton(input)) {
            const std::vector<HWND> group = platform::ui::RadioGroupOf(input);
            if (std::any_of(group.begin(), group.end(), met))
                continue;
        }
        missed.push_back(::GetDlgCtrlID(input));
    }
    return missed;
}

// Expects one stop per group, on its first shown button that is checked, or on its first shown
// button when none is. Groups are compared as whole lists, which relies on RadioGroupOf giving the
// same list for each member.
std::vector<std::string> RadioGroupFaults(const std::vector<HWND>& stops)
{
    std::vector<std::string> faults;
    std::vector<std::vector<HWND>> met;
    for (HWND stop : stops) {
        if (!platform::ui::IsRadioButton(stop))
            continue;
        const std::vector<HWND> group = platform::ui::RadioGroupOf(stop);
        if (std::find(met.begin(), met.end(), group) != met.end()) {
            faults.push_back(Describe(stop) + ": its group was stopped on before");
            continue;
        }
        met.push_back(group);
        HWND chosen = nullptr;
        for (HWND button : group) {
            if (!Shown(button))
                continue;
            if (::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                chosen = button;
                break;
            }
            if (chosen == nullptr)
                chosen = button;
        }
        if (stop != chosen)
            faults.push_back(Describe(stop) + " instead of its group's choice, " +
                             (chosen != nullptr ? Describe(chosen) : std::string("none")));
    }
    return faults;
}

// A capital is typed with Shift; were Shift still held afterwards, Tab would go backwards instead
// of on to `next`. "A" puts the Tab right after the capital, "Lobby" puts small letters between.
void ExpectTabGoesOnAfterACapital(HWND field, HWND next)
{
    for (const wchar_t* word : {L"A", L"Lobby"}) {
        SCOPED_TRACE(testing::Message() << Describe(field) << " after " << testing::PrintToString(std::wstring(word)));
        ASSERT_EQ(uidrive::Click(field), field);
        uidrive::TypeKeys(word);
        uidrive::PressKey(uidrive::Key::tab);
        EXPECT_EQ(Describe(::GetFocus()), Describe(next));
        uidrive::PressKey(uidrive::Key::tab, uidrive::kShift);
        EXPECT_EQ(Describe(::GetFocus()), Describe(field));
    }
}

void ExpectClickedRoundFollowsLayout(HWND window, int first, const std::vector<int>& also)
{
    // The point (2,2) must be the window's own surface: a control there would take the click and
    // fail the test.
    ASSERT_EQ(uidrive::Click(window, POINT{2, 2}), window);
    uidrive::PressKey(uidrive::Key::tab);
    std::vector<HWND> round = uidrive::TabRound();
    if (first != 0)
        round = StartingAt(round, ::GetDlgItem(window, first));
    // An empty round would pass the order and radio checks without testing anything.
    ASSERT_FALSE(round.empty());
    EXPECT_EQ(ReadingOrderFaults(round), std::vector<std::string>{});
    EXPECT_EQ(MissedControls(window, round, also), std::vector<int>{});
    EXPECT_EQ(RadioGroupFaults(round), std::vector<std::string>{});
}

}  // namespace pagetest
