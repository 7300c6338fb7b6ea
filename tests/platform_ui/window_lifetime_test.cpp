// Windows that go away while their own code, a nested modal loop or a pending message still
// refers to them. Run under the address sanitizer, a use after free fails these tests.

#include "ui/CComboBox.h"
#include "ui/CDialog.h"
#include "ui/CEdit.h"
#include "ui/window_ops.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr UINT kDialogId = 9101;
constexpr UINT kPosted = WM_USER + 11;
constexpr UINT_PTR kSafetyTimer = 77;
// Differs from the -1 of a destroyed dialog and from the results the tests pass to EndDialog, so a
// loop ended by the safety timer cannot match an expected value.
constexpr INT_PTR kHung = -2;

// Registered during static initialisation, so the template is there before a test constructs a
// HookDialog with this id.
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {160, 100}, L"Lifetime", {}}};

// A dialog that runs a callback for a posted message and for its timers.
class HookDialog : public CDialog {
public:
    explicit HookDialog(CWnd* parent) : CDialog(kDialogId, parent) {}

    // Each hook may be left empty, in which case its message does nothing. The dialog is passed
    // in, so a lambda can act on it without capturing it.
    std::function<void(HookDialog&)> on_init;
    std::function<void(HookDialog&)> on_posted;
    std::function<void(HookDialog&, UINT_PTR)> on_timer;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (on_init)
            on_init(*this);
        return TRUE;
    }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM)
    {
        if (on_posted)
            on_posted(*this);
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR id)
    {
        if (on_timer)
            on_timer(*this, id);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HookDialog, CDialog)
    ON_MESSAGE(kPosted, &HookDialog::OnPosted)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The top-level owner; its timer ends a modal loop that would otherwise never end, so a fault
// shows as a wrong result instead of a hung test.
class Owner : public CWnd {
public:
    // Not owned. RunGuarded sets it for the length of one modal run and clears it after, so the
    // timer never ends a dialog from an earlier run.
    CDialog* guarded = nullptr;
    std::function<void(UINT)> on_command;

protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        if (id == kSafetyTimer && guarded != nullptr)
            guarded->EndDialog(static_cast<int>(kHung));
    }
    BOOL OnCommand(WPARAM wparam, LPARAM lparam) override
    {
        if (on_command)
            on_command(HIWORD(wparam));
        // The callback may already have destroyed the control that sent the command, so the base
        // class can be handed the handle of a window that is gone.
        return CWnd::OnCommand(wparam, lparam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class WindowLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    }

    // Runs the dialog with a three-second limit. The timer belongs to the owner, so it still fires
    // when the dialog's own window is gone but its loop runs on. The result is then kHung, which
    // fails the comparison in the test.
    INT_PTR RunGuarded(HookDialog& dialog)
    {
        owner_.guarded = &dialog;
        owner_.SetTimer(kSafetyTimer, 3000, nullptr);
        const INT_PTR result = dialog.DoModal();
        // The owner may have been destroyed inside the loop, and then there is no window left to
        // kill a timer on.
        if (owner_.m_hWnd != nullptr)
            owner_.KillTimer(kSafetyTimer);
        owner_.guarded = nullptr;
        return result;
    }

    Owner owner_;
};

TEST_F(WindowLifetimeTest, ModalDialogDestroyedInItsOwnHandlerEndsItsLoop)
{
    HookDialog dialog(&owner_);
    // Posting puts the destruction off until the modal loop is running, since OnInitDialog is
    // called before the loop takes messages.
    dialog.on_init = [](HookDialog& d) { d.PostMessage(kPosted); };
    dialog.on_posted = [](HookDialog& d) { d.DestroyWindow(); };
    EXPECT_EQ(RunGuarded(dialog), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // A modal dialog disables its owner, which has to be usable again even when the dialog ends
    // without EndDialog.
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(WindowLifetimeTest, OwnerDestroyedDuringTheModalLoopTakesTheDialogAndItsLoop)
{
    HookDialog dialog(&owner_);
    dialog.on_init = [](HookDialog& d) { d.PostMessage(kPosted); };
    dialog.on_posted = [this](HookDialog& d) {
        // The result is set before the owner goes, and DoModal must still return this 5 and not
        // the -1 of a plain destruction.
        d.EndDialog(5);
        owner_.DestroyWindow();
    };
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(owner_.m_hWnd, nullptr);

    // Destroyed without EndDialog: the loop still ends.
    ASSERT_TRUE(owner_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    HookDialog second(&owner_);
    second.on_init = [](HookDialog& d) { d.SetTimer(1, 10, nullptr); };
    // Destroying the owner takes the dialog it owns with it, while the dialog's own timer handler
    // is still on the stack.
    second.on_timer = [this](HookDialog&, UINT_PTR) { owner_.DestroyWindow(); };
    EXPECT_EQ(second.DoModal(), -1);
    EXPECT_EQ(second.m_hWnd, nullptr);
}

TEST_F(WindowLifetimeTest, OuterDialogEndedFromATimerInsideTheInnerLoopEndsAfterIt)
{
    HookDialog outer(&owner_);
    INT_PTR inner_result = 0;
    bool outer_alive_after_inner = false;
    outer.on_init = [](HookDialog& d) { d.PostMessage(kPosted); };
    outer.on_posted = [&](HookDialog& d) {
        // The outer timer is due after 10 ms and the inner one after 60 ms, so the outer dialog is
        // told to end while the inner loop is still running. Its window must stay until the inner
        // DoModal has returned 7, and only then does the outer loop return 9.
        d.SetTimer(1, 10, nullptr);
        HookDialog inner(&d);
        inner.on_init = [](HookDialog& i) { i.SetTimer(2, 60, nullptr); };
        inner.on_timer = [](HookDialog& i, UINT_PTR) { i.EndDialog(7); };
        inner_result = inner.DoModal();
        outer_alive_after_inner = d.m_hWnd != nullptr;
    };
    outer.on_timer = [](HookDialog& d, UINT_PTR id) {
        // Stops the repeating timer, so that EndDialog is called once.
        d.KillTimer(id);
        d.EndDialog(9);
    };
    EXPECT_EQ(RunGuarded(outer), 9);
    EXPECT_EQ(inner_result, 7);
    EXPECT_TRUE(outer_alive_after_inner);
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(WindowLifetimeTest, OuterDialogDestroyedFromATimerInsideTheInnerLoopEndsBothLoops)
{
    HookDialog outer(&owner_);
    INT_PTR inner_result = 0;
    outer.on_init = [](HookDialog& d) { d.PostMessage(kPosted); };
    outer.on_posted = [&](HookDialog& d) {
        d.SetTimer(1, 10, nullptr);
        HookDialog inner(&d);
        // The inner dialog has no hook that ends it. It returns because the outer window, its
        // owner, is destroyed from the timer, and both loops then report -1.
        inner_result = inner.DoModal();
    };
    outer.on_timer = [](HookDialog& d, UINT_PTR) { d.DestroyWindow(); };
    EXPECT_EQ(RunGuarded(outer), -1);
    EXPECT_EQ(inner_result, -1);
    EXPECT_EQ(outer.m_hWnd, nullptr);
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(WindowLifetimeTest, DoModalAgainOnARunningDialogLeavesTheRunningOneAlone)
{
    HookDialog dialog(&owner_);
    INT_PTR again = 0;
    bool still_open = false;
    dialog.on_init = [](HookDialog& d) { d.PostMessage(kPosted); };
    dialog.on_posted = [&](HookDialog& d) {
        again = d.DoModal();
        // The owner still being disabled shows that the refused second call did not undo the modal
        // state of the first.
        still_open = d.m_hWnd != nullptr && !owner_.IsWindowEnabled();
        d.EndDialog(3);
    };
    EXPECT_EQ(RunGuarded(dialog), 3);
    EXPECT_EQ(again, -1);
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(WindowLifetimeTest, MessagesAndTimersForADestroyedWindowAreDropped)
{
    int deliveries = 0;
    HookDialog gone(&owner_);
    gone.on_posted = [&](HookDialog&) { ++deliveries; };
    gone.on_timer = [&](HookDialog&, UINT_PTR) { ++deliveries; };
    ASSERT_TRUE(gone.Create(kDialogId, &owner_));
    // The message and the timer are both pending when the window goes, and the post after that
    // names a dead handle. None of the three may reach the object, which is still alive and would
    // count them.
    gone.PostMessage(kPosted);
    gone.SetTimer(3, 1, nullptr);
    HWND handle = gone.m_hWnd;
    gone.DestroyWindow();
    ::PostMessageW(handle, kPosted, 0, 0);

    // A second dialog keeps a loop running for 50 ms, long enough for the 1 ms timer to have fired
    // if it had survived.
    HookDialog pump(&owner_);
    pump.on_init = [](HookDialog& d) { d.SetTimer(4, 50, nullptr); };
    pump.on_timer = [](HookDialog& d, UINT_PTR) { d.EndDialog(1); };
    EXPECT_EQ(RunGuarded(pump), 1);
    EXPECT_EQ(deliveries, 0);
}

TEST_F(WindowLifetimeTest, ComboDestroyedByTheSelectionPickedFromItsList)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 120, 200), &owner_, 90));
    for (const wchar_t* text : {L"one", L"two", L"three"})
        combo.AddString(text);
    combo.SetCurSel(0);
    owner_.on_command = [&](UINT code) {
        if (code == CBN_SELCHANGE)
            combo.DestroyWindow();
    };
    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    CRect field;
    combo.GetWindowRect(&field);
    // The dropped list is a window of its own just below the field, so it is found by a point five
    // pixels under the combo's lower edge.
    HWND list = ::WindowFromPoint(POINT{field.left + 5, field.bottom + 5});
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list, combo.m_hWnd);
    // One item height plus two pixels down falls in the second row. Item 0 is selected, so picking
    // this row is a real change and sends CBN_SELCHANGE.
    const LPARAM second_item = MAKELPARAM(5, static_cast<WORD>(combo.GetItemHeight(0) + 2));
    ::SendMessageW(list, WM_MOUSEMOVE, 0, second_item);
    ::SendMessageW(list, WM_LBUTTONUP, 0, second_item);
    EXPECT_EQ(combo.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(list));
    // The callback captures the local combo by reference, and the owner outlives it, so the
    // callback is dropped before the combo goes out of scope.
    owner_.on_command = nullptr;
}

TEST_F(WindowLifetimeTest, EditDestroyedByItsUpdateNotification)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 0, 120, 20), &owner_, 91));
    int changes = 0;
    owner_.on_command = [&](UINT code) {
        // EN_UPDATE comes before EN_CHANGE. With the window destroyed at the first, the edit must
        // not go on to send the second, so the count stays at zero.
        if (code == EN_UPDATE)
            edit.DestroyWindow();
        if (code == EN_CHANGE)
            ++changes;
    };
    edit.SetWindowText(L"gone");
    EXPECT_EQ(edit.m_hWnd, nullptr);
    EXPECT_EQ(changes, 0);
    owner_.on_command = nullptr;
}

}  // namespace
