#pragma once

#include "CSkinPicture.h"
#include "SkinnedControls.h"

#include "ui/CStatic.h"

// A static with a picture of its own, the parent's background and a background colour. By
// itself it paints as a plain static.
class CTsStaticBasic : public CStatic, public vudo::ITsStaticBasic {
public:
    // Borrows the bitmap; with resize the window becomes one cell big.
    BOOL SetPicture(HBITMAP bitmap, int columns, int rows, BOOL resize) override;
    // A null owner means the static's parent.
    void SetParentBackground(HBITMAP bitmap, CWnd* owner) override;
    void SetBkColor(COLORREF colour) { m_bkColour = colour; }

protected:
    void PreSubclassWindow() override;

    CSkinPicture m_picture;
    CSkinPicture m_parentBackground;
    COLORREF m_bkColour = 0xFFFFFF;
    CWnd* m_bkOwner = nullptr;
    int m_columns = 1;
    int m_rows = 1;
};
