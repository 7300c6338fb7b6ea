#pragma once
// Which of Shift, Ctrl and Alt GetKeyState answers held: those that came with the key or pointer
// input being handled, taken from each input event before any widget or filter of the layer
// handles it, whichever route (a window, an edit's or a combo box's field, a popup) it takes.

namespace platform::ui {

// Watches the application's input from now on; the first window made calls it, later calls do
// nothing.
void WatchHeldKeys();

}  // namespace platform::ui
