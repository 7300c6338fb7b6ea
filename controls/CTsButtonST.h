#pragma once

#include "CTsButtonBasic.h"
#include "SkinnedControls.h"

// The push button of every page: the state cell stretched over the button (a 3D frame when it
// has no picture) and the centred caption.
class CTsButtonST : public CTsButtonBasic, public vudo::ITsButtonST {
public:
    void SetText(const std::wstring& text) override { CTsButtonBasic::SetText(text); }
    BOOL SetPicture(HBITMAP bitmap, int columns, int rows, BOOL resize) override
    {
        return CTsButtonBasic::SetPicture(bitmap, columns, rows, resize);
    }
    // The selectable row of the sheet (a tab button's second row marks the active tab).
    BOOL SetPictureRow(UINT row);
    UINT GetPictureRow() const { return m_pictureRow; }

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    UINT m_pictureRow = 0;
};
