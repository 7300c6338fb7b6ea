/*
 * Keeps one bitmap handle and deletes it with the object unless Detach hands it back first.
 */
#include "CBitmap.h"

CBitmap::~CBitmap() { DeleteObject(); }

BOOL CBitmap::Attach(HBITMAP bitmap)
{
    // A held bitmap is not replaced: overwriting its handle would leak it.
    if (bitmap == nullptr || m_bitmap != nullptr)
        return FALSE;
    m_bitmap = bitmap;
    return TRUE;
}

HBITMAP CBitmap::Detach()
{
    HBITMAP bitmap = m_bitmap;
    m_bitmap = nullptr;
    return bitmap;
}

BOOL CBitmap::DeleteObject()
{
    if (m_bitmap == nullptr)
        return FALSE;
    const BOOL deleted = ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    return deleted;
}

int CBitmap::GetBitmap(BITMAP* description) const
{
    return GetObjectW(m_bitmap, static_cast<int>(sizeof(BITMAP)), description);
}
