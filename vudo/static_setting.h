#pragma once

#include "control_setting.h"

namespace vudo {

// Skinned statics: the text ones draw their text (font 4) in a DrawText format the caller may
// give; every skinned static takes a picture of its own and the dialog background.
class static_setting : public control_setting {
public:
    void set_text(CWnd* ctrl, std::wstring text, int value) override;
    void set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows) override;
    void set_background(CWnd* ctrl, HBITMAP picture) override;
    virtual ~static_setting() = default;
};

} // namespace vudo
