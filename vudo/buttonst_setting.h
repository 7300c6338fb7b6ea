#pragma once

#include "control_setting.h"

namespace vudo {

// Push buttons draw their own caption in font 2 and are sized to one cell of their sheet.
class buttonst_setting : public control_setting {
public:
    void set_text(CWnd* ctrl, std::wstring text, int value) override;
    void set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows) override;
    virtual ~buttonst_setting() = default;
};

} // namespace vudo
