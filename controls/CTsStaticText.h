#pragma once

#include "CTsStaticBasic.h"

#include <string>

// The label of every dialog: its own text in a chosen colour and DrawText format, over the
// part of the dialog's background that lies under it (so it looks transparent), its own
// picture, or a plain colour. Its text is drawn as it is written, whatever the format: a label
// shows names (an NVR's, a camera's, a group's), in which an "&" is a letter like any other, and
// no label leads to a control by an underlined letter.
class CTsStaticText : public CTsStaticBasic, public vudo::ITsStaticText {
public:
    // Format 0 keeps the current format; another takes DT_NOPREFIX with it.
    void SetText(const std::wstring& text, UINT format) override;
    const std::wstring& GetText() const { return m_text; }
    UINT GetFormat() const { return m_format; }
    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_text;
    UINT m_format = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    COLORREF m_textColour = 0;
};
