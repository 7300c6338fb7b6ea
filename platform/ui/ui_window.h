#pragma once
// The user interface layer's side of a window handle: the toolkit widget that shows it, the
// MFC object attached to it (if any), the standard control behind it, and the state that
// Win32 keeps per window (text, font, shape, mouse tracking). UI thread only.

#include "ui/messages.h"

#include <QPointer>
#include <QRegion>

#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace platform::ui {

class WindowWidget;

// The default processing of one window class (a button, a static...): handles what the
// class does by itself; returns false to leave the message to the generic default.
class ControlBehaviour {
public:
    virtual ~ControlBehaviour() = default;
    virtual bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) = 0;
    // The height the window takes when `requested` is asked for (a combo box keeps its own).
    virtual int AdjustHeight(int requested) { return requested; }
};

enum class WindowKind {
    generic,
    dialog,
    button,
    static_text,
    edit,
    combo,
    combo_list,
    tooltip,
    header,
    list_view,
    tree_view,
    scroll_bar,
    progress,
};

struct UiWindow {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::generic;
    UINT class_style = 0;
    QPointer<WindowWidget> widget;
    CWnd* attached = nullptr;               // the program's object for this window
    std::unique_ptr<CWnd> stand_in;         // handed out by CWnd::FromHandle when none is attached
    std::unique_ptr<ControlBehaviour> behaviour;
    std::wstring text;
    HFONT font = nullptr;
    bool has_shape = false;
    QRegion shape;                          // window coordinates
    bool track_leave = false;
    bool track_hover = false;
    UINT hover_ms = 400;
    bool erase_pending = true;
    HDC paint_dc = nullptr;                 // during WM_PAINT: the DC of the client area
    HDC frame_dc = nullptr;                 // during WM_NCPAINT: the DC of the whole window
    HICON icons[2] = {nullptr, nullptr};    // ICON_SMALL, ICON_BIG: not owned
    bool tooltips = false;                  // EnableToolTips: the thread's tooltip watches it
    UINT ui_state = 0;                      // UISF_* flags: the keyboard cues it hides (keyboard_cues.h)
    bool has_client_insets = false;         // set by the window's answer to WM_NCCALCSIZE
    RECT client_insets{0, 0, 0, 0};         // left, top, right, bottom widths of the frame
    bool has_colour_key = false;            // a layered top-level window: this colour is see-through
    COLORREF colour_key = 0;
    bool opaque_paint = false;              // WM_PAINT covers the client area with opaque pixels
    long long stacked = 0;                  // a top-level window's place among the others (stacking.h)
    bool topmost = false;
    int modal_level = 0;                    // depth of the modal loop it runs, 0 for none
};

// Null for a window not made by this layer or already destroyed.
UiWindow* FindUiWindow(HWND window);
// Every window of this layer that still stands.
std::vector<HWND> AllUiWindows();

// The class name for each kind; registered on first use.
const wchar_t* ClassNameOf(WindowKind kind);
void RegisterUiClasses();

// The next window made on this thread is attached to `window` from WM_NCCREATE on.
void AttachNextWindow(CWnd* window);

// How the toolkit (and through it the window manager) is to take a top-level window of a kind,
// with its extended styles, with or without an owner.
Qt::WindowFlags TopLevelFlags(WindowKind kind, DWORD ex_style, bool owned);

// Makes the window's state and widget (at WM_NCCREATE) and ends them (after WM_NCDESTROY).
void BeginWindow(HWND window, const CREATESTRUCTW& create);
void EndWindow(HWND window);

// Makes the class behaviour of a kind of window, once its widget exists (null for plain
// windows).
std::unique_ptr<ControlBehaviour> MakeBehaviour(UiWindow& window);

// Frame thickness on each side from the styles.
int FrameWidth(DWORD style, DWORD ex_style);

// Everything a window does by itself: its class's behaviour, then the generic default.
LRESULT DefaultProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace platform::ui
