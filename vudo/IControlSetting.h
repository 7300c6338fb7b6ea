#pragma once

#include "gdi/gdi_handles.h"
#include "platform/core/win32_types.h"

#include <string>

class CWnd;
class CFont;
class CTsWTipCtrl;

namespace vudo {

// Applies one kind of skin data to one control window, either given by the caller (set_) or
// read from the skin layout entry (module id, the control's dialog id) (apply_). A null
// control, or one without a window, is left alone.
class IControlSetting {
public:
    virtual void set_rect(CWnd* ctrl, const RECT* rect) = 0;
    virtual void apply_rect(CWnd* ctrl, int module_id) = 0;
    virtual void set_text(CWnd* ctrl, std::wstring text, int value) = 0;
    virtual void apply_text(CWnd* ctrl, int module_id, int value) = 0;
    virtual void apply_font(CWnd* ctrl, int font_id) = 0;
    virtual void set_font(CWnd* ctrl, CFont* font) = 0;
    virtual void set_border_color(CWnd* ctrl, COLORREF colour) = 0;
    virtual void set_pictures(CWnd* ctrl, HBITMAP picture, int columns, int rows) = 0;
    virtual void apply_pictures(CWnd* ctrl, int module_id, int columns, int rows) = 0;
    virtual void set_picture2(CWnd* ctrl, HBITMAP picture) = 0;
    virtual void apply_picture2(CWnd* ctrl, int module_id) = 0;
    virtual void set_background(CWnd* ctrl, HBITMAP picture) = 0;
    virtual void apply_tips(CTsWTipCtrl* tips, CWnd* ctrl, int module_id) = 0;
    virtual void set_tips(CTsWTipCtrl* tips, CWnd* ctrl, std::wstring text) = 0;

protected:
    ~IControlSetting() = default;
};

// The dispatcher, the same object at every call.
IControlSetting* get_control_setting();

} // namespace vudo
