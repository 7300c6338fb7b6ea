#pragma once
// The message box that a call opens, met as its user meets it: once it is open, its words are
// read and measured against the box, its picture is kept beside the test binary and its OK is
// pressed.

#include <string>

namespace shelltest {

struct SeenBox {
    bool done = false;  // the box was looked for
    std::wstring text;
    // Its text, wrapped as the box draws it, within its text area above the buttons, and the box
    // within the screen.
    bool fits = false;
};

// Posted before the call that opens the box, so that it runs from the box's own loop.
void AnswerTheBox(SeenBox& seen, const std::string& picture);

}  // namespace shelltest
