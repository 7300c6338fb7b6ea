#include "CTsStaticBasic.h"

#include "gdi/bitmaps.h"

void CTsStaticBasic::PreSubclassWindow()
{
    ModifyStyle(0, SS_NOTIFY);
    CStatic::PreSubclassWindow();
}

BOOL CTsStaticBasic::SetPicture(HBITMAP bitmap, int columns, int rows, BOOL resize)
{
    if (bitmap == nullptr || columns < 1 || rows < 1)
        return FALSE;
    m_picture.Attach(bitmap);
    m_columns = columns;
    m_rows = rows;
    if (!IsValidWindow(this))
        return TRUE;
    BITMAP info{};
    if (resize && ::GetObjectW(bitmap, sizeof(info), &info) != 0)
        SetWindowPos(nullptr, 0, 0, info.bmWidth / columns, info.bmHeight / rows,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    InvalidateRect(nullptr, FALSE);
    return TRUE;
}

void CTsStaticBasic::SetParentBackground(HBITMAP bitmap, CWnd* owner)
{
    m_bkOwner = owner;
    m_parentBackground.Attach(bitmap);
}
