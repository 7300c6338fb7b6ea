#pragma once

#include "CTsButtonBasic.h"

// A radio button, checked 0 or 1; it draws only its picture cell. It does not uncheck the
// other radios of its group: pages do.
class CTsRadio : public CTsButtonBasic {
public:
    void SetCheck(int checked);
    int GetCheck() const { return m_checked; }
    BOOL SetPicture(HBITMAP bitmap, int columns, int rows) { return CTsButtonBasic::SetPicture(bitmap, columns, rows, TRUE); }

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    afx_msg BOOL OnClicked();
    afx_msg LRESULT OnGetCheckMessage(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

    int m_checked = 0;
};
