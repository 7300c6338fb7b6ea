#pragma once
// The keys of an editable combo box (a drop-down with a field), pressed as a user presses them.

#include "platform/core/win32_types.h"

#include <functional>

class CTsWComboBox;

namespace pagetest {

enum class Language : int;

// Clicks into the box's field and types a word there, then presses the keys of a table: Left,
// Right, Home and End, alone, with Shift (selecting) and with Ctrl (by word), move the caret in
// the field, with the list open too, and leave the text, the list's choice and whether it is open
// alone; Up, Down, Page Up, Page Down, F4 and Alt+Down/Up choose from the list as a drop-down list
// does. A capital typed into the field, then Tab, goes where Tab goes without one, and Shift+Tab
// comes back. `settle` lets what a key set off arrive (a page the choice loads). The box needs two
// items at least.
void ExpectFieldKeysMoveTheCaret(CTsWComboBox& box, const std::function<void()>& settle);

// Clicks into the box's field and empties it, then works it with the list open as a user does:
// characters typed, Backspace, Delete and an input method's word edit the field with the list
// left open; Enter and Escape close the list and keep the typed text; an item chosen by Down in
// the open list after typing is what Enter takes. Then a word of the language (typed in English,
// given by the input method in Chinese) is selected, copied, cut, pasted back and the paste undone
// and redone by the edit's keys (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Insert,
// Shift+Delete, Shift+Insert), with the list closed and with it opened by a click on its arrow:
// the same field, clipboard and selection both ways, and the open list stays open.
void ExpectTypingReachesTheOpenField(CTsWComboBox& box, Language language, const std::function<void()>& settle);

}  // namespace pagetest
