/*
 * Passes captions and picture sheets to push buttons through ITsButtonST, which a cast looks up at
 * run time.
 */
#include "buttonst_setting.h"

#include "FontDefinitions.h"
#include "SkinnedControls.h"

#include "ui/CWnd.h"

namespace vudo {

void buttonst_setting::set_text(CWnd* ctrl, std::wstring text, int)
{
    if (auto* button = dynamic_cast<ITsButtonST*>(ctrl); button != nullptr && IsValid(ctrl))
        button->SetText(text);
    // This stands outside the check above, since apply_font ends in set_font, which tests the
    // window itself.
    apply_font(ctrl, Font_Normal_Button::kId);
}

void buttonst_setting::set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows)
{
    if (auto* button = dynamic_cast<ITsButtonST*>(ctrl); button != nullptr && IsValid(ctrl) && picture != nullptr)
        button->SetPicture(picture, columns, rows, TRUE);
}

} // namespace vudo
