/*
 * Applies skin data to a window in two stages. An apply_ method takes the window's dialog id, asks
 * the control manager for the rectangle, key or picture name stored under it, and turns a key into
 * text or a name into a bitmap through the language or picture manager. It then calls the matching
 * virtual set_ method, which does the work on the window. Rectangles take one more step, from
 * set_rect to move, so a derived class can change either the completion or the placing.
 */
#include "control_setting.h"

#include "CTsWTipCtrl.h"
#include "INVRControl.h"
#include "INVRFont.h"
#include "INVRLanguage.h"
#include "INVRSkin.h"
#include "RectCompletion.h"
#include "control_manager.h"
#include "font_manager.h"
#include "language_manager.h"
#include "picture_manager.h"

#include "gdi/CFont.h"
#include "ui/CWnd.h"

namespace vudo {

// A CWnd object can outlive its window or exist before it, so the handle is tested as well as the
// pointer.
bool control_setting::IsValid(CWnd* ctrl)
{
    return ctrl != nullptr && ::IsWindow(ctrl->GetSafeHwnd());
}

int control_setting::DialogId(CWnd* ctrl)
{
    // The layout reader stores no control under id 0, so lookups for an invalid window find
    // nothing.
    return IsValid(ctrl) ? ctrl->GetDlgCtrlID() : 0;
}

RECT control_setting::CurrentRect(CWnd* ctrl)
{
    RECT rect{0, 0, 0, 0};
    ::GetWindowRect(ctrl->GetSafeHwnd(), &rect);
    // GetWindowRect gives screen coordinates while MoveWindow takes those of the parent's client
    // area. With the parent's client area starting at 200, 100 on the screen, a corner at 210, 130
    // becomes 10, 30.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(nullptr, ::GetParent(ctrl->GetSafeHwnd()), corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

RECT control_setting::Completed(CWnd* ctrl, const RECT* rect)
{
    return CompleteRect(*rect, CurrentRect(ctrl));
}

INVRControl& control_setting::controls()
{
    // The manager is fetched at first use and the pointer kept; the three accessors below work the
    // same way.
    if (m_controls == nullptr)
        m_controls = &get_control_manager();
    return *m_controls;
}

INVRLanguage& control_setting::language()
{
    if (m_language == nullptr)
        m_language = &get_language_manager();
    return *m_language;
}

INVRFont& control_setting::fonts()
{
    if (m_fonts == nullptr)
        m_fonts = &get_font_manager();
    return *m_fonts;
}

INVRSkin& control_setting::pictures()
{
    if (m_pictures == nullptr)
        m_pictures = &get_picture_manager();
    return *m_pictures;
}

void control_setting::set_rect(CWnd* ctrl, const RECT* rect)
{
    if (!IsValid(ctrl) || rect == nullptr)
        return;
    const RECT placed = Completed(ctrl, rect);
    move(ctrl, &placed);
}

void control_setting::apply_rect(CWnd* ctrl, int module_id)
{
    // An id without a record gives 0, 0, -1, -1, which set_rect then completes from the current
    // placement.
    const RECT rect = controls().get_rect(module_id, DialogId(ctrl));
    set_rect(ctrl, &rect);
}

void control_setting::set_text(CWnd* ctrl, std::wstring text, int)
{
    if (IsValid(ctrl))
        ctrl->SetWindowText(text.c_str());
}

void control_setting::apply_text(CWnd* ctrl, int module_id, int value)
{
    const std::wstring key = controls().get_text_key(module_id, DialogId(ctrl));
    set_text(ctrl, language().get_text(key), value);
}

void control_setting::apply_font(CWnd* ctrl, int font_id)
{
    // Without a font for this id the control keeps the one it has.
    if (CFont* font = fonts().get_font(font_id))
        set_font(ctrl, font);
}

void control_setting::set_font(CWnd* ctrl, CFont* font)
{
    // WM_SETFONT does not hand over ownership: the CFont must live as long as the control uses it.
    if (IsValid(ctrl) && font != nullptr)
        ctrl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

void control_setting::apply_pictures(CWnd* ctrl, int module_id, int columns, int rows)
{
    const std::wstring name = controls().get_picture_name(module_id, DialogId(ctrl));
    // A control without a picture name still reaches set_pictures, with a null bitmap that
    // overrides must expect.
    HBITMAP picture = name.empty() ? nullptr : pictures().get_picture(name);
    set_pictures(ctrl, picture, columns, rows);
}

void control_setting::apply_picture2(CWnd* ctrl, int module_id)
{
    const std::wstring name = controls().get_picture2_name(module_id, DialogId(ctrl));
    set_picture2(ctrl, name.empty() ? nullptr : pictures().get_picture(name));
}

void control_setting::apply_tips(CTsWTipCtrl* tips, CWnd* ctrl, int module_id)
{
    const std::wstring key = controls().get_tips_key(module_id, DialogId(ctrl));
    set_tips(tips, ctrl, language().get_text(key));
}

void control_setting::set_tips(CTsWTipCtrl* tips, CWnd* ctrl, std::wstring text)
{
    if (tips != nullptr && ctrl != nullptr)
        tips->AddWindowTool(ctrl, text);
}

void control_setting::move(CWnd* ctrl, const RECT* rect)
{
    // MoveWindow wants a size, not the far corner: 10, 20, 110, 50 becomes 100 wide and 30 high.
    if (IsValid(ctrl))
        ctrl->MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
}

} // namespace vudo
