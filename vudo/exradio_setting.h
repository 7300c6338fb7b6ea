#pragma once

#include "control_setting.h"

namespace vudo {

// Radios draw their caption in font 7 beside a box cell, over the dialog background.
class exradio_setting : public control_setting {
public:
    void set_text(CWnd* ctrl, std::wstring text, int value) override;
    void set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows) override;
    void set_background(CWnd* ctrl, HBITMAP picture) override;
    virtual ~exradio_setting() = default;
};

} // namespace vudo
