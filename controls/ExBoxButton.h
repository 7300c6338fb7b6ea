#pragma once
// What the page's check box and radio button add to their plain kinds alike: the parent's
// background under them, one picture cell as the box at one side and the caption beside it (at
// the left with BS_LEFTTEXT). Plain is the plain control, Skinned the interface the skin settings
// know the kind by.

#include "CTsButtonBasic.h"

#include <string>

template <typename Plain, typename Skinned>
class ExBoxButton : public Plain, public Skinned {
public:
    void SetText(const std::wstring& text) override { CTsButtonBasic::SetText(text); }
    // The sheet without resizing the button; the box becomes one cell big.
    BOOL SetPicture(HBITMAP bitmap, int columns, int rows) override
    {
        if (!CTsButtonBasic::SetPicture(bitmap, columns, rows, FALSE))
            return FALSE;
        m_box = CTsButtonBasic::CellSize(bitmap, columns, rows, m_box);
        return TRUE;
    }
    void SetParentBackground(HBITMAP bitmap) override { CTsButtonBasic::SetParentBackground(bitmap); }
    SIZE GetBoxSize() const { return m_box; }

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        this->UpdateDrawState(item);
        this->DrawBoxItem(item, m_box, this->GetCheck());
    }

private:
    SIZE m_box{13, 0};
};
