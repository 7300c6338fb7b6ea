/*
 * Finds a font definition by asking the table's entries for their id in turn. The definitions are
 * single objects per process, so callers asking for the same id share one definition and the font
 * it holds.
 */
#include "FontDefinitions.h"

namespace vudo {

namespace {

using Accessor = Font_Param& (*)();

template <typename Definition>
Font_Param& Instance()
{
    return Definition::instance();
}

// In ascending id order.
const Accessor kDefinitions[] = {
    &Instance<Font_Dialog_Title>, &Instance<Font_System_Button>, &Instance<Font_Normal_Button>,
    &Instance<Font_Sheet_Button>, &Instance<Font_Normal_Text>,   &Instance<Font_Ball_Title>,
    &Instance<Font_Ball_Text>,    &Instance<Font_Radio>,         &Instance<Font_Checkbox>,
    &Instance<Font_Combobox>,     &Instance<Font_Control>,       &Instance<Font_Clock_Date>,
    &Instance<Font_Clock_Time>,   &Instance<Font_Video_Text>,    &Instance<Font_Setting_Button>,
    &Instance<Font_Tips>,         &Instance<Font_Edit>,          &Instance<Font_System>,
    &Instance<Font_Small_Text>,
};

} // namespace

Font_Param& FindFontParam(int font_id)
{
    // Asking an entry constructs its definition if need be, but makes no font yet. Id 9 matches no
    // entry, so the loop runs out.
    for (Accessor definition : kDefinitions) {
        Font_Param& param = definition();
        if (param.id() == font_id)
            return param;
    }
    return Font_Normal_Text::instance();
}

} // namespace vudo
