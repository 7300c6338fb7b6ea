// The standard static control: text drawn with the DrawText format its style names, on the
// background its parent gives it (WM_CTLCOLORSTATIC); with SS_NOTIFY it reports clicks,
// without it the mouse passes through to the parent.

#include "gdi/CDC.h"
#include "ui/control_behaviours.h"
#include "ui/paint.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"

namespace platform::ui {

namespace {

// Translates the style into DrawText flags: SS_CENTER with SS_CENTERIMAGE, for example, ends as
// DT_CENTER, DT_SINGLELINE and DT_VCENTER.
UINT TextFormat(DWORD style)
{
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    if (style & SS_ENDELLIPSIS)
        format |= DT_END_ELLIPSIS;
    // The type is a number in the low bits, not a set of flags, so it is masked out and compared
    // whole.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    // DrawText centres vertically only a single line, so word breaking has to go when DT_VCENTER
    // comes in.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

// Holds no state of its own: the style is read again for each message, so a changed style counts
// from the next one on. Returning false means the message was not handled here.
class StaticBehaviour : public ControlBehaviour {
public:
    bool Handle(HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) override
    {
        const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        switch (message) {
        case WM_NCHITTEST:
            if (style & SS_NOTIFY)
                return false;
            result = HTTRANSPARENT;
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (style & SS_NOTIFY) {
                const UINT code = message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK;
                // The low word carries the control's id and the high word the notification: a
                // double click (STN_DBLCLK, 1) on control 100 sends 0x00010064.
                SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), static_cast<WORD>(code)),
                             reinterpret_cast<LPARAM>(window));
            }
            return true;
        case WM_GETDLGCODE: result = DLGC_STATIC; return true;
        // Disabled text is drawn grey, so the change shows only after a repaint.
        case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return true;
        // Reports the background as erased without touching it; Paint fills it with the parent's
        // brush, which spares a flicker between the two.
        case WM_ERASEBKGND: result = TRUE; return true;
        case WM_PAINT: Paint(window, style); return true;
        default: return false;
        }
    }

private:
    static void Paint(HWND window, DWORD style)
    {
        PAINTSTRUCT paint;
        HDC handle = BeginPaint(window, &paint);
        if (handle == nullptr) {
            EndPaint(window, &paint);
            return;
        }
        CDC& dc = *CDC::FromHandle(handle);
        CRect client;
        GetClientRect(window, &client);
        // An owner-drawn control is left wholly to the parent, so this branch comes before the
        // background brush is asked for. The item lives on the stack and is valid only while the
        // message is being sent.
        if ((style & SS_TYPEMASK) == SS_OWNERDRAW) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_STATIC;
            item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
            item.hwndItem = window;
            item.hDC = handle;
            item.rcItem = client;
            SendMessageW(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            EndPaint(window, &paint);
            return;
        }
        // The parent may also set colours on the device context while it answers, so this must
        // come before the text settings below: the grey of a disabled control then wins over the
        // parent's text colour.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(handle),
                                                           reinterpret_cast<LPARAM>(window)));
        if (brush != nullptr)
            dc.FillRect(&client, brush);
        switch (style & SS_TYPEMASK) {
        case SS_BLACKRECT: dc.FillSolidRect(&client, RGB(0, 0, 0)); break;
        case SS_WHITERECT: dc.FillSolidRect(&client, RGB(255, 255, 255)); break;
        default: {
            const UiWindow* state = FindUiWindow(window);
            if (state != nullptr && state->font != nullptr)
                dc.SelectObject(static_cast<HGDIOBJ>(state->font));
            if (!IsWindowEnabled(window))
                dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
            // Keeps the text from painting boxes of the background colour over the parent's brush.
            dc.SetBkMode(TRANSPARENT);
            if (state != nullptr)
                dc.DrawText(state->text, &client, TextFormat(style));
            break;
        }
        }
        EndPaint(window, &paint);
    }
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeStaticBehaviour(UiWindow&)
{
    return std::make_unique<StaticBehaviour>();
}

}  // namespace platform::ui
