#pragma once
// The toolkit side of windows, for tests that look at pixels.

#include "ui/messages.h"

#include <QImage>

namespace platform::ui {

// The window as the screen would show it, with its children (window coordinates); a null
// image for a window without a widget.
QImage GrabWindow(HWND window);

}  // namespace platform::ui
