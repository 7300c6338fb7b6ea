#pragma once

#include "IControlSetting.h"

namespace vudo {

class INVRControl;
class INVRLanguage;
class INVRFont;
class INVRSkin;

// The behaviour for any window: its rectangle, window text and font; pictures, border colour
// and background mean nothing to a plain window. The kinds of skinned controls derive from it
// and override what they take differently; the apply_ operations always go through the set_
// slots, so an override serves both.
class control_setting : public IControlSetting {
public:
    void set_rect(CWnd* ctrl, const RECT* rect) override;
    void apply_rect(CWnd* ctrl, int module_id) override;
    void set_text(CWnd* ctrl, std::wstring text, int value) override;
    void apply_text(CWnd* ctrl, int module_id, int value) override;
    void apply_font(CWnd* ctrl, int font_id) override;
    void set_font(CWnd* ctrl, CFont* font) override;
    void set_border_color(CWnd*, COLORREF) override {}
    void set_pictures(CWnd*, HBITMAP, int, int) override {}
    void apply_pictures(CWnd* ctrl, int module_id, int columns, int rows) override;
    void set_picture2(CWnd*, HBITMAP) override {}
    void apply_picture2(CWnd* ctrl, int module_id) override;
    void set_background(CWnd*, HBITMAP) override {}
    void apply_tips(CTsWTipCtrl* tips, CWnd* ctrl, int module_id) override;
    void set_tips(CTsWTipCtrl* tips, CWnd* ctrl, std::wstring text) override;
    // Places the control on a complete rectangle.
    virtual void move(CWnd* ctrl, const RECT* rect);

protected:
    static bool IsValid(CWnd* ctrl);
    static int DialogId(CWnd* ctrl);
    // The rectangle of the control in its parent's client coordinates.
    static RECT CurrentRect(CWnd* ctrl);
    // The set_rect rectangle with open axes completed from the control's current placement.
    static RECT Completed(CWnd* ctrl, const RECT* rect);

    INVRControl& controls();
    INVRLanguage& language();
    INVRFont& fonts();
    INVRSkin& pictures();

private:
    INVRControl* m_controls = nullptr;
    INVRLanguage* m_language = nullptr;
    INVRFont* m_fonts = nullptr;
    INVRSkin* m_pictures = nullptr;
};

} // namespace vudo
