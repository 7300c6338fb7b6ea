#pragma once
// Works windows as a user would: the pointer and the keyboard reach them through the toolkit's
// own input events, so every handler on the way (hit testing, capture, notifications, dialog
// keys) runs as it does for a person. For the tests and the lab driver.
//
// A pointer action names a window and a point of its client area only to find a place on the
// screen: the press lands on whatever window the user sees there inside that window's
// top-level window (a sibling on top, a parent that cuts the window off, a popup that holds
// the pointer). Each returns the window the message went to, nullptr when none took it (the
// place is off every window, or the window there is disabled), so a test can assert that it
// reached the control it meant. A press that opens a modal popup returns when the popup has
// closed: post the popup's answer beforehand (platform::PostToUiThread), it runs in the
// popup's loop.

#include "platform/core/win32_types.h"

#include <functional>
#include <string>

namespace uidrive {

// Modifier keys held during a pointer action or a key press; or them together.
enum Modifiers : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

// Keys that type no text.
// keypad_enter: the Enter key of the number pad.
enum class Key { page_up, page_down, home, end, left, right, up, down, tab, enter, escape, space, del, keypad_enter, f4,
                 backspace, insert };

// The window a press at the point would reach, without pressing.
HWND WindowAt(HWND window, POINT client_point);

enum class Button { left, right };

// A press and release at a point of the window's client area (its centre when no point is
// given). The pointer moves there first, as a mouse does. A control that waits for the release
// inside its press (to tell a click from a drag) gets it there.
HWND Click(HWND window, POINT client_point, Modifiers modifiers = kNoModifier, Button button = Button::left);
HWND Click(HWND window);
// Two clicks close enough in time and place to count as a double click.
HWND DoubleClick(HWND window, POINT client_point, Modifiers modifiers = kNoModifier);

// The steps of a drag, each at a point of the window's client area: the button goes down,
// the pointer moves (with the buttons still down), the button comes up. Move without a press
// before it hovers. A press or release away from the pointer moves it there first.
HWND Press(HWND window, POINT client_point, Button button = Button::left, Modifiers modifiers = kNoModifier);
HWND Move(HWND window, POINT client_point, Modifiers modifiers = kNoModifier);
HWND Release(HWND window, POINT client_point, Button button = Button::left, Modifiers modifiers = kNoModifier);

// Turns the wheel under the point by whole notches: positive away from the user (up).
HWND Wheel(HWND window, POINT client_point, int notches, Modifiers modifiers = kNoModifier);

// A key pressed and released, with the modifiers held, into the window that has the focus
// (click a control first to give it the focus); returns that window.
HWND PressKey(Key key, Modifiers modifiers = kNoModifier);
// A letter's key (a to z) pressed and released with the modifiers held, a shortcut such as Ctrl+C,
// into the window that has the focus; returns that window. It comes with the text the window
// system gives the chord: with Ctrl the letter's control character, which types nothing.
HWND PressLetter(char letter, Modifiers modifiers);

// One key press per character into an edit.
void Type(HWND edit, const std::wstring& text);
// Text typed as a keyboard sends it, into the window that has the focus: every character a key
// pressed and released through the window system, a capital letter with Shift pressed before it
// and let go after. Letters, digits and spaces of ASCII.
void TypeKeys(const std::wstring& text);
// Text an input method commits (a word chosen in the Chinese input), delivered as the window
// system's input method hands it over: to the toolkit's focus object, when that takes input
// methods. False when nothing there takes it.
bool CommitText(const std::wstring& text);
// Where on the screen the input method shows its candidates: the caret's rectangle the toolkit's
// focus object gives it. False when the focus takes no input method.
bool InputMethodCaret(RECT& screen);

// The toolkit's own file chooser, a modal window that is none of ours: whether one is shown,
// and an answer as a user types it, key by key into its name field (all of it replaced by the
// path), ended with Enter. False when no chooser is shown.
bool FileChooserShown();
bool AnswerFileChooser(const std::wstring& path);
// Runs the event loop until done() holds or the time (real milliseconds) is up; done().
bool WaitUntil(const std::function<bool()>& done, unsigned ms);
// The window with its children as the screen shows it, as a PNG file.
bool SavePng(HWND window, const std::string& path);

}  // namespace uidrive
