// The standard button: push buttons, check boxes, radio buttons (three-state and automatic
// forms) and owner-drawn buttons, with the states and notifications of the Win32 control.

#include "gdi/CDC.h"
#include "ui/commctrl.h"
#include "ui/control_behaviours.h"
#include "ui/default_button.h"
#include "ui/keyboard_cues.h"
#include "ui/paint.h"
#include "ui/radio_group.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Side in pixels of the square drawn for check boxes and radio buttons alike.
constexpr int kBoxSize = 13;

// Each instance holds the state of one button, while the style is read from the window at each
// use, so BM_SETSTYLE can change the kind of a live button. Mouse, keyboard and BM_ messages meet
// in SetPushed and Click; state changes only invalidate the window, and the drawing follows with
// WM_PAINT.
class ButtonBehaviour : public ControlBehaviour {
public:
    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override
    {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(window);
            SetCapture(window);
            tracking_ = true;
            SetPushed(window, true);
            // The second press of a double click is also an ordinary press, so its release over
            // the button still sends BN_CLICKED after this notification.
            if (message == WM_LBUTTONDBLCLK && NotifiesDoubleClicks(window))
                Notify(window, BN_DOUBLECLICKED);
            return true;
        case WM_MOUSEMOVE:
            // During a captured press the button rises when the pointer leaves it and sinks again
            // when the pointer returns.
            if (tracking_)
                SetPushed(window, Inside(window, lparam));
            return true;
        case WM_LBUTTONUP: {
            if (!tracking_)
                return true;
            const bool inside = Inside(window, lparam);
            // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED then finds no press to
            // cancel.
            tracking_ = false;
            SetPushed(window, false);
            ReleaseCapture();
            // A release outside the button abandons the press without a click.
            if (inside && IsWindow(window))
                Click(window);
            return true;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture in mid-press: the button rises and no click is sent.
            if (tracking_) {
                tracking_ = false;
                SetPushed(window, false);
            }
            return true;
        case WM_KEYDOWN:
            // Auto-repeat sends this again and again while Space is held; SetPushed ignores the
            // repeats.
            if (wparam == VK_SPACE)
                SetPushed(window, true);
            return true;
        case WM_KEYUP:
            // Releasing Space while the button is up clicks nothing, as when the key went down in
            // another window.
            if (wparam == VK_SPACE && pushed_) {
                SetPushed(window, false);
                Click(window);
            }
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            focused_ = message == WM_SETFOCUS;
            // Losing the focus ends a mouse press without a click; tracking_ goes first for the
            // same reason as in WM_LBUTTONUP.
            if (!focused_ && tracking_) {
                tracking_ = false;
                SetPushed(window, false);
                ReleaseCapture();
            }
            InvalidateRect(window, nullptr, TRUE);
            NoteButtonFocus(window);
            // The parent of an owner-drawn button hears of focus changes regardless; the other
            // kinds need BS_NOTIFY.
            if (Type(window) == BS_OWNERDRAW || (GetWindowLongW(window, GWL_STYLE) & BS_NOTIFY))
                Notify(window, focused_ ? BN_SETFOCUS : BN_KILLFOCUS);
            return true;
        case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return true;
        case WM_GETDLGCODE: result = DialogCode(window); return true;
        case BM_GETCHECK: result = check_; return true;
        case BM_SETCHECK:
            if (check_ != static_cast<UINT>(wparam)) {
                // Two bits hold the states 0, 1 and 2 and keep check_ clear of the BST_PUSHED and
                // BST_FOCUS bits that BM_GETSTATE adds.
                check_ = static_cast<UINT>(wparam) & 3;
                InvalidateRect(window, nullptr, TRUE);
            }
            return true;
        // A checked, pressed and focused button answers 1 + 4 + 8 = 13.
        case BM_GETSTATE: result = check_ | (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0); return true;
        case BM_SETSTATE: SetPushed(window, wparam != 0); return true;
        case BM_SETSTYLE: {
            const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
            // Button styles live in the low word; the high word, with WS_CHILD, WS_VISIBLE and the
            // like, must survive the change.
            SetWindowLongW(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFFFFu) | (wparam & 0xFFFF)));
            if (LOWORD(lparam))
                InvalidateRect(window, nullptr, TRUE);
            return true;
        }
        // Clicks at once, without the pressed look, the capture or a change of focus.
        case BM_CLICK: Click(window); return true;
        // Claims the erasing as done, since the background is filled during WM_PAINT; erasing here
        // too would flicker.
        case WM_ERASEBKGND: result = TRUE; return true;
        case WM_PAINT: Paint(window); return true;
        default: return false;
        }
    }

private:
    // The mask drops flags such as BS_NOTIFY, BS_PUSHLIKE and BS_LEFTTEXT, so the result compares
    // directly with one BS_ kind.
    static DWORD Type(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK; }

    static bool Inside(HWND window, LPARAM lparam)
    {
        RECT client;
        GetClientRect(window, &client);
        // Under capture the pointer can be left of or above the client area, so the words are read
        // as signed: 0xFFFB is -5, not 65531.
        const int x = static_cast<SHORT>(LOWORD(lparam));
        const int y = static_cast<SHORT>(HIWORD(lparam));
        // Right and bottom are exclusive: in a button 75 wide, x = 74 is inside and 75 is not.
        return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
    }

    static bool NotifiesDoubleClicks(HWND window)
    {
        const DWORD type = Type(window);
        return type == BS_OWNERDRAW || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
               (GetWindowLongW(window, GWL_STYLE) & BS_NOTIFY);
    }

    static void Notify(HWND window, UINT code)
    {
        // Sent, not posted: the parent has finished handling the notification when this returns,
        // and may have destroyed the button while doing so.
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), static_cast<WORD>(code)),
                     reinterpret_cast<LPARAM>(window));
    }

    static UINT DialogCode(HWND window)
    {
        switch (Type(window)) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default: return DLGC_BUTTON;
        }
    }

    void SetPushed(HWND window, bool pushed)
    {
        // Callers may repeat a state freely; only a real change causes a repaint.
        if (pushed_ == pushed)
            return;
        pushed_ = pushed;
        InvalidateRect(window, nullptr, TRUE);
    }

    // The automatic kinds change their check state first, then the parent hears of the click.
    void Click(HWND window)
    {
        switch (Type(window)) {
        // Whatever is not checked becomes checked, an indeterminate state included. BM_SETCHECK
        // does the repainting.
        case BS_AUTOCHECKBOX: SendMessageW(window, BM_SETCHECK, check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0); break;
        // Cycles unchecked, checked, indeterminate: 0 to 1, 1 to 2, and 2 to (2 + 1) % 3 = 0.
        case BS_AUTO3STATE: SendMessageW(window, BM_SETCHECK, (check_ + 1) % 3, 0); break;
        case BS_AUTORADIOBUTTON: CheckInGroup(window); break;
        // The non-automatic check boxes and radio buttons keep their state here; the parent
        // changes it with BM_SETCHECK.
        default: break;
        }
        if (IsWindow(window))
            Notify(window, BN_CLICKED);
    }

    // Checks this radio button and clears the other automatic radio buttons of its group.
    static void CheckInGroup(HWND window)
    {
        // The clicked button gets its own check in this loop too, so GroupOf must include it.
        for (HWND sibling : GroupOf(window)) {
            const UiWindow* state = FindUiWindow(sibling);
            if (state == nullptr || state->kind != WindowKind::button || Type(sibling) != BS_AUTORADIOBUTTON)
                continue;
            SendMessageW(sibling, BM_SETCHECK, sibling == window ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }

    void Paint(HWND window)
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (dc != nullptr) {
            if (Type(window) == BS_OWNERDRAW)
                PaintOwnerDrawn(window, dc);
            else
                PaintStandard(window, *CDC::FromHandle(dc));
        }
        EndPaint(window, &paint);
    }

    void PaintOwnerDrawn(HWND window, HDC dc)
    {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
        item.itemAction = ODA_DRAWENTIRE;
        // The pressed look travels as ODS_SELECTED. ODS_NOFOCUSRECT can accompany ODS_FOCUS: the
        // button has the focus, but the parent should not draw the rectangle.
        item.itemState = (pushed_ ? ODS_SELECTED : 0) | (focused_ ? ODS_FOCUS : 0) |
                         (IsWindowEnabled(window) ? 0 : ODS_DISABLED) | (ShowsFocusCues(window) ? 0 : ODS_NOFOCUSRECT);
        item.hwndItem = window;
        item.hDC = dc;
        GetClientRect(window, &item.rcItem);
        // The parent draws during this call; item and its DC are not valid afterwards.
        SendMessageW(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }

    void PaintStandard(HWND window, CDC& dc)
    {
        CRect client;
        GetClientRect(window, &client);
        const UiWindow* state = FindUiWindow(window);
        if (state != nullptr && state->font != nullptr)
            dc.SelectObject(static_cast<HGDIOBJ>(state->font));
        const std::wstring text = state != nullptr ? state->text : std::wstring();
        const DWORD type = Type(window);
        const bool enabled = IsWindowEnabled(window);
        // BS_PUSHLIKE gives a check box or radio button the face of a push button.
        const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ||
                          (GetWindowLongW(window, GWL_STYLE) & BS_PUSHLIKE);
        const bool focus_cue = focused_ && ShowsFocusCues(window);
        if (push) {
            dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
            CRect face = client;
            // The default button's extra frame takes the outermost pixel, so the bevel moves in by
            // one.
            if (ShowsAsDefault(window)) {
                dc.Draw3dRect(&face, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
                face.DeflateRect(1, 1);
            }
            // A push-like check box or radio button stays sunken while checked. Sunken means the
            // light and dark edges swap and the caption moves one pixel right and down.
            const bool down = pushed_ || check_ == BST_CHECKED;
            dc.Draw3dRect(&face, GetSysColor(down ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT),
                          GetSysColor(down ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW));
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            CRect label = face;
            if (down)
                label.OffsetRect(1, 1);
            dc.DrawText(text, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (focus_cue) {
                face.DeflateRect(3, 3);
                DrawFocusRect(dc.GetSafeHdc(), &face);
            }
            return;
        }
        // Check boxes and radio buttons: the parent chooses the background.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                           reinterpret_cast<LPARAM>(window)));
        if (brush != nullptr)
            dc.FillRect(&client, brush);
        // A group box gets only its caption, with no frame, box or focus rectangle.
        if (type == BS_GROUPBOX) {
            dc.SetBkMode(TRANSPARENT);
            dc.DrawText(text, &client, DT_LEFT | DT_TOP | DT_SINGLELINE);
            return;
        }
        const bool text_left = (GetWindowLongW(window, GWL_STYLE) & BS_LEFTTEXT) != 0;
        // Centres the box vertically: in a height of 21 it starts at (21 - 13) / 2 = 4 and ends at
        // 17.
        const int box_top = (client.Height() - kBoxSize) / 2;
        CRect box(text_left ? client.right - kBoxSize : 0, box_top, 0, box_top + kBoxSize);
        box.right = box.left + kBoxSize;
        dc.FillSolidRect(&box, GetSysColor(pushed_ || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
        dc.Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        // The mark is a square of 13 - 2 * 3 = 7 pixels for both kinds, grey when indeterminate.
        if (check_ != BST_UNCHECKED) {
            CRect mark = box;
            mark.DeflateRect(3, 3);
            dc.FillSolidRect(&mark, GetSysColor(check_ == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        }
        CRect label = client;
        if (text_left)
            label.right = box.left - 4;
        else
            label.left = box.right + 4;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        const UINT format = (text_left ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE;
        dc.DrawText(text, &label, format);
        if (focus_cue && !text.empty()) {
            // The frame hugs the caption, as the caption lies in the label's room.
            CRect extent = label;
            // DT_CALCRECT only measures: extent shrinks to the text and nothing is drawn.
            dc.DrawText(text, &extent, format | DT_CALCRECT);
            // A caption longer than its room is cut off, so the frame stops at the label's size.
            const int width = std::min(extent.Width(), label.Width());
            const int height = std::min(extent.Height(), label.Height());
            const int left = text_left ? label.right - width : label.left;
            const int top = label.top + (label.Height() - height) / 2;
            // One pixel of air on each side: a caption 40 wide starting at 17 is framed from 16 to
            // 58.
            CRect frame(left - 1, top, left + width + 1, top + height);
            DrawFocusRect(dc.GetSafeHdc(), &frame);
        }
    }

    UINT check_ = BST_UNCHECKED;
    // The look only: during a mouse press it is false while the pointer is outside.
    bool pushed_ = false;
    bool focused_ = false;
    // True from a mouse press until its release or the loss of capture or focus; a press by Space
    // leaves it false.
    bool tracking_ = false;
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeButtonBehaviour(UiWindow&)
{
    return std::make_unique<ButtonBehaviour>();
}

}  // namespace platform::ui
