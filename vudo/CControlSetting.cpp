/*
 * Routes each skinning call to a setting object chosen by the control's run-time type. The choice
 * is made afresh on every call and nothing about the control is kept here. The setting objects are
 * shared by all controls of a kind, so they must not rely on belonging to one control.
 */
#include "CControlSetting.h"

#include "SkinnedControls.h"
#include "buttonst_setting.h"
#include "combobox_setting.h"
#include "edit_setting.h"
#include "excheckbox_setting.h"
#include "exradio_setting.h"
#include "slider_setting.h"
#include "static_setting.h"

#include "ui/CWnd.h"

namespace vudo {

namespace {

// One instance per setting type, built on first use and living until the program ends; callers
// must not delete it.
template <typename Setting>
IControlSetting* SettingOf()
{
    static Setting setting;
    return &setting;
}

// The cast of a null pointer is null, so a null control matches no kind and falls through to the
// default setting.
template <typename Kind>
bool Is(CWnd* ctrl)
{
    return dynamic_cast<Kind*>(ctrl) != nullptr;
}

} // namespace

IControlSetting* get_control_setting()
{
    return SettingOf<CControlSetting>();
}

// The order of the tests decides for a control that matches several kinds: the earlier one wins. A
// new kind that derives from one listed here must be tested before it, or it will get the base
// kind's setting.
IControlSetting* CControlSetting::setting_for(CWnd* ctrl)
{
    if (Is<ITsButtonST>(ctrl))
        return SettingOf<buttonst_setting>();
    if (Is<ITsStaticBasic>(ctrl))
        return SettingOf<static_setting>();
    if (Is<IExRadio>(ctrl))
        return SettingOf<exradio_setting>();
    if (Is<IExCheckBox>(ctrl))
        return SettingOf<excheckbox_setting>();
    if (Is<ITsEditBase>(ctrl))
        return SettingOf<edit_setting>();
    if (Is<ITsSliderCtrl>(ctrl))
        return SettingOf<slider_setting>();
    if (Is<ITsComboBox>(ctrl))
        return SettingOf<combobox_setting>();
    return SettingOf<control_setting>();
}

void CControlSetting::set_rect(CWnd* ctrl, const RECT* rect) { setting_for(ctrl)->set_rect(ctrl, rect); }
void CControlSetting::apply_rect(CWnd* ctrl, int module_id) { setting_for(ctrl)->apply_rect(ctrl, module_id); }
// The text arrives by value and is moved on, which spares a second copy.
void CControlSetting::set_text(CWnd* ctrl, std::wstring text, int value)
{
    setting_for(ctrl)->set_text(ctrl, std::move(text), value);
}
void CControlSetting::apply_text(CWnd* ctrl, int module_id, int value)
{
    setting_for(ctrl)->apply_text(ctrl, module_id, value);
}
void CControlSetting::apply_font(CWnd* ctrl, int font_id) { setting_for(ctrl)->apply_font(ctrl, font_id); }
void CControlSetting::set_font(CWnd* ctrl, CFont* font) { setting_for(ctrl)->set_font(ctrl, font); }
void CControlSetting::set_border_color(CWnd* ctrl, COLORREF colour)
{
    setting_for(ctrl)->set_border_color(ctrl, colour);
}
void CControlSetting::set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows)
{
    setting_for(ctrl)->set_pictures(ctrl, picture, columns, rows);
}
void CControlSetting::apply_pictures(CWnd* ctrl, int module_id, int columns, int rows)
{
    setting_for(ctrl)->apply_pictures(ctrl, module_id, columns, rows);
}
void CControlSetting::set_picture2(CWnd* ctrl, HBITMAP picture) { setting_for(ctrl)->set_picture2(ctrl, picture); }
void CControlSetting::apply_picture2(CWnd* ctrl, int module_id) { setting_for(ctrl)->apply_picture2(ctrl, module_id); }
void CControlSetting::set_background(CWnd* ctrl, HBITMAP picture) { setting_for(ctrl)->set_background(ctrl, picture); }
// The kind is taken from the control, not from the tip window, which is merely passed along.
void CControlSetting::apply_tips(CTsWTipCtrl* tips, CWnd* ctrl, int module_id)
{
    setting_for(ctrl)->apply_tips(tips, ctrl, module_id);
}
void CControlSetting::set_tips(CTsWTipCtrl* tips, CWnd* ctrl, std::wstring text)
{
    setting_for(ctrl)->set_tips(tips, ctrl, std::move(text));
}

} // namespace vudo
