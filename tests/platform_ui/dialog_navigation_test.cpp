// Tab, Shift+Tab, Ctrl+Tab and the arrows on a row of tabs, pressed as a user presses them, in
// a window that shows one of two pages inside it; Tab after a word typed with Shift in a field.
#include "UserInput.h"

#include "ui/CDialog.h"
#include "ui/tab_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kWindowId = 9201;
constexpr UINT kFirstPageId = 9202;
constexpr UINT kSecondPageId = 9203;

// No id is used twice across the window and its two pages, so the id of the focused control alone
// tells which of the three holds it. kFirstTab and kSecondTab must stay consecutive, because the
// message map takes them as a range.
enum : int {
    kHelp = 1001,
    kClose = 1002,
    kFirstTab = 1011,
    kSecondTab = 1012,
    kName = 1021,
    kHidden = 1022,
    kPlace = 1023,
    kPort = 1031,
    kHost = 1032,
    kSave = 1033,
};

const DialogItem kWindowItems[] = {
    {kHelp, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {200, 4, 230, 24}, false, L"?"},
    {kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {240, 4, 270, 24}, false, L"x"},
    {kFirstTab, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 30, 90, 54}, false, L"One"},
    {kSecondTab, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {94, 30, 174, 54}, false, L"Two"},
};
// kHidden lies between the two visible edits, so Tab from kName reaches kPlace only by skipping
// it.
const DialogItem kFirstPageItems[] = {
    {kName, WC_EDITW, WS_TABSTOP, {10, 10, 150, 30}},
    {kHidden, WC_EDITW, WS_TABSTOP, {10, 40, 150, 60}, true},
    {kPlace, WC_EDITW, WS_TABSTOP, {10, 70, 150, 90}},
};
const DialogItem kSecondPageItems[] = {
    {kPort, WC_EDITW, WS_TABSTOP, {10, 10, 150, 30}},
    {kHost, WC_COMBOBOXW, CBS_DROPDOWN | WS_TABSTOP, {10, 40, 150, 120}},
    {kSave, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 70, 80, 94}, false, L"Save"},
};
const DialogTemplateRegistration kWindow{{kWindowId, WS_POPUP, 0, {280, 200}, L"Pages", kWindowItems}};
const DialogTemplateRegistration kFirstPage{{kFirstPageId, WS_CHILD, 0, {260, 130}, L"", kFirstPageItems}};
const DialogTemplateRegistration kSecondPage{{kSecondPageId, WS_CHILD, 0, {260, 130}, L"", kSecondPageItems}};

// A window that shows one page at a time under its row of two tabs, as the program's windows do.
class PagedWindow : public CDialog {
public:
    PagedWindow() : CDialog(kWindowId) {}

    CDialog first{kFirstPageId};
    CDialog second{kSecondPageId};
    // Id of the tab whose page is shown, or 0, which matches neither tab, until the first Show.
    int shown = 0;

    // Expects one of the two tab ids. Any other value would hide both pages and still enter the
    // second one.
    void Show(int tab)
    {
        shown = tab;
        first.ShowWindow(tab == kFirstTab ? SW_SHOW : SW_HIDE);
        second.ShowWindow(tab == kSecondTab ? SW_SHOW : SW_HIDE);
        platform::ui::EnterPage((tab == kFirstTab ? first : second).GetSafeHwnd());
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Both pages are created without WS_VISIBLE, so neither shows until Show picks one.
        for (CDialog* page : {&first, &second}) {
            page->Create(page == &first ? kFirstPageId : kSecondPageId, this);
            // The tabs end at y 54 and the page starts at 60. At 260 x 130 it reaches (270, 190),
            // inside the window's 280 x 200.
            page->MoveWindow(10, 60, 260, 130);
        }
        // The callback reads `shown` when it is called, so it also reflects a page chosen by a
        // direct call to Show. It captures `this` and must not be called once the window object is
        // gone.
        SetTabRow({kFirstTab, kSecondTab}, [this] { return shown; });
        return TRUE;
    }
    // The button's id doubles as the page's name. No other code in this class calls Show, so a key
    // press that changes `shown` gets there through this handler.
    afx_msg void OnTab(UINT id) { Show(static_cast<int>(id)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PagedWindow, CDialog)
    ON_BN_CLICKED_RANGE(kFirstTab, kSecondTab, &PagedWindow::OnTab)
END_MESSAGE_MAP()

int FocusId()
{
    // With no focused window GetDlgCtrlID gets null and answers 0, which equals none of the ids
    // above.
    return ::GetDlgCtrlID(::GetFocus());
}

class DialogNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Create(kWindowId));
        window.ShowWindow(SW_SHOW);
        // Key presses go to the focused control, so no test may start before the window has the
        // focus.
        ASSERT_TRUE(uidrive::WaitUntil([] { return ::GetFocus() != nullptr; }, 5000));
    }
    void TearDown() override { window.DestroyWindow(); }

    PagedWindow window;
};

TEST_F(DialogNavigation, MakingThePagesLeavesTheFocusOnTheWindowsFirstTabStop)
{
    // Both pages have tab stops of their own and were created during the window's set-up, yet
    // neither may draw the focus away.
    EXPECT_EQ(FocusId(), kHelp);
}

TEST_F(DialogNavigation, TabAndShiftTabRunThroughTheWindowAndTheShownPageBothWaysRound)
{
    // Show moves the focus into the page, so it is put back on kHelp before the steps are counted.
    window.Show(kFirstTab);
    ::SetFocus(window.GetDlgItem(kHelp)->GetSafeHwnd());
    // The hidden edit and the hidden page are passed over.
    const std::vector<int> forward{kClose, kFirstTab, kSecondTab, kName, kPlace, kHelp, kClose};
    for (int expected : forward) {
        uidrive::PressKey(uidrive::Key::tab);
        EXPECT_EQ(FocusId(), expected);
    }
    // The forward run passed the wrap and ended on kClose. Going back therefore starts with kHelp
    // and then wraps to kPlace, the last stop of the shown page.
    const std::vector<int> back{kHelp, kPlace, kName, kSecondTab, kFirstTab, kClose, kHelp, kPlace};
    for (int expected : back) {
        uidrive::PressKey(uidrive::Key::tab, uidrive::kShift);
        EXPECT_EQ(FocusId(), expected);
    }
}

// Shift held for a capital is let go before Tab: Tab goes on and Shift+Tab comes back, from an
// edit and from a combo box's field alike, whether the capital ends the word or not.
TEST_F(DialogNavigation, TabAfterAWordTypedWithShiftGoesOnAndShiftTabComesBack)
{
    struct Field {
        int page;
        int field;
        int next;
    };
    // Each field is paired with the next stop on its page. The last entry starts in the combo box,
    // so Shift+Tab from kSave has to come back to the combo box itself.
    const Field fields[] = {{kFirstTab, kName, kPlace}, {kSecondTab, kPort, kHost}, {kSecondTab, kHost, kSave}};
    for (const Field& f : fields) {
        // "A" and "Gate B" put the release of Shift right before Tab, while "Lobby" has unshifted
        // letters in between.
        for (const wchar_t* word : {L"A", L"Lobby", L"Gate B"}) {
            SCOPED_TRACE(testing::Message() << f.field << " " << testing::PrintToString(std::wstring(word)));
            window.Show(f.page);
            CDialog& page = f.page == kFirstTab ? window.first : window.second;
            const HWND field = page.GetDlgItem(f.field)->GetSafeHwnd();
            // A click that landed elsewhere would send the word to another control, so the round
            // stops here unless the field itself was hit.
            ASSERT_EQ(uidrive::Click(field, POINT{20, 8}), field);
            uidrive::TypeKeys(word);
            uidrive::PressKey(uidrive::Key::tab);
            EXPECT_EQ(FocusId(), f.next);
            uidrive::PressKey(uidrive::Key::tab, uidrive::kShift);
            EXPECT_EQ(FocusId(), f.field);
        }
    }
}

TEST_F(DialogNavigation, CtrlTabChoosesTheNextPageFromInsideOneAndOpeningItFocusesItsFirstStop)
{
    window.Show(kFirstTab);
    EXPECT_EQ(FocusId(), kName);
    struct Step {
        uidrive::Modifiers modifiers;
        int page;
        int focus;
    };
    // Each step starts where the one before ended. With two pages, forwards and backwards lead to
    // the same page, so the Shift steps check that the combination works and wraps, not which way
    // it turns.
    const Step steps[] = {
        {uidrive::kControl, kSecondTab, kPort},
        {uidrive::kControl, kFirstTab, kName},  // round again
        {static_cast<uidrive::Modifiers>(uidrive::kControl | uidrive::kShift), kSecondTab, kPort},
        {static_cast<uidrive::Modifiers>(uidrive::kControl | uidrive::kShift), kFirstTab, kName},
    };
    for (const Step& step : steps) {
        uidrive::PressKey(uidrive::Key::tab, step.modifiers);
        EXPECT_EQ(window.shown, step.page);
        EXPECT_EQ(FocusId(), step.focus);
    }
}

TEST_F(DialogNavigation, ArrowsOnAFocusedTabChooseThePageAndKeepTheFocusOnTheTabs)
{
    // Show leaves the focus in the page, and the arrows choose pages only from a tab, so the tab
    // is focused afterwards.
    window.Show(kFirstTab);
    ::SetFocus(window.GetDlgItem(kFirstTab)->GetSafeHwnd());
    struct Step {
        uidrive::Key key;
        int page;
    };
    // The row's ends stop the arrows, as a tab control's do.
    const Step steps[] = {{uidrive::Key::right, kSecondTab},
                          {uidrive::Key::right, kSecondTab},
                          {uidrive::Key::left, kFirstTab},
                          {uidrive::Key::down, kSecondTab},
                          {uidrive::Key::up, kFirstTab}};
    for (const Step& step : steps) {
        uidrive::PressKey(step.key);
        EXPECT_EQ(window.shown, step.page);
        // A page is named by its tab's id, so the same number is the expected focus. Ctrl+Tab
        // moves the focus into the page, but the arrows must leave it on the tab.
        EXPECT_EQ(FocusId(), step.page);
    }
    // Away from the tabs the arrows stay with the control.
    uidrive::PressKey(uidrive::Key::tab);
    // The last arrow left the focus on kFirstTab, so the first Tab went to kSecondTab and this one
    // enters the page at kName.
    uidrive::PressKey(uidrive::Key::tab);
    ASSERT_EQ(FocusId(), kName);
    uidrive::PressKey(uidrive::Key::right);
    EXPECT_EQ(window.shown, kFirstTab);
    EXPECT_EQ(FocusId(), kName);
}

}  // namespace
