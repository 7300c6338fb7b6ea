#pragma once
// What a top-level window shows the window system: its title and icons; and what the window
// system does to it: minimise and restore, the drag by the title band (the part where
// WM_NCHITTEST answers HTCAPTION), the close request (WM_CLOSE, see WindowWidget).

#include "ui/messages.h"

#include <QPoint>

#include <string>

constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_GETICON = 0x007F;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// TRUE while the top-level window is minimised.
BOOL IsIconic(HWND window);

namespace platform::ui {

struct UiWindow;
class WindowWidget;

// Hands a top-level window's text to the window system as its title.
void ShowTitle(UiWindow& window);
// The title the window system shows for a shown top-level window: its text, or for an untitled
// one the name the toolkit puts in its place (the executable's); empty for a child, a window
// not shown and a drop-down list (which the window manager does not manage).
std::wstring WindowSystemTitle(HWND window);
// WM_SETICON and WM_GETICON; false for other messages.
bool IconDefault(UiWindow& window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

// Moves a top-level window while the left button that pressed its title band stays down, once
// the pointer has gone the platform's drag distance from the press (a tap moves nothing):
// through the window system when it can, otherwise by following the pointer.
class CaptionDrag {
public:
    // On a left press at a global position: true when it was on the title band (the press is
    // taken).
    bool Press(WindowWidget& widget, QPoint global);
    // On a move with the left button down: true while a press on the title band is held (the
    // move is taken).
    bool Move(WindowWidget& widget, QPoint global);
    // On the release: true when it ended a press on the title band.
    bool Release();

private:
    void Follow(WindowWidget& widget, QPoint global);

    enum class State { idle, pressed, system, following };
    State state_ = State::idle;
    QPoint pressed_at_;
    QPoint offset_;
};

}  // namespace platform::ui
