/*
 * Keeps in m_box what CellSize derives from an accepted picture, for DrawItem to paint with
 * m_checkState after UpdateDrawState.
 */
#include "CExCheckBox.h"

BOOL CExCheckBox::SetPicture(HBITMAP bitmap, int columns, int rows)
{
    if (!CTsButtonBasic::SetPicture(bitmap, columns, rows, FALSE))
        return FALSE;
    m_box = CellSize(bitmap, columns, rows, m_box);
    return TRUE;
}

void CExCheckBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    UpdateDrawState(item);
    DrawBoxItem(item, m_box, m_checkState);
}
