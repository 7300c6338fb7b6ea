#pragma once

#include "control_setting.h"

namespace vudo {

// Check boxes draw their caption in font 8 beside a box cell, over the dialog background.
class excheckbox_setting : public control_setting {
public:
    void set_text(CWnd* ctrl, std::wstring text, int value) override;
    void set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows) override;
    void set_background(CWnd* ctrl, HBITMAP picture) override;
    virtual ~excheckbox_setting() = default;
};

} // namespace vudo
