// The standard edit control over the toolkit's line editor: read-only, password and digits-only
// styles (also when changed later), selection, a length limit counted in UTF-16 units, the
// colours of WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC while read-only or disabled) and EN_
// notifications to the parent. A password edit hides its text behind one character ("*" unless
// EM_SETPASSWORDCHAR gives another), every character at once.

#include "platform/core/color.h"
#include "platform/core/dispatch_guard.h"
#include "gdi/CDC.h"
#include "gdi/gdi_objects.h"
#include "gdi/qt_fonts.h"
#include "ui/control_behaviours.h"
#include "ui/field_editor.h"
#include "ui/paint.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

#include <algorithm>
#include <cwchar>
#include <map>

namespace platform::ui {

namespace {

constexpr int kDefaultLimit = 30000;
constexpr wchar_t kDefaultPasswordChar = L'*';

// The toolkit asks its style for the character that hides a password.
class PasswordStyle : public QProxyStyle {
public:
    explicit PasswordStyle(wchar_t character) : character_(character) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returned) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return static_cast<int>(character_);
        // Without a delay a typed character is masked immediately instead of being readable for a
        // moment.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    wchar_t character_;
};

// One style a character, living as long as the application (widgets do not own their style).
QStyle* PasswordStyleFor(wchar_t character)
{
    static std::map<wchar_t, QPointer<QStyle>> styles;
    QPointer<QStyle>& style = styles[character];
    // The application deletes its child styles; the QPointer then reads null, and a later call
    // makes a new style instead of returning a dangling one.
    if (style == nullptr) {
        style = new PasswordStyle(character);
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// Joins two sides: window messages arrive in Handle and are turned into calls on the line editor,
// while the editor's keys, focus and text changes come back through the event filter and the
// textChanged signal and become messages. The window's style bits are the record of read-only,
// password, alignment and disabled state; SyncStyle copies them to the editor.
class EditBehaviour : public QObject, public ControlBehaviour {
public:
    explicit EditBehaviour(UiWindow& state) : window_(state.handle), line_(new FieldEditor(state.widget))
    {
        // The limit comes before the text, so a longer initial text is cut to it. The signal is
        // connected only after the text is set, so creation sends the parent no EN_UPDATE or
        // EN_CHANGE.
        line_->setMaxLength(kDefaultLimit);
        line_->setText(QString::fromStdWString(state.text));
        line_->setCursorPosition(0);
        line_->setAttribute(Qt::WA_MacShowFocusRect, false);
        state.widget->setFocusProxy(line_);
        // Both are watched: the outer widget for its size, the line for keys and focus, which
        // reach it as the focus proxy.
        state.widget->installEventFilter(this);
        line_->installEventFilter(this);
        connect(line_, &QLineEdit::textChanged, this, [this](const QString& text) {
            detail::RunGuarded([&] {
                const HWND handle = window_;  // the parent may destroy the edit, and this object, at the first
                // The window's own copy of the text is renewed before the parent is told, so a
                // handler that reads it finds the new text.
                if (UiWindow* window = FindUiWindow(handle))
                    window->text = text.toStdWString();
                Notify(EN_UPDATE);
                if (IsWindow(handle))
                    Notify(EN_CHANGE);
            });
        });
        Layout();
        SyncStyle();
    }

    ~EditBehaviour() override
    {
        // The line belongs to the widget, not to this object, and may be gone already; the
        // QPointer is null then.
        if (line_ != nullptr)
            line_->removeEventFilter(this);
    }

    // True means the message is finished with the given result; false leaves it to the generic
    // default, as all messages are once the line is gone.
    bool Handle(HWND, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override
    {
        if (line_ == nullptr)
            return false;
        switch (message) {
        case WM_SETTEXT: {
            const HWND handle = window_;
            result = TRUE;
            line_->setText(lparam != 0 ? QString::fromWCharArray(reinterpret_cast<LPCWSTR>(lparam)) : QString());
            // The caret goes to the start, so a text longer than the box shows its beginning; unless
            // the change notification destroyed the edit, and this object with it.
            if (IsWindow(handle))
                line_->setCursorPosition(0);
            return true;
        }
        case WM_GETTEXT: {
            auto* out = reinterpret_cast<LPWSTR>(lparam);
            if (out == nullptr || wparam == 0)
                return true;
            const std::wstring text = line_->text().toStdWString();
            // wparam is the buffer's size with the terminator. "Rename" into a buffer of 4 copies
            // min(6, 3) = 3 characters, "Ren", then the zero, and the result is 3.
            const size_t count = std::min(text.size(), static_cast<size_t>(wparam) - 1);
            std::wmemcpy(out, text.data(), count);
            out[count] = L'\0';
            result = static_cast<LRESULT>(count);
            return true;
        }
        // Counted in wchar_t after conversion, the unit WM_GETTEXT copies, so this length plus one
        // is a buffer that holds the whole text.
        case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(line_->text().toStdWString().size()); return true;
        case WM_SETFONT:
            if (const QFont* font = QtFontOf(reinterpret_cast<HFONT>(wparam)))
                line_->setFont(*font);
            return false;  // the generic default keeps the handle
        // SyncStyle reads WS_DISABLED from the window, so the bit must be changed before this
        // message is sent.
        case WM_ENABLE: SyncStyle(); return false;
        case WM_SETFOCUS: Notify(EN_SETFOCUS); return true;
        case WM_KILLFOCUS: Notify(EN_KILLFOCUS); return true;
        case WM_GETDLGCODE: result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS; return true;
        case EM_GETSEL: {
            // Without a selection both ends are the caret's position. Packing them into 16-bit
            // halves loses nothing, as the length limit is at most 32767.
            const int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
            const int end = line_->hasSelectedText() ? line_->selectionEnd() : start;
            if (wparam != 0)
                *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(start);
            if (lparam != 0)
                *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(end);
            result = MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
            return true;
        }
        case EM_SETSEL: SetSelection(static_cast<int>(static_cast<LONG_PTR>(wparam)), static_cast<int>(lparam)); return true;
        case EM_REPLACESEL:
            // The insertion replaces the selected text and notifies the parent through
            // textChanged. Nothing of this object is used afterwards, since the parent may have
            // destroyed it.
            if (lparam != 0)
                line_->insert(QString::fromWCharArray(reinterpret_cast<LPCWSTR>(lparam)));
            return true;
        case EM_LIMITTEXT:
            // 0 asks for the largest limit, and larger values are cut to it: 50000 gives 32767.
            line_->setMaxLength(wparam == 0 ? 32767 : static_cast<int>(std::min<WPARAM>(wparam, 32767)));
            return true;
        case EM_GETLIMITTEXT: result = line_->maxLength(); return true;
        case EM_SETREADONLY: SetStyleBit(ES_READONLY, wparam != 0); result = TRUE; return true;
        case EM_SETPASSWORDCHAR:
            // The character is stored before the style bit is set, because SyncStyle picks the
            // password style by it. 0 shows the text plainly and keeps the last character.
            if (wparam != 0)
                password_char_ = static_cast<wchar_t>(wparam);
            SetStyleBit(ES_PASSWORD, wparam != 0);
            return true;
        // Paint fills the background itself, so there is nothing to erase beforehand.
        case WM_ERASEBKGND: result = TRUE; return true;
        case WM_PAINT: Paint(); return true;
        default: return false;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (line_ == nullptr)
            return false;
        if (watched != line_) {
            if (event->type() == QEvent::Resize)
                Layout();
            return false;
        }
        bool eaten = false;
        detail::RunGuarded([&] { eaten = FilterLineEvent(event); });
        return eaten;
    }

private:
    bool FilterLineEvent(QEvent* event)
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The toolkit can focus the line by itself, by a click for instance; the window's
            // focus has to follow. The test keeps SetFocus from being repeated when the change
            // began there.
            if (GetFocus() != window_)
                SetFocus(window_);
            return false;
        case QEvent::KeyPress: {
            // Style bits may have been changed directly with SetWindowLongW, which tells this
            // object nothing; they are brought up to date before the key takes effect.
            SyncStyle();
            auto* key_event = static_cast<QKeyEvent*>(event);
            const UINT key = VirtualKeyOf(key_event->key());
            // The key is offered to the window's side first, and the editor sees it only if it was
            // not taken there. Keys without a virtual key code, 0, go straight on.
            if (key != 0 && RouteKey(window_, WM_KEYDOWN, key, MAKELPARAM(1, 0)))
                return true;
            if (!IsWindow(window_))
                return true;
            const QString text = key_event->text();
            const bool digits_only = (GetWindowLongW(window_, GWL_STYLE) & ES_NUMBER) != 0;
            // Only printable characters are refused: "a" is stopped, "7" passes, and so does
            // Backspace, whose text is a control character.
            if (digits_only && !text.isEmpty() && text[0].isPrint() && !text[0].isDigit())
                return true;  // a digits-only edit refuses other characters
            return false;
        }
        case QEvent::KeyRelease: {
            const UINT key = VirtualKeyOf(static_cast<QKeyEvent*>(event)->key());
            return key != 0 && RouteKey(window_, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
        }
        default: return false;
        }
    }

    void Notify(UINT code)
    {
        if (!IsWindow(window_))
            return;
        // Sent, not posted: the parent handles it before this returns and may destroy the edit
        // meanwhile, so a caller must check a saved handle before going on.
        SendMessageW(GetParent(window_), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window_)), static_cast<WORD>(code)),
                     reinterpret_cast<LPARAM>(window_));
    }

    void Layout()
    {
        RECT client;
        if (GetClientRect(window_, &client) && line_ != nullptr) {
            const UiWindow* state = FindUiWindow(window_);
            // The line is placed in the widget's coordinates, where the client area may begin
            // further in than 0, 0.
            const QPoint origin = state != nullptr && state->widget ? state->widget->ClientOrigin() : QPoint();
            line_->setGeometry(origin.x(), origin.y(), client.right, client.bottom);
        }
    }

    void SetStyleBit(DWORD bit, bool on)
    {
        const auto style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
        SetWindowLongW(window_, GWL_STYLE, static_cast<LONG_PTR>(on ? (style | bit) : (style & ~bit)));
        SyncStyle();
    }

    void SyncStyle()
    {
        const auto style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
        line_->setReadOnly((style & ES_READONLY) != 0);
        line_->setEnabled(!(style & WS_DISABLED));
        const bool password = (style & ES_PASSWORD) != 0;
        // There is one style object for each character, so comparing pointers is enough to avoid
        // setting the same style again at every key press.
        if (password && line_->style() != PasswordStyleFor(password_char_))
            line_->setStyle(PasswordStyleFor(password_char_));
        line_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
        // ES_CENTER wins when both bits are set. Only the horizontal part is given; FieldEditor
        // places the line vertically.
        line_->SetHorizontalAlignment((style & ES_CENTER)  ? Qt::AlignHCenter
                                      : (style & ES_RIGHT) ? Qt::AlignRight
                                                           : Qt::AlignLeft);
    }

    void SetSelection(int start, int end)
    {
        const int length = static_cast<int>(line_->text().size());
        if (start == -1) {
            line_->deselect();
            return;
        }
        // A negative or too large end means the end of the text. In "Rename", 0 and -1 select all
        // six characters, and 4 and 2 are swapped to select "na".
        if (end < 0 || end > length)
            end = length;
        start = std::clamp(start, 0, length);
        if (start > end)
            std::swap(start, end);
        line_->setSelection(start, end - start);
    }

    // The parent colours the edit: the brush fills behind the text, the DC's text colour draws it.
    void Paint()
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        if (dc != nullptr) {
            const auto style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
            const UINT message = (style & (ES_READONLY | WS_DISABLED)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
            // The parent sets the text colour on this DC while it answers, so GetTextColor has to
            // come after the message.
            auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(GetParent(window_), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)));
            RECT client;
            GetClientRect(window_, &client);
            QColor base = Qt::transparent;
            // Without a usable brush nothing is filled, and the line's transparent base lets what
            // is behind it show.
            if (const auto* fill = detail::Find<detail::BrushObject>(brush); fill != nullptr && !fill->hollow) {
                FillRect(dc, &client, brush);
                base = ToQColor(fill->colour);
            }
            QPalette palette = line_->palette();
            const QColor text = ToQColor(GetTextColor(dc));
            // Setting a palette makes the line repaint, so it is set only on a change; otherwise
            // painting could keep asking for more painting.
            if (palette.color(QPalette::Base) != base || palette.color(QPalette::Text) != text) {
                palette.setColor(QPalette::Base, base);
                palette.setColor(QPalette::Text, text);
                line_->setPalette(palette);
            }
        }
        EndPaint(window_, &paint);
    }

    // A handle rather than a pointer, so that IsWindow can tell whether the window still exists.
    HWND window_;
    QPointer<FieldEditor> line_;
    wchar_t password_char_ = kDefaultPasswordChar;
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeEditBehaviour(UiWindow& window)
{
    // The window must already have its handle and widget: the constructor uses both without a
    // check.
    return std::make_unique<EditBehaviour>(window);
}

}  // namespace platform::ui
