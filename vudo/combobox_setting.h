#pragma once

#include "control_setting.h"

namespace vudo {

// Combo boxes: a skin rectangle places the closed box and gives its selection field the
// rectangle height; they take an arrow picture sheet, a border colour and font 10.
class combobox_setting : public control_setting {
public:
    void set_rect(CWnd* ctrl, const RECT* rect) override;
    void set_border_color(CWnd* ctrl, COLORREF colour) override;
    void set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows) override;
    void move(CWnd* ctrl, const RECT* rect) override;
    virtual ~combobox_setting() = default;
};

} // namespace vudo
