/*
 * Forwards text, picture and background to skinned statics, each method asking only for the
 * interface it needs: ITsStaticText for the text, ITsStaticBasic for the other two.
 */
#include "static_setting.h"

#include "FontDefinitions.h"
#include "SkinnedControls.h"

#include "ui/CWnd.h"

namespace vudo {

void static_setting::set_text(CWnd* ctrl, std::wstring text, int value)
{
    if (auto* label = dynamic_cast<ITsStaticText*>(ctrl); label != nullptr && IsValid(ctrl))
        label->SetText(text, static_cast<UINT>(value));
    // Runs whatever the cast gave, so a control that takes no text is still handed to apply_font.
    apply_font(ctrl, Font_Normal_Text::kId);
}

void static_setting::set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows)
{
    if (auto* item = dynamic_cast<ITsStaticBasic*>(ctrl); item != nullptr && IsValid(ctrl) && picture != nullptr)
        item->SetPicture(picture, columns, rows, TRUE);
}

void static_setting::set_background(CWnd* ctrl, HBITMAP picture)
{
    if (auto* item = dynamic_cast<ITsStaticBasic*>(ctrl); item != nullptr && IsValid(ctrl))
        item->SetParentBackground(picture, nullptr);
}

} // namespace vudo
