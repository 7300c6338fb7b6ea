#pragma once

#include "CTsCheckBox.h"
#include "SkinnedControls.h"

// The check box of every page: the parent's background under it, the box cell at one side and the
// caption beside it (at the left with BS_LEFTTEXT).
class CExCheckBox : public CTsCheckBox, public vudo::IExCheckBox {
public:
    void SetText(const std::wstring& text) override { CTsButtonBasic::SetText(text); }
    // The sheet without resizing the button; the box becomes one cell big.
    BOOL SetPicture(HBITMAP bitmap, int columns, int rows) override;
    void SetParentBackground(HBITMAP bitmap) override { CTsButtonBasic::SetParentBackground(bitmap); }
    SIZE GetBoxSize() const { return m_box; }

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    SIZE m_box{13, 0};
};
