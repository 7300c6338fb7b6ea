#pragma once
// The program's windows come over other programs' windows, as a user asks by starting it again.

namespace platform::ui {

// The shown top-level windows, a minimised one restored, come to the front in the order they
// lie (a modal popup stays over the window it blocks), and the topmost is activated.
void BringToFront();

}  // namespace platform::ui
