#pragma once
// The toolkit widget that shows one window: it paints through the window's messages and turns
// the toolkit's input events into mouse, keyboard and focus messages.

#include "ui/messages.h"
#include "ui/top_level.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace platform::ui {

class WindowWidget : public QWidget {
public:
    WindowWidget(HWND window, QWidget* parent, Qt::WindowFlags flags);

    HWND Handle() const { return window_; }
    // Starts (or restarts) the hover countdown of TrackMouseEvent.
    void StartHover(UINT ms);
    void StopHover();
    // Where the client area starts inside the widget.
    QPoint ClientOrigin() const;
    // The frame's width on each side: from the styles, or as the window's WM_NCCALCSIZE said.
    QMargins ClientMargins() const;
    QSize ClientSize() const;

    // Delivers a mouse message for a point of this widget (capture and disabled windows
    // considered).
    void DeliverMouse(UINT message, QPoint widget_point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    // Every event of the widget runs inside the dispatch guard.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Hover();
    void ForwardActivation();
    // The window that hears the keys this widget gets.
    HWND KeyWindow() const;
    // The widget that takes an input method's text in place of this one (the field of the combo
    // box whose open list this is), or nullptr.
    QWidget* InputMethodTaker() const;
    // Sends WM_PAINT with a DC on `client`; false when the window went while it painted. With
    // `presented`, a whole picture the paint copied onto the whole client is handed back there
    // instead of copied (see CreatePresentingDC).
    bool PaintClient(QImage& client, QImage* presented = nullptr);

    HWND window_;
    QImage opaque_client_;  // the client area of an opaquely painting window, kept between paints
    QTimer hover_;
    CaptionDrag drag_;
};

// The window a mouse message at a screen point over `under` goes to: the window holding the
// capture, else `under` or, while it is transparent to the mouse (a static without
// SS_NOTIFY), its parent; nullptr when that window takes no input (it or an ancestor is
// disabled).
HWND MouseTarget(HWND under, QPoint global);

// Keys: the virtual-key code of a toolkit key (0 when it has none).
UINT VirtualKeyOf(int qt_key);

// Offers a message to PreTranslateMessage of its window and then of each parent up to the
// top-level window, as the message pump does before dispatching; true when one took it (or
// the window went away on the way).
bool PreTranslate(MSG& message);

// Routes a key message as the message pump would: PreTranslateMessage from the window up to
// its top-level window, then the dialog keys (Enter, Escape), then the window. Returns true
// when something took it.
bool RouteKey(HWND window, UINT message, WPARAM key, LPARAM flags);

}  // namespace platform::ui
