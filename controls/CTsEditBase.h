#pragma once

#include "SkinnedControls.h"

#include "ui/CEdit.h"

// An edit box whose edge is painted over with a flat line of a chosen colour, one or two
// pixels wide as its creation edge was.
class CTsEditBase : public CEdit, public vudo::ITsEditBase {
public:
    void SetBorderColor(COLORREF colour) override { m_borderColour = colour; }
    COLORREF GetBorderColor() const { return m_borderColour; }
    int GetBorderWidth() const { return m_borderWidth; }

protected:
    void PreSubclassWindow() override;
    // The edge (the frame outside the client area) is painted in the border colour.
    afx_msg void OnNcPaint();

    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_borderColour = 0;
    int m_borderWidth = 2;
};
