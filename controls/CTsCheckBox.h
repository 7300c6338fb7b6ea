#pragma once

#include "CTsButtonBasic.h"

// A check box with the states 0 (unchecked), 1 (checked) and 2 (indeterminate); it draws only
// its picture cell.
class CTsCheckBox : public CTsButtonBasic {
public:
    void SetCheck(int state);
    int GetCheck() const { return m_checkState; }
    BOOL SetPicture(HBITMAP bitmap, int columns, int rows) { return CTsButtonBasic::SetPicture(bitmap, columns, rows, TRUE); }

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    afx_msg BOOL OnClicked();

    DECLARE_MESSAGE_MAP()

    int m_checkState = 0;
};
