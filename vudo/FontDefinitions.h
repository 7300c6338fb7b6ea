#pragma once

#include "Font_Param_Data.h"

namespace vudo {

// A font definition fixed by its id, size (tenths of a point) and weight (0 lets the
// font mapper choose the normal weight).
template <int Id, int Size, int Weight>
class Font_Definition final : public Font_Param_Data {
public:
    static constexpr int kId = Id;

    int id() const override { return Id; }
    int size() const override { return Size; }
    int weight() const override { return Weight; }
    virtual ~Font_Definition() = default;

    // The one definition of this kind in the process.
    static Font_Definition& instance()
    {
        static Font_Definition definition;
        return definition;
    }

private:
    Font_Definition() = default;
};

using Font_Dialog_Title = Font_Definition<0, 140, 700>;
using Font_System_Button = Font_Definition<1, 105, 700>;
using Font_Normal_Button = Font_Definition<2, 105, 700>;
using Font_Sheet_Button = Font_Definition<3, 105, 700>;
using Font_Normal_Text = Font_Definition<4, 105, 0>;
using Font_Ball_Title = Font_Definition<5, 140, 700>;
using Font_Ball_Text = Font_Definition<6, 105, 0>;
using Font_Radio = Font_Definition<7, 105, 0>;
using Font_Checkbox = Font_Definition<8, 105, 0>;
using Font_Combobox = Font_Definition<10, 105, 0>;
using Font_Control = Font_Definition<11, 105, 0>;
using Font_Clock_Date = Font_Definition<12, 100, 0>;
using Font_Clock_Time = Font_Definition<13, 180, 700>;
using Font_Video_Text = Font_Definition<14, 120, 700>;
using Font_Setting_Button = Font_Definition<15, 110, 700>;
using Font_Tips = Font_Definition<16, 105, 0>;
using Font_Edit = Font_Definition<17, 105, 0>;
using Font_System = Font_Definition<19, 105, 400>;
using Font_Small_Text = Font_Definition<20, 95, 0>;

// The definition of a font id; ids without one (9, 18 and every id outside the table)
// get the normal text font's.
Font_Param& FindFontParam(int font_id);

} // namespace vudo
