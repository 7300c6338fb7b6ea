#pragma once

#include "IControlSetting.h"

namespace vudo {

// Forwards every call to the setting that suits the control's kind, so each skinned control
// receives the skin the way it understands it.
class CControlSetting : public IControlSetting {
public:
    void set_rect(CWnd* ctrl, const RECT* rect) override;
    void apply_rect(CWnd* ctrl, int module_id) override;
    void set_text(CWnd* ctrl, std::wstring text, int value) override;
    void apply_text(CWnd* ctrl, int module_id, int value) override;
    void apply_font(CWnd* ctrl, int font_id) override;
    void set_font(CWnd* ctrl, CFont* font) override;
    void set_border_color(CWnd* ctrl, COLORREF colour) override;
    void set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows) override;
    void apply_pictures(CWnd* ctrl, int module_id, int columns, int rows) override;
    void set_picture2(CWnd* ctrl, HBITMAP picture) override;
    void apply_picture2(CWnd* ctrl, int module_id) override;
    void set_background(CWnd* ctrl, HBITMAP picture) override;
    void apply_tips(CTsWTipCtrl* tips, CWnd* ctrl, int module_id) override;
    void set_tips(CTsWTipCtrl* tips, CWnd* ctrl, std::wstring text) override;
    virtual ~CControlSetting() = default;

    // The first kind that the control is, in a fixed order; a plain window or null: the
    // default setting.
    static IControlSetting* setting_for(CWnd* ctrl);
};

} // namespace vudo
