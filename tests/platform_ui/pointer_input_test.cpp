// Presses and keys given as a user gives them: they reach the window the user sees at the
// place, nothing else, and hold the modifier keys that came with them.
#include "UserInput.h"

#include "platform/windows/event_loop.h"
#include "ui/CEdit.h"
#include "ui/CWnd.h"
#include "ui/commctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the input messages that reach it.
class Recorder : public CWnd {
public:
    std::vector<UINT> messages;
    // This and the two flags below describe the latest message put in the list by the first switch
    // of WindowProc. Key releases and mouse moves leave them alone.
    WPARAM last_wparam = 0;
    bool shift_down = false;
    bool control_down = false;
    // The keys that came down and up, each with whether Shift was held.
    struct Key {
        UINT message;
        WPARAM key;
        bool shift;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;

protected:
    // Two switches sort the input. A key press goes into both lists, a key release into keys
    // alone, and a move into messages only while the left button is down. Everything is then
    // passed on to CWnd, so recording does not replace the normal handling.
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MOUSEWHEEL:
        case WM_KEYDOWN:
            messages.push_back(message);
            last_wparam = wparam;
            // GetKeyState sets the high bit of its short result while a key is down, which makes
            // it negative. It is read while the message is being handled, so it tells the state
            // that came with that message.
            shift_down = GetKeyState(VK_SHIFT) < 0;
            control_down = GetKeyState(VK_CONTROL) < 0;
            break;
        default: break;
        }
        switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP: keys.push_back({message, wparam, GetKeyState(VK_SHIFT) < 0}); break;
        case WM_MOUSEMOVE:
            // Moves with no button held are left out, so that the tests can compare exact
            // sequences of presses and releases.
            if (wparam & MK_LBUTTON)
                messages.push_back(message);
            break;
        default: break;
        }
        if (message == WM_LBUTTONDOWN && capture_on_press)
            SetCapture();
        // Only the holder gives the capture up, so a release that arrives here cannot end another
        // window's capture.
        if (message == WM_LBUTTONUP && GetCapture() == this)
            ::ReleaseCapture();
        return CWnd::WindowProc(message, wparam, lparam);
    }

public:
    // Notes the offer, then claims the message only if it is of the kind in takes. The default 0
    // matches none of the mouse or key messages, so a plain Recorder lets them all through.
    BOOL PreTranslateMessage(MSG* message) override
    {
        if (offered != nullptr && message->message != WM_MOUSEMOVE)
            offered->push_back({this, message->hwnd, message->message});
        return message->message == takes;
    }

    // One question put to one window. The window asked and the window addressed differ when a
    // parent is offered a message meant for its child.
    struct Offer {
        CWnd* to;
        HWND addressed;
        UINT message;
        bool operator==(const Offer&) const = default;
    };
    bool capture_on_press = false;
    // Several recorders can point at the same list, which then shows the order in which the
    // windows were asked. Null turns the noting off.
    std::vector<Offer>* offered = nullptr;
    UINT takes = 0;
};

class PointerInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        // The panel is 100 wide and the inner window starts at 60 within it, so only x 0 to 39 of
        // the inner window shows.
        ASSERT_TRUE(panel.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &top, 1));
        // Reaches past the panel's right edge: its right half cannot be seen.
        ASSERT_TRUE(inner.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(60, 10, 160, 50), &panel, 2));
        ASSERT_TRUE(covered.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(150, 10, 250, 60), &top, 3));
        // Lies over the left 50 of the covered window's 100 columns, so x 50 to 99 of that window
        // stay in sight.
        ASSERT_TRUE(cover.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(150, 10, 200, 60), &top, 4));
        // A null insert-after handle is HWND_TOP, and SWP_NOZORDER is not given, so this call
        // changes nothing but the stacking: the cover goes above its siblings.
        cover.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ASSERT_TRUE(disabled.Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(10, 130, 60, 180), &top, 5));
        // Lets events left from creating the windows be handled before a test sends input. The
        // condition is never true, so it is not what ends the wait.
        platform::ProcessEventsUntil([] { return false; }, 0);
    }
    // Members are destroyed in reverse order, so the children go before their parent as long as
    // the top window stays first here.
    Recorder top, panel, inner, covered, cover, disabled;
};

TEST_F(PointerInput, APressReachesOnlyTheWindowSeenAtItsPlace)
{
    // Points count from the corner of the window aimed at. For example, x 70 in the inner window
    // is 10 + 60 + 70 = 140 in the top one: past the panel's edge at 110 and short of the covered
    // window at 150, so the top window is hit.
    struct Case {
        const char* what;
        CWnd* aimed_at;
        POINT point;
        CWnd* reached;  // nullptr: nothing takes it
    } const cases[] = {
        {"inside the panel's visible area", &inner, {10, 10}, &inner},
        {"cut off by its parent: the top-level window is there", &inner, {70, 10}, &top},
        {"under a sibling on top", &covered, {10, 10}, &cover},
        {"beside the sibling on top", &covered, {80, 10}, &covered},
        {"disabled", &disabled, {10, 10}, nullptr},
    };
    for (const Case& c : cases) {
        for (Recorder* r : {&top, &panel, &inner, &covered, &cover, &disabled})
            r->messages.clear();
        const HWND hit = uidrive::Click(c.aimed_at->GetSafeHwnd(), c.point);
        EXPECT_EQ(hit, c.reached != nullptr ? c.reached->GetSafeHwnd() : nullptr) << c.what;
        EXPECT_EQ(uidrive::WindowAt(c.aimed_at->GetSafeHwnd(), c.point), hit) << c.what;
        for (Recorder* r : {&top, &panel, &inner, &covered, &cover, &disabled}) {
            // Every recorder is checked, not just the one reached. For the disabled window all the
            // lists must be empty, which also shows that the press does not fall through to the
            // top window behind it.
            const std::vector<UINT> expected = r == c.reached ? std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}
                                                              : std::vector<UINT>{};
            EXPECT_EQ(r->messages, expected) << c.what;
        }
    }
}

TEST_F(PointerInput, DoubleClicksDragsAndTheWheelArriveAsTheyWouldFromAMouse)
{
    uidrive::DoubleClick(covered.GetSafeHwnd(), POINT{80, 10});
    // The second press arrives as WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN, and each
    // press has its own release.
    EXPECT_EQ(covered.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

    // Two clicks in a row are not a double click.
    covered.messages.clear();
    uidrive::Click(covered.GetSafeHwnd(), POINT{80, 10});
    uidrive::Click(covered.GetSafeHwnd(), POINT{80, 10});
    EXPECT_EQ(covered.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));

    // A drag that leaves the window still reaches it while it holds the capture.
    inner.capture_on_press = true;
    EXPECT_EQ(uidrive::Press(inner.GetSafeHwnd(), POINT{5, 5}, uidrive::Button::left, uidrive::kControl), inner.GetSafeHwnd());
    EXPECT_TRUE(inner.last_wparam & MK_CONTROL);
    // The point is aimed at the top window, far outside the inner one. The inner window is still
    // returned because it took the capture while handling the press.
    EXPECT_EQ(uidrive::Move(top.GetSafeHwnd(), POINT{280, 190}), inner.GetSafeHwnd());
    EXPECT_EQ(uidrive::Release(top.GetSafeHwnd(), POINT{280, 190}), inner.GetSafeHwnd());
    EXPECT_EQ(inner.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_EQ(top.messages, std::vector<UINT>{});

    EXPECT_EQ(uidrive::Wheel(covered.GetSafeHwnd(), POINT{80, 10}, -2, uidrive::kShift), covered.GetSafeHwnd());
    EXPECT_EQ(covered.messages.back(), static_cast<UINT>(WM_MOUSEWHEEL));
    // One notch is WHEEL_DELTA, 120, so -2 notches make -240. HIWORD yields the unsigned 65296,
    // and the cast to short brings the sign back.
    EXPECT_EQ(static_cast<short>(HIWORD(covered.last_wparam)), -240);
    EXPECT_TRUE(LOWORD(covered.last_wparam) & MK_SHIFT);
}

TEST_F(PointerInput, KeysGoToTheWindowWithTheFocus)
{
    covered.SetFocus();
    const struct {
        uidrive::Key key;
        UINT virtual_key;
    } keys[] = {
        {uidrive::Key::page_up, VK_PRIOR}, {uidrive::Key::page_down, VK_NEXT}, {uidrive::Key::home, VK_HOME},
        {uidrive::Key::end, VK_END},       {uidrive::Key::left, VK_LEFT},      {uidrive::Key::right, VK_RIGHT},
        {uidrive::Key::up, VK_UP},         {uidrive::Key::down, VK_DOWN},      {uidrive::Key::tab, VK_TAB},
        {uidrive::Key::enter, VK_RETURN},  {uidrive::Key::escape, VK_ESCAPE},  {uidrive::Key::space, VK_SPACE},
        {uidrive::Key::del, VK_DELETE},
    };
    for (const auto& k : keys) {
        covered.messages.clear();
        // PressKey is given no window: the key goes to whichever has the focus, and that window is
        // returned.
        EXPECT_EQ(uidrive::PressKey(k.key, uidrive::kShift), covered.GetSafeHwnd());
        ASSERT_FALSE(covered.messages.empty());
        EXPECT_EQ(covered.last_wparam, k.virtual_key);
        EXPECT_TRUE(covered.shift_down) << k.virtual_key;
    }
}

TEST_F(PointerInput, EveryWindowFromTheTargetUpToTheTopMaySeeAPointerMessageFirst)
{
    std::vector<Recorder::Offer> offered;
    for (Recorder* r : {&top, &panel, &inner, &covered})
        r->offered = &offered;
    const HWND target = inner.GetSafeHwnd();
    uidrive::Click(target, POINT{10, 10});
    uidrive::Wheel(target, POINT{10, 10}, 1);
    using Offer = Recorder::Offer;
    // Each message climbs from the target through its parents before the next one starts. The
    // covered window shares the list but is no ancestor of the target, so it must not appear.
    const std::vector<Offer> expected{
        {&inner, target, WM_LBUTTONDOWN}, {&panel, target, WM_LBUTTONDOWN}, {&top, target, WM_LBUTTONDOWN},
        {&inner, target, WM_LBUTTONUP},   {&panel, target, WM_LBUTTONUP},   {&top, target, WM_LBUTTONUP},
        {&inner, target, WM_MOUSEWHEEL},  {&panel, target, WM_MOUSEWHEEL},  {&top, target, WM_MOUSEWHEEL},
    };
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(inner.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL}));

    // A parent that takes the press: the target never sees it, and no one above the parent is asked.
    offered.clear();
    inner.messages.clear();
    // Only the press is claimed. The release is a different message, so it still climbs to the top
    // window and then reaches the target, which ends up with a WM_LBUTTONUP alone.
    panel.takes = WM_LBUTTONDOWN;
    uidrive::Click(target, POINT{10, 10});
    EXPECT_EQ(offered, (std::vector<Offer>{{&inner, target, WM_LBUTTONDOWN}, {&panel, target, WM_LBUTTONDOWN},
                                           {&inner, target, WM_LBUTTONUP}, {&panel, target, WM_LBUTTONUP},
                                           {&top, target, WM_LBUTTONUP}}));
    EXPECT_EQ(inner.messages, std::vector<UINT>{WM_LBUTTONUP});
}

// Shift is held from its own press to its own release, as the keyboard tells of each (the window
// system sends a key's press with the modifiers held before it): the capital between them comes
// with Shift held, and what comes after with nothing held.
TEST_F(PointerInput, AModifierIsHeldFromItsOwnPressToItsOwnRelease)
{
    ASSERT_EQ(uidrive::Click(covered.GetSafeHwnd(), POINT{80, 10}), covered.GetSafeHwnd());
    // TypeKeys names no window either, so the focus has to be here before typing.
    ASSERT_EQ(::GetFocus(), covered.GetSafeHwnd());
    uidrive::TypeKeys(L"Ab");
    using Key = Recorder::Key;
    // Letters come as virtual keys, so 'A' and 'B' look alike in case, and the Shift flag alone
    // tells the capital from the small letter. The release of Shift already reads as not held.
    EXPECT_EQ(covered.keys, (std::vector<Key>{{WM_KEYDOWN, VK_SHIFT, true},
                                             {WM_KEYDOWN, 'A', true},
                                             {WM_KEYUP, 'A', true},
                                             {WM_KEYUP, VK_SHIFT, false},
                                             {WM_KEYDOWN, 'B', false},
                                             {WM_KEYUP, 'B', false}}));
}

// After a capital typed into an edit, a press holds the keys that come with it and no others.
TEST_F(PointerInput, APressAfterACapitalInAnEditHoldsTheKeysThatComeWithIt)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(70, 130, 200, 150), &top, 6));
    struct Case {
        uidrive::Modifiers modifiers;
        bool shift;
        bool control;
    } const cases[] = {
        {uidrive::kNoModifier, false, false},
        {uidrive::kShift, true, false},
        {uidrive::kControl, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        ASSERT_EQ(uidrive::Click(edit.GetSafeHwnd()), edit.GetSafeHwnd());
        uidrive::TypeKeys(L"A");
        ASSERT_EQ(edit.GetWindowText(), L"A");
        // Emptied so that the next round finds exactly "A" again and not "AA".
        edit.SetWindowText(L"");
        covered.messages.clear();
        ASSERT_EQ(uidrive::Click(covered.GetSafeHwnd(), POINT{80, 10}, c.modifiers), covered.GetSafeHwnd());
        EXPECT_EQ(covered.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
        // The modifiers are checked from two sources that must agree: the key state and the MK_
        // bits of the message. Both were last written by the button's release, the later of the
        // two messages.
        EXPECT_EQ(covered.shift_down, c.shift);
        EXPECT_EQ(covered.control_down, c.control);
        EXPECT_EQ((covered.last_wparam & MK_SHIFT) != 0, c.shift);
        EXPECT_EQ((covered.last_wparam & MK_CONTROL) != 0, c.control);
    }
}

}  // namespace
