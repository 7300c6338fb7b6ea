#include "combobox_setting.h"

#include "FontDefinitions.h"
#include "SkinnedControls.h"

#include "ui/CWnd.h"

namespace vudo {

void combobox_setting::set_rect(CWnd* ctrl, const RECT* rect)
{
    if (!IsValid(ctrl) || rect == nullptr)
        return;
    RECT placed = Completed(ctrl, rect);
    // A height completed from the window would be the closed box's height, not its field
    // height: an entry that leaves the height open keeps the field as it is.
    if (rect->bottom <= rect->top)
        placed.bottom = placed.top;
    move(ctrl, &placed);
}

void combobox_setting::set_border_color(CWnd* ctrl, COLORREF colour)
{
    if (auto* combo = dynamic_cast<ITsComboBox*>(ctrl); combo != nullptr && IsValid(ctrl)) {
        combo->SetBorderColor(colour);
        combo->SetBorder(TRUE);
    }
}

void combobox_setting::set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows)
{
    if (auto* combo = dynamic_cast<ITsComboBox*>(ctrl); combo != nullptr && IsValid(ctrl) && picture != nullptr)
        combo->SetArrowPicture(picture, columns, rows);
}

void combobox_setting::move(CWnd* ctrl, const RECT* rect)
{
    if (auto* combo = dynamic_cast<ITsComboBox*>(ctrl); combo != nullptr && IsValid(ctrl))
        combo->SetWindowRect(rect, FALSE);
    apply_font(ctrl, Font_Combobox::kId);
}

} // namespace vudo
