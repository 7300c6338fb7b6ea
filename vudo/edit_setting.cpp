/*
 * Gives edits their border colour and their font.
 */
#include "edit_setting.h"

#include "FontDefinitions.h"
#include "SkinnedControls.h"

#include "ui/CWnd.h"

namespace vudo {

void edit_setting::set_border_color(CWnd* ctrl, COLORREF colour)
{
    if (auto* edit = dynamic_cast<ITsEditBase*>(ctrl); edit != nullptr && IsValid(ctrl))
        edit->SetBorderColor(colour);
}

void edit_setting::move(CWnd* ctrl, const RECT* rect)
{
    control_setting::move(ctrl, rect);
    // Both set_rect and apply_rect end in move, so the font is set on either route.
    apply_font(ctrl, Font_Edit::kId);
}

} // namespace vudo
