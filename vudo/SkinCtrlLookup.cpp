/*
 * Answers each lookup from the control manager's entry for the pair of ids: text and tips come
 * back as keys that GetLangText resolves, pictures as names for the picture manager, and the
 * rectangle is passed on directly.
 */
#include "SkinCtrlLookup.h"

#include "LangText.h"
#include "control_manager.h"
#include "picture_manager.h"

namespace {

HBITMAP PictureNamed(const std::wstring& name)
{
    // An empty name never reaches the picture manager.
    return name.empty() ? nullptr : vudo::get_picture_manager().get_picture(name);
}

} // namespace

std::wstring GetSkinCtrlText(int module_id, int control_id)
{
    return GetLangText(vudo::get_control_manager().get_text_key(module_id, control_id));
}

std::wstring GetSkinCtrlTips(int module_id, int control_id)
{
    return GetLangText(vudo::get_control_manager().get_tips_key(module_id, control_id));
}

HBITMAP GetSkinCtrlPicture(int module_id, int control_id)
{
    return PictureNamed(vudo::get_control_manager().get_picture_name(module_id, control_id));
}

HBITMAP GetSkinCtrlPicture2(int module_id, int control_id)
{
    return PictureNamed(vudo::get_control_manager().get_picture2_name(module_id, control_id));
}

RECT GetSkinCtrlRect(int module_id, int control_id)
{
    return vudo::get_control_manager().get_rect(module_id, control_id);
}
