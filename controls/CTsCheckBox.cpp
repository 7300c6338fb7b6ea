/*
 * Keeps the check state itself, because an owner-drawn button has none, and paints it as the
 * sheet's row beside the draw state's column.
 */
#include "CTsCheckBox.h"

#include "ButtonState.h"

BEGIN_MESSAGE_MAP(CTsCheckBox, CTsButtonBasic)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CTsCheckBox::OnClicked)
END_MESSAGE_MAP()

void CTsCheckBox::SetCheck(int state)
{
    if (state == m_checkState)
        return;
    m_checkState = NormalizedCheckState(state, m_threeState);
    if (IsValidWindow(this))
        InvalidateRect(nullptr, FALSE);
}

BOOL CTsCheckBox::OnClicked()
{
    // Without the automatic style the state stays as it is, and the parent changes it through
    // SetCheck.
    if (m_autoCheck)
        m_checkState = NextAutoCheckState(m_checkState, m_threeState);
    return FALSE;  // the parent hears the click too
}

void CTsCheckBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    UpdateDrawState(item);
    if (m_picture.GetBitmap() != nullptr)
        m_picture.DrawCell(CDC::FromHandle(item->hDC), item->rcItem, m_columns, SheetCell(m_drawState, m_columns),
                           m_rows, SheetCell(m_checkState, m_rows));
}
