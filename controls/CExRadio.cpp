/*
 * Recomputes m_box only when the base accepts a picture; DrawItem refreshes the state before
 * painting with m_checked.
 */
#include "CExRadio.h"

BOOL CExRadio::SetPicture(HBITMAP bitmap, int columns, int rows)
{
    if (!CTsButtonBasic::SetPicture(bitmap, columns, rows, FALSE))
        return FALSE;
    m_box = CellSize(bitmap, columns, rows, m_box);
    return TRUE;
}

void CExRadio::DrawItem(LPDRAWITEMSTRUCT item)
{
    UpdateDrawState(item);
    DrawBoxItem(item, m_box, m_checked);
}
