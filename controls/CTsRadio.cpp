#include "CTsRadio.h"

#include "ButtonState.h"

BEGIN_MESSAGE_MAP(CTsRadio, CTsButtonBasic)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CTsRadio::OnClicked)
    ON_MESSAGE(BM_GETCHECK, &CTsRadio::OnGetCheckMessage)
END_MESSAGE_MAP()

void CTsRadio::SetCheck(int checked)
{
    const int value = checked != 0 ? 1 : 0;
    if (value == m_checked)
        return;
    m_checked = value;
    if (IsValidWindow(this))
        InvalidateRect(nullptr, FALSE);
}

// The dialog asks it by message which radio of a group is chosen, where Tab lands.
LRESULT CTsRadio::OnGetCheckMessage(WPARAM, LPARAM)
{
    return m_checked;
}

BOOL CTsRadio::OnClicked()
{
    if (m_autoRadio)
        m_checked = 1;
    return FALSE;
}

void CTsRadio::DrawItem(LPDRAWITEMSTRUCT item)
{
    UpdateDrawState(item);
    if (m_picture.GetBitmap() != nullptr)
        m_picture.DrawCell(CDC::FromHandle(item->hDC), item->rcItem, m_columns, SheetCell(m_drawState, m_columns),
                           m_rows, SheetCell(m_checked, m_rows));
}
