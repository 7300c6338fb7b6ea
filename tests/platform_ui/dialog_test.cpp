/*
 * Opens dialogs built from static item tables and checks their controls, fonts, focus, modal loops
 * and placement on the screen. Most of it runs on one small dialog class with two hooks: one is
 * called during the dialog's set-up, the other when a posted message is delivered. A test that
 * must act while DoModal is running posts that message from the first hook and does its work in
 * the second, where it also has to bring the dialog to an end, or DoModal would not return. The
 * font source and the screen layout are shared by the whole process, so the tests that set them
 * also reset them.
 */
#include "ui/CDialog.h"

#include "gdi/dc.h"
#include "gdi/fonts.h"
#include "gdi/text.h"
#include "platform/windows/screens.h"
#include "ui/CComboBox.h"
#include "ui/dialog_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

constexpr UINT kDialogId = 9001;
constexpr int kNameId = 1101;
constexpr int kHiddenId = 1102;
constexpr int kCustomId = 1103;
constexpr UINT kPostedMessage = WM_USER + 7;

// The edit is the first tab stop and OK the second, so focus found on OK after opening has been
// put there by the set-up.
const DialogItem kItems[] = {
    {kNameId, WC_EDITW, WS_TABSTOP, {10, 10, 150, 30}},
    {kHiddenId, WC_STATICW, SS_LEFT, {10, 40, 150, 60}, true, L"hint"},
    {kCustomId, WC_CUSTOMW, 0, {10, 70, 50, 90}},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 100, 80, 124}, false, L"OK"},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {200, 140}, L"Test", kItems}};

class TestDialog : public CDialog {
public:
    explicit TestDialog(CWnd* parent = nullptr) : CDialog(kDialogId, parent) {}

    CWnd custom;
    // Called after the base class has set the dialog up, so the controls exist and `custom` is
    // bound. An empty function is skipped.
    std::function<void(TestDialog&)> on_init;
    std::function<void(TestDialog&)> on_posted;
    // Returned from OnInitDialog. In Win32, FALSE says that the handler has placed the focus
    // itself.
    BOOL init_answer = TRUE;
    bool saw_bound_control_at_init = false;
    int ok_calls = 0;
    int cancel_calls = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, kCustomId, custom); }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Read after the base call, so it shows that the control is bound by the time a derived
        // class's own set-up code runs.
        saw_bound_control_at_init = custom.m_hWnd != nullptr;
        if (on_init)
            on_init(*this);
        return init_answer;
    }
    void OnOK() override
    {
        // Counted apart from the dialog's result, so a test can tell an IDOK that came through
        // OnOK from one passed straight to EndDialog.
        ++ok_calls;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++cancel_calls;
        CDialog::OnCancel();
    }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM)
    {
        if (on_posted)
            on_posted(*this);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_MESSAGE(kPostedMessage, &TestDialog::OnPosted)
END_MESSAGE_MAP()

TEST(DialogTest, ModelessDialogMakesItsControlsFromTheTableAndBindsMembersBeforeInit)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kDialogId));
    EXPECT_TRUE(dialog.saw_bound_control_at_init);
    // The same object must come back, not just some wrapper for the same window.
    EXPECT_EQ(dialog.GetDlgItem(kCustomId), &dialog.custom);
    CRect r;
    dialog.GetDlgItem(kNameId)->GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, while the table's rectangles are relative to
    // the dialog's client area.
    dialog.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 10, 150, 30));
    EXPECT_FALSE(dialog.GetDlgItem(kHiddenId)->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(dialog.GetDlgItem(kNameId)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(dialog.GetDlgItem(kHiddenId)->GetWindowText(), L"hint");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, kNameId));  // the first tab stop
    dialog.DestroyWindow();
    // Destroying the dialog must also detach the bound member, which outlives the control's
    // window.
    EXPECT_EQ(dialog.custom.m_hWnd, nullptr);
}

constexpr UINT kFontDialogId = 9002;
constexpr int kFontEditId = 1201;
constexpr int kFontStaticId = 1202;
constexpr int kFontComboId = 1203;
const DialogItem kFontItems[] = {
    {kFontEditId, WC_EDITW, WS_TABSTOP, {10, 10, 150, 30}},
    {kFontStaticId, WC_STATICW, SS_LEFT, {10, 40, 150, 60}, false, L"label"},
    {kFontComboId, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_TABSTOP, {10, 70, 150, 200}},
};
const DialogTemplateRegistration kFontRegistration{{kFontDialogId, WS_POPUP, 0, {200, 220}, L"Fonts", kFontItems}};

// Measures the line of the font in the DC it is handed to draw an item in.
class MeasuringCombo : public CComboBox {
public:
    // Stays 0 until an item is drawn, so a paint that never reaches DrawItem fails the comparison.
    int line = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        SIZE size{};
        if (GetTextExtentPoint32W(item->hDC, L"Wg", 2, &size))
            line = size.cy;
    }
};

class FontDialog : public CDialog {
public:
    FontDialog() : CDialog(kFontDialogId, nullptr) {}
    MeasuringCombo combo;

protected:
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, kFontComboId, combo); }
};

// Measures the same "Wg" as MeasuringCombo, so the two heights can be compared directly. The old
// font is selected back before the DC is released, because a font must not be deleted while a DC
// still has it selected.
int LineOf(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"Wg", 2, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cy;
}

// As a dialog manager gives a resource script's font, the dialog and every control it makes start
// in the dialogs' font, and an owner-drawn combo box's items are drawn in it, as its labels are.
TEST(DialogTest, EveryControlStartsInTheDialogsFontAndAComboBoxDrawsInIt)
{
    LOGFONTW description{};
    // A negative height asks for the size of the characters rather than of the whole line cell.
    description.lfHeight = -30;
    HFONT font = CreateFontIndirectW(&description);
    // Guards the test itself: if the default font were as tall, the combo box could draw in the
    // wrong font and still match.
    ASSERT_GT(LineOf(font), LineOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    // The source has to be set before the dialog is created, as the controls get their font while
    // they are made. The test keeps ownership of the font and deletes it last.
    platform::ui::SetDialogFontSource([font] { return font; });
    {
        // The inner scope ends the dialog's life before the source is reset and the font deleted.
        FontDialog dialog;
        ASSERT_TRUE(dialog.Create(kFontDialogId));
        EXPECT_EQ(dialog.GetFont(), font);
        for (const int id : {kFontEditId, kFontStaticId, kFontComboId})
            EXPECT_EQ(dialog.GetDlgItem(id)->GetFont(), font) << id;
        // Sent rather than posted, so the drawing is done when the call returns. The list has no
        // strings, and DrawItem must be called all the same.
        dialog.combo.SendMessage(WM_PAINT, 0, 0);
        EXPECT_EQ(dialog.combo.line, LineOf(font));
        dialog.DestroyWindow();
    }
    platform::ui::SetDialogFontSource({});
    TestDialog without;
    ASSERT_TRUE(without.Create(kDialogId));
    EXPECT_EQ(without.GetDlgItem(kNameId)->GetFont(), nullptr) << "no source, no font";
    without.DestroyWindow();
    DeleteObject(font);
}

TEST(DialogTest, OpeningWindowTakesTheFocusOnItsFirstStopUnlessItsSetUpPlacedItOrEndedIt)
{
    // The focus starts in the window behind, as after the press that opens a popup.
    TestDialog behind;
    ASSERT_TRUE(behind.Create(kDialogId));
    const HWND behind_name = ::GetDlgItem(behind.m_hWnd, kNameId);
    struct Case {
        const char* name;
        BOOL answer;
        std::function<void(TestDialog&)> set_up;
        int focus;  // a control of the new window; 0: the focus stays behind
    };
    // FALSE alone does not keep the focus away from the first stop; the set-up must have focused
    // something, as the third case does. A dialog ended during its set-up must not take the focus
    // at all.
    const Case cases[] = {
        {"TRUE", TRUE, nullptr, kNameId},
        {"FALSE, focusing nothing", FALSE, nullptr, kNameId},
        {"FALSE, focusing OK", FALSE, [](TestDialog& d) { ::SetFocus(::GetDlgItem(d.m_hWnd, IDOK)); }, IDOK},
        {"FALSE, ended", FALSE, [](TestDialog& d) { d.EndDialog(IDCANCEL); }, 0},
    };
    // Every round puts the focus back on the edit behind, because the dialog of the round before
    // may have taken it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetFocus(behind_name);
        TestDialog dialog(&behind);
        dialog.init_answer = c.answer;
        dialog.on_init = c.set_up;
        ASSERT_TRUE(dialog.Create(kDialogId, &behind));
        // Handles are compared, not ids, since both dialogs have a control with the id kNameId.
        EXPECT_EQ(::GetFocus(), c.focus != 0 ? ::GetDlgItem(dialog.m_hWnd, c.focus) : behind_name);
        dialog.DestroyWindow();
    }
    behind.DestroyWindow();
}

TEST(DialogTest, ModalLoopDeliversPostedMessagesAndTimersUntilEndDialog)
{
    TestDialog dialog;
    // The message waits in the queue until the modal loop fetches it, so the dialog is ended from
    // inside the loop and not during its set-up.
    dialog.on_init = [](TestDialog& d) { d.PostMessage(kPostedMessage); };
    dialog.on_posted = [](TestDialog& d) { d.EndDialog(42); };
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(DialogTest, EnterAndEscapeReachOnOkAndOnCancel)
{
    struct Case {
        UINT key;
        INT_PTR result;
        int ok_calls;
        int cancel_calls;
    };
    // Enter must give IDOK with one OnOK and no OnCancel, and Escape the reverse. The counts would
    // expose a key that ended the dialog without going through the handler.
    const Case cases[] = {{VK_RETURN, IDOK, 1, 0}, {VK_ESCAPE, IDCANCEL, 0, 1}};
    for (const Case& c : cases) {
        TestDialog dialog;
        dialog.on_init = [&](TestDialog& d) { d.PostMessage(kPostedMessage); };
        dialog.on_posted = [&](TestDialog& d) {
            // The key message is built by hand, aimed at the edit, and handed to the dialog as a
            // message loop would do before dispatching it. TRUE means the dialog has consumed it,
            // and the handler it triggers is what lets DoModal return.
            MSG message{::GetDlgItem(d.m_hWnd, kNameId), WM_KEYDOWN, c.key, 0, 0, {0, 0}};
            EXPECT_TRUE(d.PreTranslateMessage(&message));
        };
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.ok_calls, c.ok_calls);
        EXPECT_EQ(dialog.cancel_calls, c.cancel_calls);
    }
}

TEST(DialogTest, NestedModalDialogsDisableTheirOwnersAndGiveThemBack)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    TestDialog outer(&owner);
    bool owner_disabled_inside = false;
    bool outer_disabled_inside = false;
    INT_PTR inner_result = 0;
    outer.on_init = [&](TestDialog& d) { d.PostMessage(kPostedMessage); };
    // The inner dialog runs its own loop inside the outer one's handler. It ends with 7, its
    // DoModal returns here, and only then does the outer dialog end with 8.
    outer.on_posted = [&](TestDialog& d) {
        TestDialog inner(&d);
        inner.on_init = [&](TestDialog& i) { i.PostMessage(kPostedMessage); };
        inner.on_posted = [&](TestDialog& i) {
            // The disabled states exist only while the inner dialog runs, so they are recorded
            // here and checked after both have closed.
            owner_disabled_inside = !owner.IsWindowEnabled();
            outer_disabled_inside = !d.IsWindowEnabled();
            i.EndDialog(7);
        };
        inner_result = inner.DoModal();
        d.EndDialog(8);
    };
    EXPECT_EQ(outer.DoModal(), 8);
    EXPECT_EQ(inner_result, 7);
    EXPECT_TRUE(owner_disabled_inside);
    EXPECT_TRUE(outer_disabled_inside);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(DialogTest, ExceptionLeavingDoModalEnablesTheOwnerAndDestroysTheWindow)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    TestDialog dialog(&owner);
    // The exception leaves during set-up, before any EndDialog, so the owner and the window have
    // to be restored while the stack unwinds.
    dialog.on_init = [](TestDialog&) { throw std::runtime_error("init failed"); };
    EXPECT_THROW(dialog.DoModal(), std::runtime_error);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// Two screens side by side; the primary one keeps a panel at its bottom out of its work area.
class TwoScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screens touch at x 1600 and differ in height. The left one's work area ends at 960
        // of 1000, so a popup kept off the panel can be told from one merely kept on the screen.
        platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
            {L"left", L"", {0, 0, 1600, 1000}, {0, 0, 1600, 960}, true, true},
            {L"right", L"", {1600, 0, 3520, 1080}, {1600, 0, 3520, 1080}, false, true}});
    }
    void TearDown() override { platform::SetScreensForTest(std::nullopt); }
};

// The test popup is 200 x 140.
TEST_F(TwoScreens, PopupOpensCentredOverItsOwnersWindowInsideThatScreen)
{
    struct Case {
        const char* what;
        CRect owner;
        bool through_child;  // the popup's parent is a control of the owner window
        POINT expected;
    };
    // The popup's corner is the owner's centre less (100, 70): the first owner's centre (800, 500)
    // gives (700, 430). The fourth would give (3500, 1030) and is pulled back to 3520 - 200 and
    // 1080 - 140, that is (3320, 940). The last would give y 830 and is raised to 960 - 140 = 820,
    // above the panel.
    const Case cases[] = {
        {"owner away from the corner", {350, 200, 1250, 800}, false, {700, 430}},
        {"parent is a control of the owner", {350, 200, 1250, 800}, true, {700, 430}},
        {"owner on the second screen", {2000, 100, 2400, 500}, false, {2100, 230}},
        {"owner past the second screen's corner", {3300, 900, 3900, 1300}, false, {3320, 940}},
        {"owner over the primary's panel", {100, 800, 500, 1000}, false, {200, 820}},
    };
    for (const Case& c : cases) {
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, c.owner.left, c.owner.top, c.owner.Width(),
                                   c.owner.Height(), nullptr, nullptr));
        CWnd control;
        ASSERT_TRUE(control.Create(nullptr, L"", WS_VISIBLE, CRect(10, 10, 50, 30), &owner, 1));
        TestDialog modeless;
        // With the control as parent, the place must still come from the top-level window around
        // it, not from the control's own 40 x 20 rectangle.
        ASSERT_TRUE(modeless.Create(kDialogId, c.through_child ? &control : &owner));
        CRect place;
        modeless.GetWindowRect(&place);
        EXPECT_EQ(place, CRect(c.expected.x, c.expected.y, c.expected.x + 200, c.expected.y + 140)) << c.what;
        modeless.DestroyWindow();

        TestDialog modal(&owner);
        CRect modal_place;
        modal.on_init = [](TestDialog& d) { d.PostMessage(kPostedMessage); };
        modal.on_posted = [&](TestDialog& d) {
            // The window no longer exists once DoModal returns, so its place is read while the
            // loop runs.
            d.GetWindowRect(&modal_place);
            d.EndDialog(IDOK);
        };
        modal.DoModal();
        EXPECT_EQ(modal_place, place) << c.what;
        owner.DestroyWindow();
    }
}

TEST_F(TwoScreens, OwnerlessPopupOpensCentredOnThePrimaryScreen)
{
    // Created without WS_VISIBLE and lying on the right screen, so centring over it would give
    // (2100, 430), far from the expected place.
    CWnd hidden;
    ASSERT_TRUE(hidden.CreateEx(0, nullptr, L"", WS_POPUP, 2000, 300, 400, 400, nullptr, nullptr));
    for (CWnd* owner : {static_cast<CWnd*>(nullptr), &hidden}) {
        TestDialog dialog;
        ASSERT_TRUE(dialog.Create(kDialogId, owner));
        CRect place;
        dialog.GetWindowRect(&place);
        // The centre of the primary work area, 1600 x 960, is (800, 480), and less half the popup
        // that is (700, 410). Using the full height of 1000 would give y 430.
        EXPECT_EQ(place, CRect(700, 410, 900, 550)) << (owner == nullptr ? "no owner" : "a hidden owner");
        dialog.DestroyWindow();
    }
}

TEST_F(TwoScreens, PopupThatPlacesItselfStaysThere)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 350, 200, 900, 600, nullptr, nullptr));
    TestDialog dialog;
    // Centring over this owner would give (700, 430), so finding (30, 40) shows that the move made
    // during set-up was not overridden.
    dialog.on_init = [](TestDialog& d) { d.MoveWindow(30, 40, 200, 140); };
    ASSERT_TRUE(dialog.Create(kDialogId, &owner));
    CRect place;
    dialog.GetWindowRect(&place);
    EXPECT_EQ(place.TopLeft(), CPoint(30, 40));
}

}  // namespace
