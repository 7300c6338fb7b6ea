#pragma once

#include "control_setting.h"

namespace vudo {

// The slider takes its channel picture, its thumb ("pin") and the dialog background.
class slider_setting : public control_setting {
public:
    void set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows) override;
    void set_picture2(CWnd* ctrl, HBITMAP picture) override;
    void set_background(CWnd* ctrl, HBITMAP picture) override;
    virtual ~slider_setting() = default;
};

} // namespace vudo
