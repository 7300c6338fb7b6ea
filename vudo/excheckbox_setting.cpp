/*
 * Passes caption, picture sheet and background to check boxes through IExCheckBox, and leaves a
 * window without that interface its old caption and pictures.
 */
#include "excheckbox_setting.h"

#include "FontDefinitions.h"
#include "SkinnedControls.h"

#include "ui/CWnd.h"

namespace vudo {

void excheckbox_setting::set_text(CWnd* ctrl, std::wstring text, int)
{
    if (auto* box = dynamic_cast<IExCheckBox*>(ctrl); box != nullptr && IsValid(ctrl))
        box->SetText(text);
    apply_font(ctrl, Font_Checkbox::kId);
}

void excheckbox_setting::set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows)
{
    if (auto* box = dynamic_cast<IExCheckBox*>(ctrl); box != nullptr && IsValid(ctrl) && picture != nullptr)
        box->SetPicture(picture, columns, rows);
}

void excheckbox_setting::set_background(CWnd* ctrl, HBITMAP picture)
{
    // Unlike in set_pictures, a null bitmap is passed on to the box here.
    if (auto* box = dynamic_cast<IExCheckBox*>(ctrl); box != nullptr && IsValid(ctrl))
        box->SetParentBackground(picture);
}

} // namespace vudo
