/*
 * Skins a dialog's controls and keeps a background bitmap for it. The skin picture is stretched
 * once to the client size into a bitmap this object owns, and that handle goes to each control
 * registered as transparent, again after every new rendering. The skinning methods chain small
 * steps that pass the control, mostly with the dialog's module id, to the shared control settings.
 * The rectangle helpers convert between screen and client coordinates and answer zeros when a
 * window is gone. WindowProc ties the life of balloons to the showing and hiding of the window.
 */
#include "CDialogBase.h"

#include "Balloon.h"
#include "CSkinPicture.h"
#include "FontDefinitions.h"
#include "IControlSetting.h"
#include "IMessageBoxHost.h"
#include "LangText.h"
#include "SkinCtrlLookup.h"

#include "gdi/CDC.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"

namespace {

// Lies in the range from WM_USER to 0x7FFF, where a message means whatever the receiving window
// class makes of it.
constexpr UINT kSkinSetup = 0x2AAC;
constexpr unsigned kDefaultBalloonMs = 2000;

// Tests the pointer as well as the handle: a CWnd object can exist before its window is created
// and after it is destroyed.
bool HasWindow(const CWnd* wnd)
{
    return wnd != nullptr && ::IsWindow(wnd->GetSafeHwnd());
}

RECT ScreenRectOf(HWND window)
{
    RECT rect{0, 0, 0, 0};
    ::GetWindowRect(window, &rect);
    return rect;
}

// The pointer is dereferenced unchecked, so the control settings must exist before the first skin
// step, and before a rendering once a transparent control is registered.
vudo::IControlSetting& Settings() { return *vudo::get_control_setting(); }

} // namespace

CDialogBase::CDialogBase(UINT resource_id, CWnd* parent)
    : CDialog(resource_id, parent)
    , m_moduleId(static_cast<int>(resource_id))
{
}

CDialogBase::~CDialogBase()
{
    // Only forgotten, since the picture cache owns it; the rendered copy is the dialog's own and
    // is deleted.
    m_skinPicture = nullptr;
    DeleteRendered();
    m_transparent.clear();
    if (::IsWindow(m_tooltip.GetSafeHwnd()))
        m_tooltip.DestroyWindow();
}

void CDialogBase::DoDataExchange(CDataExchange*) {}

void CDialogBase::DrawBackground(CDC*) {}

HWND CDialogBase::ValidWindow() const
{
    return ::IsWindow(GetSafeHwnd()) ? GetSafeHwnd() : nullptr;
}

// Clearing the handle makes a second call harmless. Transparent controls still hold the old handle
// afterwards, so while the dialog lives the caller has to hand them a new one, as RenderBackground
// does.
void CDialogBase::DeleteRendered()
{
    if (m_rendered != nullptr)
        ::DeleteObject(m_rendered);
    m_rendered = nullptr;
}

// ---- background ----------------------------------------------------------------------------------

void CDialogBase::SetBkBitmap(HBITMAP picture, bool resize)
{
    // Stored before the resize, because in a class that maps WM_SIZE, such as CDialogPopup,
    // SetWindowPos runs OnSize before it returns, and that already renders with this picture.
    m_skinPicture = picture;
    if (picture != nullptr && resize)
        ResizeToBitmap(picture);
    // Still needed after a resize: when the window already has the picture's size, or the class
    // does not map WM_SIZE, nothing else has rendered the new picture.
    RenderBackground();
}

void CDialogBase::ResizeToBitmap(HBITMAP picture)
{
    BITMAP info{};
    // GetObjectW gives 0 for a handle that is not a valid bitmap, and the window then keeps its
    // size. The picture's size becomes the outer size, so a window with a frame gets a client area
    // smaller than the picture.
    if (picture == nullptr || ::GetObjectW(picture, sizeof(info), &info) == 0 || ValidWindow() == nullptr)
        return;
    ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
}

void CDialogBase::RenderBackground()
{
    DeleteRendered();
    const RECT client = GetClientArea();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HWND window = ValidWindow();
    // A minimised dialog or one without skin has nothing to render; the children are told so
    // at once, so none of them keeps drawing with the bitmap just deleted.
    HDC window_dc = (m_skinPicture != nullptr && window != nullptr && width > 0 && height > 0) ? ::GetDC(window)
                                                                                             : nullptr;
    if (window_dc != nullptr) {
        HDC memory = ::CreateCompatibleDC(window_dc);
        // Made compatible with the window's DC, not the memory DC: a new memory DC holds a 1 by 1
        // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
        HBITMAP bitmap = memory != nullptr ? ::CreateCompatibleBitmap(window_dc, width, height) : nullptr;
        if (bitmap != nullptr) {
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            CDC dc;
            dc.Attach(memory);
            CSkinPicture picture;
            picture.Attach(m_skinPicture);
            picture.StretchDraw(&dc, client, 0, 0);
            // The DC is deleted below through its raw handle, so the wrapper gives it up first.
            // The old bitmap then goes back in, because a bitmap can be selected into only one DC
            // at a time and others will draw with this one.
            dc.Detach();
            ::SelectObject(memory, old);
            m_rendered = bitmap;
        }
        if (memory != nullptr)
            ::DeleteDC(memory);
        ::ReleaseDC(window, window_dc);
    }
    // Runs on failure too; m_rendered is then null and the controls receive null in place of the
    // deleted handle.
    for (CWnd* child : m_transparent)
        Settings().set_background(child, m_rendered);
}

void CDialogBase::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // Reads the client size afresh instead of using cx and cy. A minimised window has an empty
    // client area and so ends up with no rendered bitmap until it is sized again.
    RenderBackground();
}

// ---- geometry ----------------------------------------------------------------------------------------

RECT CDialogBase::GetChildRect(CWnd* child) const
{
    if (!HasWindow(child) || ValidWindow() == nullptr)
        return RECT{0, 0, 0, 0};
    RECT rect = ScreenRectOf(child->GetSafeHwnd());
    // The two corners are mapped from the screen to this dialog's client area. With the client
    // origin at (100, 200), a child at (110, 220)-(160, 240) on screen gives (10, 20)-(60, 40),
    // which MoveWindow can take for a direct child.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(nullptr, GetSafeHwnd(), corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

RECT CDialogBase::GetWndScreenRect(CWnd* wnd) const
{
    return HasWindow(wnd) ? ScreenRectOf(wnd->GetSafeHwnd()) : RECT{0, 0, 0, 0};
}

RECT CDialogBase::GetClientArea() const
{
    RECT rect{0, 0, 0, 0};
    if (ValidWindow() != nullptr)
        ::GetClientRect(GetSafeHwnd(), &rect);
    // GetClientRect sets left and top to 0, so right and bottom are the width and height.
    return rect;
}

RECT CDialogBase::GetClientScreenRect() const
{
    RECT rect = GetClientArea();
    if (ValidWindow() == nullptr)
        return rect;
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(GetSafeHwnd(), nullptr, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

RECT CDialogBase::GetWindowRectInClient(CWnd* wnd) const
{
    if (!HasWindow(wnd))
        return RECT{0, 0, 0, 0};
    RECT rect = ScreenRectOf(wnd->GetSafeHwnd());
    // The coordinates are relative to the client area of wnd itself, not of this dialog. A window
    // with a 3 pixel frame therefore starts at (-3, -3), while its width and height are the outer
    // ones.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(nullptr, wnd->GetSafeHwnd(), corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

RECT CDialogBase::GetWindowArea() const
{
    return ValidWindow() != nullptr ? ScreenRectOf(GetSafeHwnd()) : RECT{0, 0, 0, 0};
}

// Each amount moves its edge outwards, and a negative one moves it inwards. With dl 2 and dr 3, a
// child from 10 to 60 comes to span 8 to 63.
void CDialogBase::InflateChild(CWnd* child, int dl, int dt, int dr, int db)
{
    RECT rect = GetChildRect(child);
    rect.left -= dl;
    rect.top -= dt;
    rect.right += dr;
    rect.bottom += db;
    if (HasWindow(child))
        child->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void CDialogBase::OffsetChild(CWnd* child, int dx, int dy)
{
    RECT rect = GetChildRect(child);
    if (HasWindow(child))
        child->MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void CDialogBase::OffsetChildById(int id, int dx, int dy)
{
    OffsetChild(GetDlgItem(id), dx, dy);
}

void CDialogBase::ScaleChildPosition(CWnd* child, double sx, double sy)
{
    const RECT rect = GetChildRect(child);
    // Only the position is scaled; the size stays. The shift is truncated towards zero: left 25
    // with sx 1.5 gives 12.5, so 12, and the child lands at 37. Each call starts from the current
    // position, so repeated calls multiply.
    const int dx = static_cast<int>((sx - 1) * rect.left);
    const int dy = static_cast<int>((sy - 1) * rect.top);
    if (HasWindow(child))
        child->MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

// ---- single skin steps ----------------------------------------------------------------------------

void CDialogBase::ApplyCtrlRect(CWnd* ctrl) { Settings().apply_rect(ctrl, m_moduleId); }
// The Set steps take their value from the caller, where the matching Apply steps for rectangle,
// text and pictures pass the module id instead.
void CDialogBase::SetCtrlRect(CWnd* ctrl, const RECT& rect) { Settings().set_rect(ctrl, &rect); }
void CDialogBase::ApplyCtrlText(CWnd* ctrl, int value) { Settings().apply_text(ctrl, m_moduleId, value); }
void CDialogBase::SetCtrlText(CWnd* ctrl, const std::wstring& text, int value) { Settings().set_text(ctrl, text, value); }
void CDialogBase::ApplyCtrlFont(CWnd* ctrl, int font_id) { Settings().apply_font(ctrl, font_id); }
void CDialogBase::SetCtrlFont(CWnd* ctrl, CFont* font) { Settings().set_font(ctrl, font); }
void CDialogBase::ApplyCtrlPictures(CWnd* ctrl, int columns, int rows)
{
    Settings().apply_pictures(ctrl, m_moduleId, columns, rows);
}
void CDialogBase::SetCtrlPictures(CWnd* ctrl, HBITMAP picture, int columns, int rows)
{
    Settings().set_pictures(ctrl, picture, columns, rows);
}
void CDialogBase::ApplyCtrlPicture2(CWnd* ctrl) { Settings().apply_picture2(ctrl, m_moduleId); }
void CDialogBase::SetCtrlBorderColor(CWnd* ctrl, COLORREF colour) { Settings().set_border_color(ctrl, colour); }

// The pointer is kept and used by every later rendering, and nothing removes it before the
// dialog's destructor, so the control has to outlive the last rendering. It gets the present
// bitmap at once, which is null if nothing has been rendered yet.
void CDialogBase::AddTransparentCtrl(CWnd* ctrl)
{
    m_transparent.push_back(ctrl);
    Settings().set_background(ctrl, m_rendered);
}

void CDialogBase::ApplyCtrlTips(CWnd* ctrl)
{
    const int id = HasWindow(ctrl) ? ctrl->GetDlgCtrlID() : 0;
    AddCtrlTip(ctrl, GetSkinCtrlTips(m_moduleId, id));
}

void CDialogBase::AddCtrlTip(CWnd* ctrl, const std::wstring& text)
{
    // Created on first use, because the tooltip needs the dialog as its parent and the dialog has
    // no window yet when it is constructed.
    if (!::IsWindow(m_tooltip.GetSafeHwnd()))
        m_tooltip.Create(this, 0);
    if (ctrl != nullptr)
        m_tooltip.AddWindowTool(ctrl, text);
}

// ---- skin operations -------------------------------------------------------------------------------

void CDialogBase::SkinCtrl(CWnd* ctrl, int columns, int rows, int font_id)
{
    ApplyCtrlPictures(ctrl, columns, rows);
    ApplyCtrlRect(ctrl);
    ApplyCtrlText(ctrl, 0);
    ApplyCtrlTips(ctrl);
    ApplyCtrlFont(ctrl, font_id);
}

// Buttons share the check box font; unlike SkinCheckBox, this path also adds the tip and does not
// register the control for the background.
void CDialogBase::SkinButton(CWnd* ctrl, int columns, int rows)
{
    SkinCtrl(ctrl, columns, rows, vudo::Font_Checkbox::kId);
}

void CDialogBase::SkinCheckBox(CWnd* ctrl, int columns, int rows)
{
    ApplyCtrlPictures(ctrl, columns, rows);
    ApplyCtrlRect(ctrl);
    AddTransparentCtrl(ctrl);
    ApplyCtrlText(ctrl, 0);
    ApplyCtrlFont(ctrl, vudo::Font_Checkbox::kId);
}

void CDialogBase::SkinRadio(CWnd* ctrl, int columns, int rows)
{
    ApplyCtrlPictures(ctrl, columns, rows);
    ApplyCtrlRect(ctrl);
    AddTransparentCtrl(ctrl);
    ApplyCtrlText(ctrl, 0);
    ApplyCtrlFont(ctrl, vudo::Font_Radio::kId);
}

void CDialogBase::SkinEditEx(CWnd* ctrl, COLORREF border)
{
    ApplyCtrlRect(ctrl);
    SetCtrlBorderColor(ctrl, border);
    ApplyCtrlFont(ctrl, vudo::Font_Edit::kId);
}

void CDialogBase::SkinEdit(CWnd* ctrl) { SkinEditEx(ctrl, 0); }

void CDialogBase::SkinStaticEx(CWnd* ctrl, int value)
{
    ApplyCtrlRect(ctrl);
    AddTransparentCtrl(ctrl);
    ApplyCtrlText(ctrl, value);
    ApplyCtrlTips(ctrl);
    ApplyCtrlFont(ctrl, vudo::Font_Normal_Text::kId);
}

void CDialogBase::SkinStatic(CWnd* ctrl) { SkinStaticEx(ctrl, 0); }

void CDialogBase::SkinComboBoxEx(CWnd* ctrl, int columns, int rows, COLORREF border)
{
    ApplyCtrlRect(ctrl);
    ApplyCtrlPictures(ctrl, columns, rows);
    SetCtrlBorderColor(ctrl, border);
    ApplyCtrlFont(ctrl, vudo::Font_Combobox::kId);
}

void CDialogBase::SkinComboBox(CWnd* ctrl, int columns, int rows) { SkinComboBoxEx(ctrl, columns, rows, 0); }

void CDialogBase::SkinSlider(CWnd* ctrl)
{
    ApplyCtrlRect(ctrl);
    AddTransparentCtrl(ctrl);
    ApplyCtrlPicture2(ctrl);
}

void CDialogBase::SkinGenericCtrl(CWnd* ctrl)
{
    ApplyCtrlRect(ctrl);
    ApplyCtrlFont(ctrl, vudo::Font_Control::kId);
}

void CDialogBase::SkinGenericCtrlById(int id) { SkinGenericCtrl(GetDlgItem(id)); }

// Skinned before hiding, so the control already has its place and font if it is shown later.
void CDialogBase::SkinAndHideCtrl(int id)
{
    SkinGenericCtrlById(id);
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(SW_HIDE);
}

void CDialogBase::SkinView(CWnd* ctrl, int a, int b)
{
    ApplyCtrlRect(ctrl);
    // Sent after the rectangle is applied, and handled before SendMessage returns. Both values are
    // cut to 16 bits, a in the low word and b in the high one: a 3 and b 5 arrive as 0x00050003.
    if (HasWindow(ctrl))
        ctrl->SendMessage(kSkinSetup, static_cast<WPARAM>(m_moduleId),
                          MAKELPARAM(static_cast<WORD>(a), static_cast<WORD>(b)));
}

// ---- messages and balloons --------------------------------------------------------------------------

int CDialogBase::ShowMessage(const std::wstring& text, int flags)
{
    vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost();
    // Without a host nothing is shown and the answer is IDCANCEL, so callers must treat that as
    // not confirmed. A dialog without a window passes a null owner.
    return host != nullptr ? host->ShowTextMessage(ValidWindow(), text, flags) : IDCANCEL;
}

int CDialogBase::ShowMessageTitled(const std::wstring& text, const std::wstring& title, int flags)
{
    vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost();
    return host != nullptr ? host->ShowMessageBox(ValidWindow(), text, title, flags) : IDCANCEL;
}

// The balloon's control takes the keys only while the user works in this window: a reply or a
// timer's balloon that comes while the focus is elsewhere (on a tab chosen by the keys, in
// another page, in a popup in front) leaves it there, and a control out of sight never takes it.
bool CDialogBase::UserWorksIn(const CWnd* ctrl) const
{
    // GetFocus sees only the calling thread's focus, so null also covers the case where a window
    // of another thread has it. IsChild accepts descendants at any depth, such as the edit inside
    // a combo box.
    const HWND focus = ::GetFocus();
    const HWND own = GetSafeHwnd();
    return HasWindow(ctrl) && ::IsWindowVisible(ctrl->GetSafeHwnd()) &&
           (focus == nullptr || focus == own || ::IsChild(own, focus));
}

void CDialogBase::ShowCtrlBalloon(CWnd* ctrl, const std::wstring& text, bool focus, unsigned timeout_ms)
{
    if (focus && UserWorksIn(ctrl))
        ctrl->SetFocus();
    ShowBalloonAtControl(GetSafeHwnd(), GetWndScreenRect(ctrl), text, timeout_ms == 0 ? kDefaultBalloonMs : timeout_ms);
}

LRESULT CDialogBase::WindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    // A balloon speaks of what its window shows: it goes with that window, and when another
    // page or popup takes the user's eye.
    if (message == WM_SHOWWINDOW && wparam != FALSE)
        CloseBalloonForPage(GetSafeHwnd());
    else if (message == WM_SHOWWINDOW || message == WM_DESTROY)
        CloseBalloonOf(GetSafeHwnd());
    // The base class handles every message, including those above. On WM_DESTROY the balloon is
    // closed first, while the handle still names this window.
    return CDialog::WindowProc(message, wparam, lparam);
}
