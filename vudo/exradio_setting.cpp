/*
 * Passes the caption, picture and background on to a control that implements IExRadio and passes
 * IsValid; for any other control these calls are skipped silently.
 */
#include "exradio_setting.h"

#include "FontDefinitions.h"
#include "SkinnedControls.h"

#include "ui/CWnd.h"

namespace vudo {

void exradio_setting::set_text(CWnd* ctrl, std::wstring text, int)
{
    if (auto* radio = dynamic_cast<IExRadio*>(ctrl); radio != nullptr && IsValid(ctrl))
        radio->SetText(text);
    // Stands outside the if, so a control that is no IExRadio is still handed to apply_font.
    apply_font(ctrl, Font_Radio::kId);
}

void exradio_setting::set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows)
{
    if (auto* radio = dynamic_cast<IExRadio*>(ctrl); radio != nullptr && IsValid(ctrl) && picture != nullptr)
        radio->SetPicture(picture, columns, rows);
}

void exradio_setting::set_background(CWnd* ctrl, HBITMAP picture)
{
    if (auto* radio = dynamic_cast<IExRadio*>(ctrl); radio != nullptr && IsValid(ctrl))
        radio->SetParentBackground(picture);
}

} // namespace vudo
