#pragma once

#include "control_setting.h"

namespace vudo {

// Edits draw a flat border of the given colour and use font 17 wherever they are placed.
class edit_setting : public control_setting {
public:
    void set_border_color(CWnd* ctrl, COLORREF colour) override;
    void move(CWnd* ctrl, const RECT* rect) override;
};

} // namespace vudo
