/*
 * Checks buttons, statics, edits, combo boxes and tooltips by sending them mouse and key input and
 * looking at their state, their pixels and what they tell their parent. The fixture's Host is that
 * parent: it records each command on arrival and supplies tooltip text on request. Sent messages
 * are handled before the call returns, so the record can be read right after a click. Tooltip
 * tests step a VirtualClock, and the digit test types straight into the Qt editor behind the
 * control.
 */
#include "platform/time/clock.h"
#include "ui/CButton.h"
#include "ui/CComboBox.h"
#include "ui/CEdit.h"
#include "ui/CStatic.h"
#include "ui/CToolTipCtrl.h"
#include "ui/qt_windows.h"

#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drops the alpha channel and reorders the colour into a COLORREF, so it compares directly with
// RGB(). The point is in image coordinates and must lie inside the image.
COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// Packs a client position the way mouse messages carry it, x in the low word and y in the high
// word.
LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// A parent that logs the commands of its controls, with the check state seen at that moment.
class Host : public CWnd {
public:
    // The check state is read while the command is being delivered, so it shows whether the
    // control changed before or after telling its parent.
    struct Command {
        int id;
        UINT code;
        LRESULT check;
    };
    std::vector<Command> commands;
    // The tooltip is handed a pointer into this string, so it must stay alive and unchanged while
    // that text is in use.
    std::wstring tip_text = L"from callback";

protected:
    BOOL OnCommand(WPARAM wparam, LPARAM lparam) override
    {
        // The low word of wparam is the control's id, the high word its notification code, and
        // lparam its window. The check state is asked of every sender, but only the button test
        // uses it.
        commands.push_back({LOWORD(wparam), HIWORD(wparam), ::SendMessageW(reinterpret_cast<HWND>(lparam), BM_GETCHECK, 0, 0)});
        return CWnd::OnCommand(wparam, lparam);
    }
    BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        // Only the request for a tooltip's text is answered here; other notifications go on to the
        // base class.
        if (header->code == TTN_GETDISPINFOW) {
            reinterpret_cast<NMTTDISPINFOW*>(lparam)->lpszText = tip_text.data();
            return TRUE;
        }
        return CWnd::OnNotify(wparam, lparam, result);
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }

    // Press and release at the same point. The default point lies just inside the top left corner,
    // within every control clicked here.
    static void Click(CWnd& control, int x = 2, int y = 2)
    {
        control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        control.SendMessage(WM_LBUTTONUP, 0, At(x, y));
    }

    Host host_;
};

TEST_F(ControlsTest, AutomaticButtonsChangeTheirStateBeforeTheParentHearsOfTheClick)
{
    struct Case {
        DWORD style;
        std::vector<LRESULT> checks_seen;  // after each of three clicks
    };
    // The automatic styles change by themselves: a check box toggles, a three-state box passes
    // through indeterminate before it clears, and a radio button stays checked. BS_CHECKBOX leaves
    // the change to its parent, so it stays unchecked.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED, BST_CHECKED}},
    };
    for (const Case& c : cases) {
        // A new button for each case, so each starts unchecked.
        CButton button;
        ASSERT_TRUE(button.Create(L"b", c.style | WS_VISIBLE, CRect(0, 0, 80, 20), &host_, 10));
        // The case before left its three clicks in the record.
        host_.commands.clear();
        for (int i = 0; i < 3; ++i)
            Click(button);
        // Stops the test here if a click is missing, since the loop below indexes three entries.
        ASSERT_EQ(host_.commands.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(host_.commands[i].code, BN_CLICKED);
            EXPECT_EQ(host_.commands[i].check, c.checks_seen[i]) << "style " << c.style << " click " << i;
        }
    }
}

TEST_F(ControlsTest, ReleasingOutsideTheButtonIsNoClick)
{
    CButton button;
    ASSERT_TRUE(button.Create(L"b", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 0, 80, 20), &host_, 11));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_TRUE(button.GetState() & BST_PUSHED);
    // The button is 80 wide, so x = 200 is outside. It still has to follow the mouse there, and it
    // shows itself released while the mouse is away.
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(200, 5));
    EXPECT_FALSE(button.GetState() & BST_PUSHED);
    button.SendMessage(WM_LBUTTONUP, 0, At(200, 5));
    EXPECT_TRUE(host_.commands.empty());
    // The capture taken by the press must be given up even though no click came of it.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ControlsTest, RadioButtonClearsOnlyTheOthersOfItsGroup)
{
    CButton a, b, c;
    // WS_GROUP starts a group that runs until the next control with the style, so a and b belong
    // together and c begins another.
    ASSERT_TRUE(a.Create(L"a", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, CRect(0, 0, 50, 20), &host_, 21));
    ASSERT_TRUE(b.Create(L"b", BS_AUTORADIOBUTTON | WS_VISIBLE, CRect(0, 20, 50, 40), &host_, 22));
    ASSERT_TRUE(c.Create(L"c", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, CRect(0, 40, 50, 60), &host_, 23));
    // Checking c must leave a alone; only the click on b clears it.
    Click(a);
    Click(c);
    EXPECT_EQ(a.GetCheck(), BST_CHECKED);
    Click(b);
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b.GetCheck(), BST_CHECKED);
    EXPECT_EQ(c.GetCheck(), BST_CHECKED);  // another group
}

// An owner-drawn button that paints one colour per state.
class StateButton : public CButton {
protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        // Selected is tested before disabled, so a button that is both is painted red.
        const COLORREF colour = (item->itemState & ODS_SELECTED)   ? RGB(255, 0, 0)
                                : (item->itemState & ODS_DISABLED) ? RGB(0, 0, 255)
                                                                   : RGB(0, 255, 0);
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, colour);
    }
};

TEST_F(ControlsTest, OwnerDrawnButtonIsDrawnByItsObjectInTheStateItIsIn)
{
    StateButton button;
    ASSERT_TRUE(button.Create(L"", BS_OWNERDRAW | WS_VISIBLE, CRect(10, 10, 50, 30), &host_, 30));
    // The picture is of the host, and the point (20, 20) lies within the button's rectangle from
    // (10, 10) to (50, 30).
    EXPECT_EQ(PixelAt(platform::ui::GrabWindow(host_.m_hWnd), 20, 20), RGB(0, 255, 0));
    button.SetState(TRUE);
    EXPECT_EQ(PixelAt(platform::ui::GrabWindow(host_.m_hWnd), 20, 20), RGB(255, 0, 0));
    // The pushed state has to go first, as DrawItem would paint red over the disabled colour.
    button.SetState(FALSE);
    button.EnableWindow(FALSE);
    EXPECT_EQ(PixelAt(platform::ui::GrabWindow(host_.m_hWnd), 20, 20), RGB(0, 0, 255));
}

TEST_F(ControlsTest, StaticReportsClicksOnlyWithNotifyAndLetsTheMouseThroughOtherwise)
{
    CStatic quiet, notifying;
    ASSERT_TRUE(quiet.Create(L"q", SS_LEFT | WS_VISIBLE, CRect(0, 0, 50, 20), &host_, 40));
    ASSERT_TRUE(notifying.Create(L"n", SS_LEFT | SS_NOTIFY | WS_VISIBLE, CRect(0, 30, 50, 50), &host_, 41));
    // Without SS_NOTIFY the static reports itself transparent to hit tests, so the mouse goes to
    // what lies beneath.
    EXPECT_EQ(quiet.SendMessage(WM_NCHITTEST, 0, At(5, 5)), HTTRANSPARENT);
    quiet.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_TRUE(host_.commands.empty());
    notifying.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // Exactly one command, so the press on the quiet static added none.
    ASSERT_EQ(host_.commands.size(), 1u);
    EXPECT_EQ(host_.commands[0].id, 41);
    EXPECT_EQ(host_.commands[0].code, STN_CLICKED);
}

TEST_F(ControlsTest, EditTextSelectionLimitAndStyles)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &host_, 50));
    edit.SetWindowText(L"hello world");
    // Setting the text from the program also tells the parent, unlike a combo box selection set by
    // the program.
    ASSERT_FALSE(host_.commands.empty());
    EXPECT_EQ(host_.commands.back().code, EN_CHANGE);
    EXPECT_EQ(edit.GetWindowText(), L"hello world");
    int start = -1, end = -1;
    // A text set by the program, longer than the box or not, is shown from its beginning.
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    // An end of -1 means the end of the text. With the 11 characters of "hello world" this selects
    // 6 to 11, the word "world", which ReplaceSel then swaps.
    edit.SetSel(6, -1);
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    edit.ReplaceSel(L"there");
    EXPECT_EQ(edit.GetWindowText(), L"hello there");
    edit.SetLimitText(4);
    EXPECT_EQ(edit.GetLimitText(), 4u);
    edit.SetReadOnly(TRUE);
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.SetReadOnly(FALSE);
    EXPECT_FALSE(edit.GetStyle() & ES_READONLY);
}

// A password edit shows one "*" for every character typed, or the character EM_SETPASSWORDCHAR
// names: it looks exactly like a plain edit holding those characters.
TEST_F(ControlsTest, PasswordEditDrawsItsPasswordCharacter)
{
    CEdit password, starred, hashed, plain;
    ASSERT_TRUE(password.Create(WS_VISIBLE | ES_PASSWORD, CRect(0, 0, 100, 20), &host_, 51));
    ASSERT_TRUE(starred.Create(WS_VISIBLE, CRect(0, 30, 100, 50), &host_, 52));
    ASSERT_TRUE(hashed.Create(WS_VISIBLE, CRect(0, 60, 100, 80), &host_, 53));
    ASSERT_TRUE(plain.Create(WS_VISIBLE, CRect(0, 90, 100, 110), &host_, 54));
    password.SetWindowText(L"abc");
    starred.SetWindowText(L"***");
    hashed.SetWindowText(L"###");
    plain.SetWindowText(L"abc");
    host_.SetFocus();  // no caret in any of them
    // Brings the edit up to date and lets Qt work through its pending events before the picture is
    // taken, so two edits are compared in their final look.
    auto picture = [](CEdit& edit) {
        edit.UpdateWindow();
        QCoreApplication::processEvents();
        return platform::ui::GrabWindow(edit.m_hWnd);
    };
    EXPECT_EQ(picture(password), picture(starred));
    // Only the drawing is masked; the program still reads the real text.
    EXPECT_EQ(password.GetWindowText(), L"abc");

    password.SendMessage(EM_SETPASSWORDCHAR, L'#');
    EXPECT_EQ(picture(password), picture(hashed));
    // A character of 0 turns masking off: the style bit goes and the text is drawn as typed.
    password.SendMessage(EM_SETPASSWORDCHAR, 0);
    EXPECT_FALSE(password.GetStyle() & ES_PASSWORD);
    EXPECT_EQ(picture(password), picture(plain));
}

// An owner-drawn list whose items are keys; it sorts by key and counts its callbacks.
class KeyCombo : public CComboBox {
public:
    int compares = 0;
    int measures = 0;

protected:
    // Orders keys ascending. It compares instead of subtracting, because the keys are unsigned and
    // a difference cut down to int could have the wrong sign.
    int CompareItem(LPCOMPAREITEMSTRUCT item) override
    {
        ++compares;
        EXPECT_EQ(item->itemID2, static_cast<UINT>(-1));  // the item being added comes second
        return item->itemData1 < item->itemData2 ? -1 : (item->itemData1 > item->itemData2 ? 1 : 0);
    }
    // Gives each item a height of 24, which the test reads back through GetItemHeight.
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        ++measures;
        item->itemHeight = 24;
    }
};

TEST_F(ControlsTest, OwnerDrawnSortedComboPlacesKeysThroughCompareItem)
{
    KeyCombo combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT | WS_VISIBLE, CRect(0, 0, 120, 200),
                             &host_, 60));
    // Without CBS_HASSTRINGS the string argument of AddString is kept as the item's data and not
    // read as text, so a plain number can be passed. Added as 30, 10, 20, the keys must end up
    // sorted.
    for (ULONG_PTR key : {30u, 10u, 20u})
        combo.AddString(reinterpret_cast<LPCWSTR>(key));
    ASSERT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetItemData(0), 10u);
    EXPECT_EQ(combo.GetItemData(1), 20u);
    EXPECT_EQ(combo.GetItemData(2), 30u);
    EXPECT_GT(combo.compares, 0);
    EXPECT_EQ(combo.GetItemHeight(1), 24);
    EXPECT_GT(combo.measures, 0);
}

TEST_F(ControlsTest, ComboSelectionAndErrors)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_SORT | WS_VISIBLE, CRect(0, 0, 120, 200), &host_, 61));
    combo.AddString(L"beta");
    combo.AddString(L"Alpha");
    combo.AddString(L"gamma");
    std::wstring text;
    // Sorting places the items as Alpha 0, beta 1, gamma 2; the indexes below rest on that.
    combo.GetLBText(0, text);
    EXPECT_EQ(text, L"Alpha");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    host_.commands.clear();
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_TRUE(host_.commands.empty()) << "no notification for a selection by program";
    EXPECT_EQ(combo.GetWindowText(), L"beta");
    // There are only three items. An index out of range returns an error and also clears the
    // selection that was there.
    EXPECT_EQ(combo.SetCurSel(7), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetItemData(9), static_cast<DWORD_PTR>(CB_ERR));
    // A start of -1 searches from the first item. The exact search needs the whole text,
    // SelectString only its beginning, and both ignore case.
    EXPECT_EQ(combo.FindStringExact(-1, L"GAMMA"), 2);
    EXPECT_EQ(combo.SelectString(-1, L"al"), 0);
    // A selection made with a key does notify the parent. It moves from Alpha at 0 to beta at 1.
    combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(combo.GetCurSel(), 1);
    ASSERT_FALSE(host_.commands.empty());
    EXPECT_EQ(host_.commands.back().code, CBN_SELCHANGE);
    // The result is the number of items left. With Alpha gone, the selected beta slides from 1 to
    // 0.
    EXPECT_EQ(combo.DeleteString(0), 2);
    EXPECT_EQ(combo.GetCurSel(), 0);  // the selection moved with its item
    CRect r;
    combo.GetWindowRect(&r);
    EXPECT_LT(r.Height(), 200) << "the window keeps the height of its selection field";
}

TEST_F(ControlsTest, ToolTipShowsACallbackTextAfterTheDelayAndHidesByItself)
{
    platform::VirtualClock clock;
    CButton button;
    ASSERT_TRUE(button.Create(L"b", BS_PUSHBUTTON | WS_VISIBLE, CRect(10, 10, 90, 30), &host_, 70));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host_));
    // No text is given, so the tooltip asks the parent for it, and Host answers in OnNotify.
    ASSERT_TRUE(tip.AddTool(&button));
    EXPECT_EQ(tip.GetToolCount(), 1);
    MSG move{button.m_hWnd, WM_MOUSEMOVE, 0, At(5, 5), 0, {0, 0}};
    // The tooltip learns of mouse moves through the messages relayed to it. The move only starts
    // the delay, so nothing shows yet.
    tip.RelayEvent(&move);
    EXPECT_FALSE(tip.IsWindowVisible());
    // Showing needs the 500 ms delay to pass; a further 5000 ms without a move hide the tooltip
    // again.
    clock.Advance(500);
    EXPECT_TRUE(tip.IsWindowVisible());
    clock.Advance(5000);
    EXPECT_FALSE(tip.IsWindowVisible());

    tip.UpdateTipText(L"fixed", &button);
    std::wstring text;
    tip.GetText(text, &button);
    EXPECT_EQ(text, L"fixed");
}

TEST_F(ControlsTest, ToolTipRectangleToolsMatchOnlyInsideTheirRectangle)
{
    platform::VirtualClock clock;
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host_));
    const CRect area(0, 0, 50, 50);
    ASSERT_TRUE(tip.AddTool(&host_, L"corner", &area, 5));
    // (100, 100) is in the host but outside the 50 by 50 rectangle, so even 1000 ms, twice the
    // delay of the test above, must bring up nothing.
    MSG outside{host_.m_hWnd, WM_MOUSEMOVE, 0, At(100, 100), 0, {0, 0}};
    tip.RelayEvent(&outside);
    clock.Advance(1000);
    EXPECT_FALSE(tip.IsWindowVisible());
    MSG inside{host_.m_hWnd, WM_MOUSEMOVE, 0, At(10, 10), 0, {0, 0}};
    tip.RelayEvent(&inside);
    clock.Advance(1000);
    EXPECT_TRUE(tip.IsWindowVisible());
}

}  // namespace

namespace {

// The editor of the one edit on screen (those of destroyed windows are hidden).
QLineEdit* OnlyLineEdit()
{
    QLineEdit* found = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* line = qobject_cast<QLineEdit*>(widget);
        if (line != nullptr && line->isVisible()) {
            // Reports a second visible editor, since the choice between two would be arbitrary.
            // With none visible the result is null, which the caller has to check.
            EXPECT_EQ(found, nullptr);
            found = line;
        }
    }
    return found;
}

// Sends one key press for each character, with no key code and no release; the editor takes the
// character from the event's text. The events are handled at once, without the event loop.
void Type(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

TEST_F(ControlsTest, DigitsOnlyEditRefusesOtherCharactersAlsoWhenSetLater)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(0, 0, 100, 20), &host_, 80));
    QLineEdit* line = OnlyLineEdit();
    ASSERT_NE(line, nullptr);
    Type(line, "a1");
    EXPECT_EQ(edit.GetWindowText(), L"a1");
    // The style is added to a living edit. It filters what is typed from now on and leaves the "a"
    // already there: "b" is refused and "2" accepted, which gives "a12".
    edit.ModifyStyle(0, ES_NUMBER);
    Type(line, "b2");
    EXPECT_EQ(edit.GetWindowText(), L"a12");
    // The digit 3 would pass the number filter, so it is the read-only state that keeps it out.
    edit.SetReadOnly(TRUE);
    Type(line, "3");
    EXPECT_EQ(edit.GetWindowText(), L"a12");
}

}  // namespace

namespace {

TEST_F(ControlsTest, DroppedListPicksWithKeysAndTellsTheParent)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 120, 200), &host_, 90));
    for (const wchar_t* text : {L"one", L"two", L"three"})
        combo.AddString(text);
    combo.SetCurSel(0);
    // Clears what was recorded so far, so the sequence checked below starts with the opening of
    // the list.
    host_.commands.clear();
    combo.ShowDropDown(TRUE);
    EXPECT_TRUE(combo.GetDroppedState());
    combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    combo.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.GetCurSel(), 1);
    std::vector<UINT> codes;
    for (const Host::Command& command : host_.commands)
        codes.push_back(command.code);
    // Opening the list comes first, then the Down key changes the selection while it is open.
    // Return confirms the choice before the list reports that it closed.
    EXPECT_EQ(codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

}  // namespace
