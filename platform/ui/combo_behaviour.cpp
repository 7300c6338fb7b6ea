// The standard combo box: a drop-down list or an editable field over a list of items, each with
// a text (unless owner-drawn without CBS_HASSTRINGS, where the item is only its data), item
// data and a height. Sorted lists ask the parent (WM_COMPAREITEM) where an owner-drawn item
// goes; owner-drawn items and the selection field are drawn by the parent (WM_DRAWITEM), which
// also measures them (WM_MEASUREITEM). The window's height is the selection field's; the
// height asked for is the dropped list's.

#include "ui/combo_behaviour.h"

#include "platform/core/dispatch_guard.h"
#include "gdi/CDC.h"
#include "gdi/qt_fonts.h"
#include "ui/commctrl.h"
#include "ui/common_controls.h"
#include "ui/field_editor.h"
#include "ui/paint.h"
#include "ui/skin_look.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace platform::ui {

namespace {

// Items a drop-down list shows at least when the box leaves it no room of its own.
constexpr int kMinVisibleItems = 30;

constexpr int kArrowWidth = 17;
constexpr int kFieldMargin = 3;  // above and below the selection field

int CompareNoCase(const std::wstring& a, const std::wstring& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = std::towlower(static_cast<wint_t>(a[i]));
        const auto y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The modifiers held, as the field would have had them with the key.
Qt::KeyboardModifiers HeldModifiers()
{
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ShiftModifier, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    held.setFlag(Qt::ControlModifier, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
    held.setFlag(Qt::AltModifier, (GetKeyState(VK_MENU) & 0x8000) != 0);
    return held;
}

// The keys of a box's field, as in an edit: the caret keys, Backspace and Delete whatever is
// held with them; and the keys of the edit's commands (select all, the clipboard's, undo, redo)
// where what is held makes them the command as the toolkit's line edit binds it here (Ctrl+C,
// Shift+Insert, Ctrl+Shift+Z). The field's name of the key, nullptr for another key.
const Qt::Key* FieldKey(UINT key, Qt::KeyboardModifiers held)
{
    struct Row {
        UINT key;
        Qt::Key field_key;
        QKeySequence::StandardKey command;  // UnknownKey: the key is the field's whatever is held
    };
    static constexpr Row kKeys[] = {
        {VK_LEFT, Qt::Key_Left, QKeySequence::UnknownKey},      {VK_RIGHT, Qt::Key_Right, QKeySequence::UnknownKey},
        {VK_HOME, Qt::Key_Home, QKeySequence::UnknownKey},      {VK_END, Qt::Key_End, QKeySequence::UnknownKey},
        {VK_BACK, Qt::Key_Backspace, QKeySequence::UnknownKey}, {VK_DELETE, Qt::Key_Delete, QKeySequence::UnknownKey},
        {'A', Qt::Key_A, QKeySequence::SelectAll},              {'C', Qt::Key_C, QKeySequence::Copy},
        {'X', Qt::Key_X, QKeySequence::Cut},                    {'V', Qt::Key_V, QKeySequence::Paste},
        {'Z', Qt::Key_Z, QKeySequence::Undo},                   {'Z', Qt::Key_Z, QKeySequence::Redo},
        {'Y', Qt::Key_Y, QKeySequence::Redo},                   {VK_INSERT, Qt::Key_Insert, QKeySequence::Copy},
        {VK_INSERT, Qt::Key_Insert, QKeySequence::Paste},
    };
    for (const Row& row : kKeys) {
        if (row.key == key && (row.command == QKeySequence::UnknownKey ||
                               QKeyEvent(QEvent::KeyPress, row.field_key, held).matches(row.command)))
            return &row.field_key;
    }
    return nullptr;
}

}  // namespace

ComboBehaviour::ComboBehaviour(UiWindow& state) : window_(state.handle)
{
    if (Type() == CBS_DROPDOWN || Type() == CBS_SIMPLE) {
        edit_ = new FieldEditor(state.widget);
        edit_->setText(QString::fromStdWString(state.text));
        state.widget->setFocusProxy(edit_);
        edit_->installEventFilter(this);
        QObject::connect(edit_, &QLineEdit::textEdited, this, [this] {
            detail::RunGuarded([this] {
                if (dropped_)
                    FollowField();
                const HWND window = window_;  // the parent may destroy the box, and this object, at the first
                Notify(CBN_EDITUPDATE);
                if (IsWindow(window))
                    Notify(CBN_EDITCHANGE);
            });
        });
    }
    state.widget->installEventFilter(this);
    Layout();
}

ComboBehaviour::~ComboBehaviour()
{
    if (list_ != nullptr && IsWindow(list_))
        DestroyWindow(list_);
}

DWORD ComboBehaviour::Style() const
{
    return static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
}

DWORD ComboBehaviour::Type() const
{
    return Style() & 0x3;
}

bool ComboBehaviour::OwnerDrawn() const
{
    return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

bool ComboBehaviour::HasStrings() const
{
    return !OwnerDrawn() || (Style() & CBS_HASSTRINGS);
}

int ComboBehaviour::AdjustHeight(int requested)
{
    dropped_height_ = requested;
    return field_height_ + 2 * kFieldMargin;
}

void ComboBehaviour::Notify(UINT code)
{
    if (!IsWindow(window_))
        return;
    SendMessageW(GetParent(window_), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window_)), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(window_));
}

UINT ComboBehaviour::Measure(int index, ULONG_PTR data, UINT proposed)
{
    MEASUREITEMSTRUCT measure{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(window_)), static_cast<UINT>(index), 0,
                              proposed, data};
    RECT client;
    GetClientRect(window_, &client);
    measure.itemWidth = static_cast<UINT>(client.right);
    SendMessageW(GetParent(window_), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    return measure.itemHeight;
}

// Owner-drawn lists are measured when their first item comes (a fixed list once for all).
void ComboBehaviour::MeasureNew(size_t index)
{
    if (!OwnerDrawn())
        return;
    if (!measured_) {
        measured_ = true;
        const UINT field = Measure(-1, 0, static_cast<UINT>(field_height_));
        if (field != static_cast<UINT>(field_height_))
            SetFieldHeight(static_cast<int>(field));
        if (Style() & CBS_OWNERDRAWFIXED)
            item_height_ = static_cast<int>(Measure(0, items_[index].data, static_cast<UINT>(item_height_)));
    }
    if (Style() & CBS_OWNERDRAWVARIABLE)
        items_[index].height =
            static_cast<int>(Measure(static_cast<int>(index), items_[index].data, static_cast<UINT>(item_height_)));
}

size_t ComboBehaviour::SortedPosition(const Item& item)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        int order = 0;
        if (HasStrings()) {
            order = CompareNoCase(items_[i].text, item.text);
        } else {
            COMPAREITEMSTRUCT compare{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(window_)), window_,
                                      static_cast<UINT>(i), items_[i].data, static_cast<UINT>(-1), item.data, 0};
            order = static_cast<int>(
                SendMessageW(GetParent(window_), WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare)));
        }
        if (order > 0)
            return i;
    }
    return items_.size();
}

LRESULT ComboBehaviour::Insert(int index, LPARAM value, bool sort)
{
    Item item;
    if (HasStrings())
        item.text = value != 0 ? reinterpret_cast<LPCWSTR>(value) : L"";
    else
        item.data = static_cast<ULONG_PTR>(value);
    item.height = item_height_;
    size_t at = items_.size();
    if (sort && (Style() & CBS_SORT))
        at = SortedPosition(item);
    else if (index >= 0)
        at = static_cast<size_t>(index);
    if (at > items_.size())
        return CB_ERR;
    if (!IsWindow(window_))
        return CB_ERR;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
    if (selection_ >= static_cast<int>(at))
        ++selection_;
    MeasureNew(at);
    Refresh();
    return static_cast<LRESULT>(at);
}

void ComboBehaviour::Delete(size_t index)
{
    const Item item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    if (selection_ == static_cast<int>(index))
        selection_ = -1;
    else if (selection_ > static_cast<int>(index))
        --selection_;
    if (OwnerDrawn()) {
        DELETEITEMSTRUCT deleted{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(window_)), static_cast<UINT>(index), window_,
                                 item.data};
        SendMessageW(GetParent(window_), WM_DELETEITEM, deleted.CtlID, reinterpret_cast<LPARAM>(&deleted));
    }
}

int ComboBehaviour::Find(int start, const std::wstring& text, bool exact) const
{
    const int count = static_cast<int>(items_.size());
    if (count == 0)
        return CB_ERR;
    const int first = (start < -1 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const bool match = HasStrings() ? (exact ? CompareNoCase(items_[static_cast<size_t>(i)].text, text) == 0
                                                 : StartsWithNoCase(items_[static_cast<size_t>(i)].text, text))
                                        : false;
        if (match)
            return i;
    }
    return CB_ERR;
}

void ComboBehaviour::Select(int index, bool notify)
{
    if (index < -1 || index >= static_cast<int>(items_.size()))
        index = -1;
    const bool changed = selection_ != index;
    selection_ = index;
    hot_ = index;  // an open list follows the selection
    hot_follows_field_ = false;
    if (dropped_)
        ShowInList(index);
    // An owner-drawn item without a string has no text to show: its owner fills the field.
    if (edit_ != nullptr && index >= 0 && HasStrings())
        edit_->setText(QString::fromStdWString(items_[static_cast<size_t>(index)].text));
    Refresh();
    if (notify && changed)
        Notify(CBN_SELCHANGE);
}

void ComboBehaviour::SetFieldHeight(int height)
{
    field_height_ = std::max(1, height);
    RECT r;
    if (!GetWindowRect(window_, &r))
        return;
    POINT top_left{r.left, r.top};
    if (GetWindowLongW(window_, GWL_STYLE) & WS_CHILD)
        ScreenToClient(GetParent(window_), &top_left);
    MoveWindow(window_, top_left.x, top_left.y, r.right - r.left, dropped_height_, TRUE);
}

void ComboBehaviour::Refresh()
{
    InvalidateRect(window_, nullptr, TRUE);
    if (list_ != nullptr)
        InvalidateRect(list_, nullptr, TRUE);
}

RECT ComboBehaviour::FieldRect() const
{
    RECT client;
    GetClientRect(window_, &client);
    return RECT{2, 2, std::max<LONG>(2, client.right - kArrowWidth - 1), std::max<LONG>(2, client.bottom - 2)};
}

void ComboBehaviour::Layout()
{
    if (edit_ == nullptr)
        return;
    const RECT field = FieldRect();
    const UiWindow* state = FindUiWindow(window_);
    const QPoint origin = state != nullptr && state->widget ? state->widget->ClientOrigin() : QPoint();
    edit_->setGeometry(origin.x() + field.left, origin.y() + field.top, field.right - field.left, field.bottom - field.top);
}

bool ComboBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_) {
        if (event->type() == QEvent::Resize)
            Layout();
        return false;
    }
    bool eaten = false;
    detail::RunGuarded([&] {
        if (event->type() == QEvent::FocusIn && GetFocus() != window_) {
            SetFocus(window_);
        } else if (event->type() == QEvent::KeyPress && !field_has_key_) {
            const auto* key_event = static_cast<QKeyEvent*>(event);
            const UINT key = VirtualKeyOf(key_event->key());
            const QPointer<ComboBehaviour> alive(this);  // the parent may destroy the box on a key
            field_has_key_ = true;
            // The list's keys are the box's alone: left to the field, which has no use for
            // them, they would reach the box's window as well and act twice.
            eaten = key != 0 && (RouteKey(window_, WM_KEYDOWN, key, MAKELPARAM(1, 0)) || IsListKey(key));
            if (alive)
                field_has_key_ = false;
        }
    });
    return eaten;
}

// start -1 takes the selection away; end -1 (or past the text) selects to the end; the lower
// of the two is where the selection begins.
void ComboBehaviour::SelectInField(int start, int end)
{
    if (start == -1) {
        edit_->deselect();
        return;
    }
    const int length = static_cast<int>(edit_->text().size());
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, length);
    edit_->setSelection(std::min(start, end), std::abs(end - start));
}

std::wstring ComboBehaviour::Text() const
{
    if (edit_ != nullptr)
        return edit_->text().toStdWString();
    return selection_ >= 0 ? items_[static_cast<size_t>(selection_)].text : std::wstring();
}

bool ComboBehaviour::Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result)
{
    const int count = static_cast<int>(items_.size());
    const auto index = static_cast<int>(static_cast<LONG_PTR>(wparam));
    const bool valid = index >= 0 && index < count;
    switch (message) {
    case CB_ADDSTRING: result = Insert(-1, lparam, true); return true;
    case CB_INSERTSTRING: result = Insert(index, lparam, false); return true;
    case CB_DELETESTRING:
        if (!valid) {
            result = CB_ERR;
            return true;
        }
        Delete(static_cast<size_t>(index));
        Refresh();
        result = static_cast<LRESULT>(items_.size());
        return true;
    case CB_RESETCONTENT:
        while (!items_.empty() && IsWindow(window))
            Delete(items_.size() - 1);
        selection_ = -1;
        if (edit_ != nullptr)
            edit_->clear();
        Refresh();
        result = CB_OKAY;
        return true;
    case CB_GETCOUNT: result = count; return true;
    case CB_GETCURSEL: result = selection_; return true;
    case CB_SETCURSEL:
        Select(valid ? index : -1, false);
        result = valid ? index : CB_ERR;
        return true;
    case CB_GETLBTEXTLEN: result = valid ? static_cast<LRESULT>(items_[static_cast<size_t>(index)].text.size()) : CB_ERR; return true;
    case CB_GETLBTEXT: {
        if (!valid || lparam == 0) {
            result = CB_ERR;
            return true;
        }
        const std::wstring& text = items_[static_cast<size_t>(index)].text;
        std::wmemcpy(reinterpret_cast<LPWSTR>(lparam), text.c_str(), text.size() + 1);
        result = static_cast<LRESULT>(text.size());
        return true;
    }
    case CB_GETITEMDATA: result = valid ? static_cast<LRESULT>(items_[static_cast<size_t>(index)].data) : CB_ERR; return true;
    case CB_SETITEMDATA:
        if (valid)
            items_[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lparam);
        result = valid ? CB_OKAY : CB_ERR;
        return true;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        result = lparam != 0 ? Find(index, reinterpret_cast<LPCWSTR>(lparam), message == CB_FINDSTRINGEXACT) : CB_ERR;
        return true;
    case CB_SELECTSTRING: {
        const int found = lparam != 0 ? Find(index, reinterpret_cast<LPCWSTR>(lparam), false) : CB_ERR;
        if (found != CB_ERR)
            Select(found, false);
        result = found;
        return true;
    }
    case CB_SETITEMHEIGHT:
        if (index == -1) {
            SetFieldHeight(static_cast<int>(lparam));
        } else if (valid || ((Style() & CBS_OWNERDRAWVARIABLE) == 0 && index >= 0)) {
            if (Style() & CBS_OWNERDRAWVARIABLE) {
                items_[static_cast<size_t>(index)].height = static_cast<int>(lparam);
            } else {
                item_height_ = static_cast<int>(lparam);
                for (Item& item : items_)
                    item.height = item_height_;
            }
        } else {
            result = CB_ERR;
            return true;
        }
        Refresh();
        result = CB_OKAY;
        return true;
    case CB_GETITEMHEIGHT:
        result = index == -1 ? field_height_
                             : ((Style() & CBS_OWNERDRAWVARIABLE) ? (valid ? items_[static_cast<size_t>(index)].height : CB_ERR)
                                                                  : item_height_);
        return true;
    case CB_SHOWDROPDOWN: ShowList(wparam != 0, false); result = TRUE; return true;
    case CB_GETDROPPEDSTATE: result = dropped_ ? TRUE : FALSE; return true;
    case CB_GETDROPPEDCONTROLRECT:
        if (lparam != 0) {
            RECT r;
            GetWindowRect(window, &r);
            r.bottom = r.top + dropped_height_;
            *reinterpret_cast<LPRECT>(lparam) = r;
        }
        result = TRUE;
        return true;
    case CB_LIMITTEXT:
        if (edit_ != nullptr)
            edit_->setMaxLength(wparam == 0 ? 32767 : static_cast<int>(std::min<WPARAM>(wparam, 32767)));
        result = TRUE;
        return true;
    case CB_GETEDITSEL: {  // no text selected: both at the caret
        const int caret = edit_ != nullptr ? edit_->cursorPosition() : 0;
        const int start = edit_ != nullptr && edit_->hasSelectedText() ? edit_->selectionStart() : caret;
        const int end = edit_ != nullptr && edit_->hasSelectedText() ? edit_->selectionEnd() : caret;
        result = MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
        return true;
    }
    case CB_SETEDITSEL:
        if (edit_ == nullptr) {
            result = CB_ERR;
            return true;
        }
        SelectInField(static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam)));
        result = TRUE;
        return true;
    case WM_SETTEXT:
        if (edit_ != nullptr) {
            edit_->setText(lparam != 0 ? QString::fromWCharArray(reinterpret_cast<LPCWSTR>(lparam)) : QString());
            result = TRUE;
        } else {
            const int found = lparam != 0 ? Find(-1, reinterpret_cast<LPCWSTR>(lparam), true) : CB_ERR;
            if (found != CB_ERR)
                Select(found, false);
            result = found != CB_ERR ? TRUE : CB_ERR;
        }
        return true;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<LPWSTR>(lparam);
        if (out == nullptr || wparam == 0)
            return true;
        const std::wstring text = Text();
        const size_t n = std::min(text.size(), static_cast<size_t>(wparam) - 1);
        std::wmemcpy(out, text.data(), n);
        out[n] = L'\0';
        result = static_cast<LRESULT>(n);
        return true;
    }
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(Text().size()); return true;
    case WM_SETFONT:
        if (edit_ != nullptr) {
            if (const QFont* font = QtFontOf(reinterpret_cast<HFONT>(wparam)))
                edit_->setFont(*font);
        }
        return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focused_ = message == WM_SETFOCUS;
        // The window system may hand the focus to the list it just showed: the list stays open.
        if (!focused_ && dropped_ && reinterpret_cast<HWND>(wparam) != list_)
            ShowList(false, false);
        Refresh();
        Notify(focused_ ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        if (IsWindow(window))
            ShowList(!dropped_, false);
        return true;
    case WM_KEYDOWN: Key(static_cast<UINT>(wparam)); return true;
    case WM_CHAR:
        // A character that reached the box past its field (the open list holds the keys) is
        // typed there, as the field would have taken it.
        if (edit_ != nullptr && !field_has_key_ && wparam >= 0x20 && wparam != 0x7F)
            TypeInField(static_cast<wchar_t>(wparam));
        else if (edit_ == nullptr && wparam >= 0x20) {
            const int found = Find(selection_, std::wstring(1, static_cast<wchar_t>(wparam)), false);
            if (found != CB_ERR)
                Select(found, true);
        }
        return true;
    case WM_GETDLGCODE:
        result = DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTMESSAGE : 0) | (edit_ != nullptr ? DLGC_HASSETSEL : 0);
        return true;
    case EM_SETSEL:  // the field, as an edit: a box reached by Tab has its text selected
        if (edit_ != nullptr)
            SelectInField(static_cast<int>(static_cast<LONG_PTR>(wparam)), static_cast<int>(lparam));
        return true;
    case WM_ENABLE:
        if (edit_ != nullptr)
            edit_->setEnabled(wparam != 0);
        Refresh();
        return true;
    case WM_ERASEBKGND: result = TRUE; return true;
    case WM_PAINT: Paint(); return true;
    default: return false;
    }
}

// Left, Right, Home, End, Backspace and Delete belong to a box's field, as in an edit: they move
// its caret, by word with Ctrl, selecting with Shift, and delete; so do the edit's commands
// (Ctrl+A, the clipboard's Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Insert, Shift+Insert, Shift+Delete,
// undo and redo). Only a box without a field chooses its items by the caret keys.
void ComboBehaviour::Key(UINT key)
{
    const Qt::KeyboardModifiers held = HeldModifiers();
    if (const Qt::Key* field_key = edit_ != nullptr ? FieldKey(key, held) : nullptr) {
        if (!field_has_key_)
            HandToField(*field_key, held);
        return;
    }
    if (dropped_ && key == VK_RETURN) {
        ShowList(false, true);
        return;
    }
    // Escape takes back what the keys chose in the open list (a field's own typing stays when
    // they chose nothing); the parent may destroy the box when it hears of the choice.
    if (dropped_ && key == VK_ESCAPE) {
        const HWND window = window_;
        if (selection_ != chosen_before_drop_)
            Select(chosen_before_drop_, true);
        if (IsWindow(window))
            ShowList(false, false);
        return;
    }
    const int count = static_cast<int>(items_.size());
    const bool alt_arrow = (key == VK_DOWN || key == VK_UP) && (GetKeyState(VK_MENU) & 0x8000);
    // Closing an open list by its key takes the line it highlights, as Enter does.
    if (key == VK_F4 || alt_arrow) {
        ShowList(!dropped_, dropped_);
        return;
    }
    if (count == 0)
        return;
    // Typing moved the open list's highlight to an item: the keys go on from there.
    const int from = dropped_ && hot_follows_field_ && hot_ >= 0 ? hot_ : selection_;
    int next = from;
    switch (key) {
    case VK_UP:
    case VK_LEFT: next = std::max(0, from - 1); break;
    case VK_DOWN:
    case VK_RIGHT: next = std::min(count - 1, from + 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    case VK_PRIOR: next = std::max(0, from - 8); break;
    case VK_NEXT: next = std::min(count - 1, from + 8); break;
    default: return;
    }
    Select(next, true);
}

bool ComboBehaviour::IsListKey(UINT key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_F4;
}

// A field's key that reached the box by another way than its field (the open list, the toolkit's
// pop-up, holds the keys while it shows) is handed to the field with the modifiers held.
void ComboBehaviour::HandToField(Qt::Key key, Qt::KeyboardModifiers held)
{
    QKeyEvent press(QEvent::KeyPress, key, held);
    SendToField(press);
}

void ComboBehaviour::TypeInField(wchar_t character)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromStdWString(std::wstring(1, character)));
    SendToField(press);
}

void ComboBehaviour::SendToField(QKeyEvent& press)
{
    const QPointer<ComboBehaviour> alive(this);
    field_has_key_ = true;
    QCoreApplication::sendEvent(edit_, &press);
    if (alive)
        field_has_key_ = false;
}

// Typing with the list open moves its highlight to the first item that begins with the field's
// text, as a list of texts finds one; none for an empty field or items without texts. The
// highlight so placed chooses nothing: Enter keeps what was typed.
void ComboBehaviour::FollowField()
{
    const std::wstring text = Text();
    hot_ = text.empty() ? -1 : Find(-1, text, false);
    hot_follows_field_ = true;
    ShowInList(hot_);
    Refresh();
}

void ComboBehaviour::DrawItem(HDC dc, int index, RECT rect, UINT state, HWND painted_for)
{
    // The owner draws in the DC as handed over: with the combo box's font, as its labels are.
    const UiWindow* owner = FindUiWindow(window_);
    const HGDIOBJ old_font = owner != nullptr && owner->font != nullptr ? SelectObject(dc, owner->font) : nullptr;
    DrawItemWithFont(dc, index, rect, state);
    if (old_font != nullptr)
        SelectObject(dc, old_font);
    (void)painted_for;
}

void ComboBehaviour::DrawItemWithFont(HDC dc, int index, RECT rect, UINT state)
{
    if (OwnerDrawn()) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(window_));
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state | (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
        item.hwndItem = window_;
        item.hDC = dc;
        item.rcItem = rect;
        item.itemData = index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)].data : 0;
        SendMessageW(GetParent(window_), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    CDC& cdc = *CDC::FromHandle(dc);
    const bool selected = (state & ODS_SELECTED) != 0;
    if (selected)
        cdc.FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
    cdc.SetBkMode(TRANSPARENT);
    cdc.SetTextColor(GetSysColor(!IsWindowEnabled(window_) ? COLOR_GRAYTEXT
                                 : selected                 ? COLOR_HIGHLIGHTTEXT
                                                            : COLOR_WINDOWTEXT));
    RECT text = rect;
    text.left += 2;
    if (index >= 0 && index < static_cast<int>(items_.size()))
        cdc.DrawText(items_[static_cast<size_t>(index)].text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void ComboBehaviour::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc != nullptr) {
        CDC& cdc = *CDC::FromHandle(dc);
        CRect client;
        GetClientRect(window_, &client);
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window_), WM_CTLCOLOREDIT,
                                                           reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)));
        if (brush != nullptr)
            cdc.FillRect(&client, brush);
        cdc.Draw3dRect(&client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        // Drawn as the skin's arrow picture is, where a skinned combo box places it.
        const RECT arrow{client.right - kArrowWidth - 1, 2, client.right - 2, client.bottom - 2};
        cdc.FillSolidRect(client.right - kArrowWidth - 1, 1, kArrowWidth, client.bottom - 2, GetSysColor(COLOR_WINDOW));
        const SkinState state = !IsWindowEnabled(window_) ? SkinState::disabled : dropped_ ? SkinState::pressed : SkinState::normal;
        PaintSkinFace(dc, arrow, state);
        PaintSkinChevron(dc, arrow, SkinChevron::down, state);
        if (edit_ == nullptr) {
            const UINT state = ODS_COMBOBOXEDIT | (focused_ && !dropped_ ? (ODS_SELECTED | ODS_FOCUS) : 0);
            DrawItem(dc, selection_, FieldRect(), state, window_);
        }
    }
    EndPaint(window_, &paint);
}

int ComboBehaviour::ItemAt(int y) const
{
    int top = -list_scroll_;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (y >= top && y < top + items_[i].height)
            return static_cast<int>(i);
        top += items_[i].height;
    }
    return -1;
}

RECT ComboBehaviour::ItemRect(int index, int width) const
{
    int top = -list_scroll_;
    for (int i = 0; i < index; ++i)
        top += items_[static_cast<size_t>(i)].height;
    return RECT{0, top, width, top + items_[static_cast<size_t>(index)].height};
}

void ComboBehaviour::ShowList(bool show, bool accept)
{
    if (show == dropped_)
        return;
    // The parent may destroy the box, and this object with it, in any notification.
    const HWND window = window_;
    if (show) {
        Notify(CBN_DROPDOWN);
        if (!IsWindow(window))
            return;
        RECT r;
        GetWindowRect(window_, &r);
        int height = 2;
        for (const Item& item : items_)
            height += item.height;
        height = std::max(height, item_height_ + 2);
        // A box whose given height leaves no room for its list (a field sized by the skin) shows
        // as many items as the system's default minimum, as a user expects from a drop-down.
        int room = dropped_height_ - (r.bottom - r.top);
        if (room <= item_height_ + 2)
            room = kMinVisibleItems * item_height_ + 2;
        height = std::min(height, std::max(room, item_height_ + 2));
        if (list_ == nullptr || !IsWindow(list_)) {
            RegisterUiClasses();
            list_ = CreateWindowExW(WS_EX_TOOLWINDOW, ClassNameOf(WindowKind::combo_list), L"", WS_POPUP | WS_BORDER,
                                    r.left, r.bottom, r.right - r.left, height, window_, nullptr, nullptr, nullptr);
            if (UiWindow* state = FindUiWindow(list_))
                state->behaviour = MakeComboListBehaviour(*state, *this);
        } else {
            MoveWindow(list_, r.left, r.bottom, r.right - r.left, height, TRUE);
        }
        hot_ = selection_;
        hot_follows_field_ = false;
        chosen_before_drop_ = selection_;
        dropped_ = true;
        list_scroll_ = 0;
        ShowInList(selection_);
        ShowWindow(list_, SW_SHOWNOACTIVATE);
        // The toolkit takes the field's focus for the pop-up it shows; the field keeps the keys
        // (see HandToField), and shows its caret for them.
        if (edit_ != nullptr && QApplication::focusWidget() == edit_) {
            QFocusEvent kept(QEvent::FocusIn, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(edit_, &kept);
        }
    } else {
        dropped_ = false;
        if (list_ != nullptr)
            ShowWindow(list_, SW_HIDE);
        if (accept && hot_ >= 0 && !hot_follows_field_)
            Select(hot_, true);
        if (IsWindow(window))
            Notify(accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
        if (IsWindow(window))
            Notify(CBN_CLOSEUP);
        if (!IsWindow(window))
            return;
    }
    Refresh();
}

int ComboBehaviour::ListContentHeight() const
{
    int height = 0;
    for (const Item& item : items_)
        height += item.height;
    return height;
}

void ComboBehaviour::ScrollList(int pixels)
{
    if (list_ == nullptr || !IsWindow(list_))
        return;
    RECT client;
    GetClientRect(list_, &client);
    const int most = std::max(0, ListContentHeight() - static_cast<int>(client.bottom));
    const int scroll = std::clamp(list_scroll_ + pixels, 0, most);
    if (scroll != list_scroll_) {
        list_scroll_ = scroll;
        InvalidateRect(list_, nullptr, TRUE);
    }
}

void ComboBehaviour::ShowInList(int index)
{
    if (index < 0 || index >= static_cast<int>(items_.size()) || list_ == nullptr || !IsWindow(list_))
        return;
    RECT client;
    GetClientRect(list_, &client);
    const RECT item = ItemRect(index, client.right);
    if (item.top < 0)
        ScrollList(item.top);
    else if (item.bottom > client.bottom)
        ScrollList(item.bottom - client.bottom);
    InvalidateRect(list_, nullptr, TRUE);
}

std::unique_ptr<ControlBehaviour> MakeComboBehaviour(UiWindow& window)
{
    return std::make_unique<ComboBehaviour>(window);
}

}  // namespace platform::ui
