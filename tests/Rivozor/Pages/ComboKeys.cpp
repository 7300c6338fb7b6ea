#include "ComboKeys.h"

#include "CTsWComboBox.h"
#include "PageFixture.h"
#include "TabOrder.h"
#include "UserInput.h"
#include "ui/commctrl.h"
#include "ui/window_ops.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace pagetest {

namespace {

using uidrive::Key;

// The field's text, its selection (start and end; both at the caret when nothing is selected),
// the list's choice and whether the list is open.
struct BoxState {
    std::wstring text;
    int start = 0;
    int end = 0;
    int chosen = -1;
    bool open = false;
    bool operator==(const BoxState&) const = default;
};

void PrintTo(const BoxState& s, std::ostream* out)
{
    *out << testing::PrintToString(s.text) << " selected " << s.start << ".." << s.end << ", item " << s.chosen
         << (s.open ? ", list open" : "");
}

BoxState Read(CTsWComboBox& box)
{
    const HWND window = box.GetSafeHwnd();
    const auto selection = static_cast<DWORD>(::SendMessageW(window, CB_GETEDITSEL, 0, 0));
    return {box.GetWindowText(), LOWORD(selection), HIWORD(selection), box.GetCurSel(),
            ::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0) != FALSE};
}

std::string KeyName(Key key, unsigned modifiers)
{
    static const char* const kNames[] = {"Page Up", "Page Down", "Home", "End",    "Left",  "Right", "Up", "Down",
                                         "Tab",     "Enter",     "Escape", "Space", "Delete", "keypad Enter", "F4",
                                         "Backspace", "Insert"};
    std::string name;
    if (modifiers & uidrive::kShift)
        name += "Shift+";
    if (modifiers & uidrive::kControl)
        name += "Ctrl+";
    if (modifiers & uidrive::kAlt)
        name += "Alt+";
    return name + kNames[static_cast<int>(key)];
}

struct Press {
    Key key;
    unsigned modifiers;
};

void Click(CTsWComboBox& box)
{
    RECT client{};
    box.GetClientRect(&client);
    const HWND reached = uidrive::Click(box.GetSafeHwnd(), POINT{8, client.bottom / 2});
    ASSERT_EQ(reached, box.GetSafeHwnd()) << "the press reached id " << ::GetDlgCtrlID(reached);
    ASSERT_EQ(::GetFocus(), box.GetSafeHwnd());
}

// Opens the box's list as a user does with the pointer: a click on its arrow.
void ClickTheArrow(CTsWComboBox& box)
{
    RECT client{};
    box.GetClientRect(&client);
    const HWND reached = uidrive::Click(box.GetSafeHwnd(), POINT{client.right - 8, client.bottom / 2});
    ASSERT_EQ(reached, box.GetSafeHwnd()) << "the press reached id " << ::GetDlgCtrlID(reached);
}

std::wstring Clipboard()
{
    return QGuiApplication::clipboard()->text().toStdWString();
}

}  // namespace

void ExpectFieldKeysMoveTheCaret(CTsWComboBox& box, const std::function<void()>& settle)
{
    const int count = box.GetCount();
    ASSERT_GE(count, 2);
    const auto press = [&](Key key, unsigned modifiers) {
        uidrive::PressKey(key, static_cast<uidrive::Modifiers>(modifiers));
        settle();
    };

    // Where Tab goes from the box with nothing typed: a capital typed before it must not change that.
    settle();  // a window just shown is active before the first press
    Click(box);
    press(Key::tab, uidrive::kNoModifier);
    const HWND next = ::GetFocus();
    ASSERT_NE(next, box.GetSafeHwnd());
    ExpectTabGoesOnAfterACapital(box.GetSafeHwnd(), next);

    Click(box);
    press(Key::end, uidrive::kNoModifier);
    press(Key::home, uidrive::kShift);
    press(Key::del, uidrive::kNoModifier);
    uidrive::TypeKeys(L"ab Cd");
    settle();
    const std::wstring word = L"ab Cd";
    BoxState expected = Read(box);
    ASSERT_EQ(expected.text, word);
    ASSERT_EQ(expected.start, 5);
    ASSERT_EQ(expected.end, 5);
    ASSERT_FALSE(expected.open);

    // Each key with the field's selection it leaves: the text and the list stay as they are.
    struct CaretRow {
        Key key;
        unsigned modifiers;
        int start;
        int end;
    };
    const unsigned shift = uidrive::kShift, ctrl = uidrive::kControl, none = uidrive::kNoModifier;
    const CaretRow caretRows[] = {
        {Key::left, none, 4, 4},        {Key::left, ctrl, 3, 3},         {Key::left, ctrl, 0, 0},
        {Key::right, none, 1, 1},       {Key::end, none, 5, 5},          {Key::home, shift, 0, 5},
        {Key::end, none, 5, 5},         {Key::left, shift | ctrl, 3, 5}, {Key::left, shift, 2, 5},
        {Key::home, none, 0, 0},        {Key::right, ctrl, 3, 3},        {Key::right, shift, 3, 4},
        {Key::end, shift, 3, 5},        {Key::right, shift | ctrl, 3, 5}, {Key::home, none, 0, 0},
        {Key::right, shift | ctrl, 0, 3}, {Key::end, none, 5, 5},
    };
    const auto walkCaret = [&](const char* where) {
        for (const CaretRow& row : caretRows) {
            SCOPED_TRACE(where + (" " + KeyName(row.key, row.modifiers)));
            press(row.key, row.modifiers);
            expected.start = row.start;
            expected.end = row.end;
            EXPECT_EQ(Read(box), expected);
        }
    };
    walkCaret("list closed");

    // With the list open the keys still move the caret; Escape closes it, the word kept.
    press(Key::f4, none);
    expected.open = true;
    ASSERT_EQ(Read(box), expected) << "F4";  // Escape on a closed list would close the window
    walkCaret("list open");
    press(Key::escape, none);
    expected.open = false;
    EXPECT_EQ(Read(box), expected) << "Escape";

    // The list's keys: each chooses an item (its text in the field, all of it) or opens or closes
    // the list, as in a drop-down list.
    struct ListRow {
        Key key;
        unsigned modifiers;
        int step;  // the items the choice moves, to the first or last at most
        bool open;
    };
    const unsigned alt = uidrive::kAlt;
    const ListRow listRows[] = {
        {Key::down, none, 1, false},     {Key::page_down, none, 8, false}, {Key::up, none, -1, false},
        {Key::page_up, none, -8, false}, {Key::down, alt, 0, true},        {Key::down, none, 1, true},
        {Key::up, alt, 0, false},        {Key::f4, none, 0, true},         {Key::up, none, -1, true},
        {Key::f4, none, 0, false},
    };
    int chosen = expected.chosen;
    for (const ListRow& row : listRows) {
        SCOPED_TRACE(KeyName(row.key, row.modifiers));
        press(row.key, row.modifiers);
        const BoxState now = Read(box);
        if (row.step != 0)
            chosen = std::clamp(chosen + row.step, 0, count - 1);
        EXPECT_EQ(now.chosen, chosen);
        EXPECT_EQ(now.open, row.open);
        if (chosen >= 0) {
            std::wstring item;
            box.GetLBText(chosen, item);
            EXPECT_EQ(now.text, item);
        }
    }
}

void ExpectTypingReachesTheOpenField(CTsWComboBox& box, Language language, const std::function<void()>& settle)
{
    ASSERT_GE(box.GetCount(), 2);
    const auto press = [&](Key key, unsigned modifiers = uidrive::kNoModifier) {
        uidrive::PressKey(key, static_cast<uidrive::Modifiers>(modifiers));
        settle();
    };
    const auto type = [&](const std::wstring& text) {
        uidrive::TypeKeys(text);
        settle();
    };

    settle();  // a window just shown is active before the first press
    Click(box);
    press(Key::end);
    press(Key::home, uidrive::kShift);
    press(Key::del);
    BoxState expected = Read(box);
    ASSERT_EQ(expected.text, L"");
    ASSERT_FALSE(expected.open);
    const int chosen = expected.chosen;

    // Each step with the state it leaves: typing, Backspace and Delete edit the field as they do
    // with the list closed, and the list stays open; Enter and Escape close it, the typed text
    // kept, as the keys chose no item.
    struct Row {
        const char* step;
        std::function<void()> act;
        BoxState after;
    };
    const Row rows[] = {
        {"F4", [&] { press(Key::f4); }, {L"", 0, 0, chosen, true}},
        {"ab", [&] { type(L"ab"); }, {L"ab", 2, 2, chosen, true}},
        {"Backspace", [&] { press(Key::backspace); }, {L"a", 1, 1, chosen, true}},
        {"Enter", [&] { press(Key::enter); }, {L"a", 1, 1, chosen, false}},
        {"F4 again", [&] { press(Key::f4); }, {L"a", 1, 1, chosen, true}},
        {"Cd", [&] { type(L"Cd"); }, {L"aCd", 3, 3, chosen, true}},
        {"Home", [&] { press(Key::home); }, {L"aCd", 0, 0, chosen, true}},
        {"Delete", [&] { press(Key::del); }, {L"Cd", 0, 0, chosen, true}},
        {"Escape", [&] { press(Key::escape); }, {L"Cd", 0, 0, chosen, false}},
        // A word the Chinese input commits lands at the caret as typing does.
        {"F4 for the input method",
         [&] {
             press(Key::f4);
             // Its candidates show at the field's caret, not at the open list.
             RECT caret{}, field{};
             ASSERT_TRUE(uidrive::InputMethodCaret(caret)) << "nothing takes the input method's text";
             ::GetWindowRect(box.GetSafeHwnd(), &field);
             const POINT middle{(caret.left + caret.right) / 2, (caret.top + caret.bottom) / 2};
             EXPECT_TRUE(::PtInRect(&field, middle)) << middle.x << "," << middle.y;
         },
         {L"Cd", 0, 0, chosen, true}},
        {"input method",
         [&] {
             EXPECT_TRUE(uidrive::CommitText(L"\u4E2D\u6587")) << "nothing takes the input method's text";
             settle();
         },
         {L"\u4E2D\u6587Cd", 2, 2, chosen, true}},
        {"Enter after the input method", [&] { press(Key::enter); }, {L"\u4E2D\u6587Cd", 2, 2, chosen, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        row.act();
        EXPECT_EQ(Read(box), row.after);
    }

    // An item the keys chose in the open list after typing is what Enter takes.
    press(Key::f4);
    type(L"x");
    press(Key::down);
    const BoxState down = Read(box);
    ASSERT_TRUE(down.open);
    ASSERT_EQ(down.chosen, std::min(chosen + 1, box.GetCount() - 1));
    std::wstring item;
    box.GetLBText(down.chosen, item);
    EXPECT_EQ(down.text, item);
    press(Key::enter);
    const BoxState taken = Read(box);
    EXPECT_FALSE(taken.open);
    EXPECT_EQ(taken.chosen, down.chosen);
    EXPECT_EQ(taken.text, item);

    // The edit's keys, each with the field and the clipboard it leaves, with the list closed and
    // then with it open: they act on the field alike, and the open list stays open.
    const bool chinese = language == Language::Chinese;
    const std::wstring word = chinese ? L"\u4E2D\u6587" : L"ab Cd";
    press(Key::end);
    press(Key::home, uidrive::kShift);
    press(Key::del);
    if (chinese) {
        EXPECT_TRUE(uidrive::CommitText(word)) << "nothing takes the input method's text";
        settle();
    } else {
        type(word);
    }
    const int n = static_cast<int>(word.size());
    const BoxState typed{word, n, n, taken.chosen, false};
    ASSERT_EQ(Read(box), typed);
    const auto letter = [&](char c, unsigned modifiers) {
        uidrive::PressLetter(c, static_cast<uidrive::Modifiers>(modifiers));
        settle();
    };
    const unsigned ctrl = uidrive::kControl, shift = uidrive::kShift;
    struct Shortcut {
        const char* name;
        std::function<void()> act;
        std::wstring text;
        int start;
        int end;
        std::wstring clipboard;
    };
    const std::wstring last = word.substr(word.size() - 1);
    const Shortcut shortcuts[] = {
        {"Ctrl+A", [&] { letter('a', ctrl); }, word, 0, n, L""},
        {"Ctrl+C", [&] { letter('c', ctrl); }, word, 0, n, word},
        {"Ctrl+X", [&] { letter('x', ctrl); }, L"", 0, 0, word},
        {"Ctrl+V", [&] { letter('v', ctrl); }, word, n, n, word},
        {"Ctrl+Z", [&] { letter('z', ctrl); }, L"", 0, 0, word},
        {"Ctrl+Shift+Z", [&] { letter('z', ctrl | shift); }, word, n, n, word},
        {"Shift+Left", [&] { press(Key::left, shift); }, word, n - 1, n, word},
        {"Ctrl+Insert", [&] { press(Key::insert, ctrl); }, word, n - 1, n, last},
        {"Shift+Home", [&] { press(Key::home, shift); }, word, 0, n, last},
        {"Shift+Delete", [&] { press(Key::del, shift); }, L"", 0, 0, word},
        {"Shift+Insert", [&] { press(Key::insert, shift); }, word, n, n, word},
    };
    const auto walkShortcuts = [&](const char* where, bool open) {
        QGuiApplication::clipboard()->clear();
        for (const Shortcut& row : shortcuts) {
            SCOPED_TRACE(std::string(where) + " " + row.name);
            row.act();
            EXPECT_EQ(Read(box), (BoxState{row.text, row.start, row.end, typed.chosen, open}));
            EXPECT_EQ(Clipboard(), row.clipboard);
        }
    };
    walkShortcuts("list closed", false);
    ClickTheArrow(box);
    settle();
    ASSERT_EQ(Read(box), (BoxState{word, n, n, typed.chosen, true})) << "a click on the arrow";
    walkShortcuts("list open", true);
    press(Key::escape);
    EXPECT_EQ(Read(box), typed) << "Escape";
}

}  // namespace pagetest
