/*
 * Owns one image list handle and passes drawing and adding on to the ImageList_ functions. Create
 * or Attach fills the empty object, Detach gives the handle away, and DeleteImageList or the
 * destructor destroys it.
 */
#include "ui/CImageList.h"

#include "gdi/CDC.h"

#include <utility>

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // Refusing a second list keeps the owned handle from being overwritten and leaked; call
    // DeleteImageList or Detach first.
    if (m_hImageList != nullptr)
        return FALSE;
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    // The member is cleared before the destroy call, so a later delete or the destructor finds
    // null and cannot destroy the list twice.
    return ImageList_Destroy(std::exchange(m_hImageList, nullptr));
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    if (m_hImageList != nullptr || !platform::ui::IsImageList(list))
        return FALSE;
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    // Ownership passes to the caller; the destructor then has nothing to destroy.
    return std::exchange(m_hImageList, nullptr);
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    return bitmap == nullptr ? -1 : ImageList_AddMasked(m_hImageList, bitmap->GetSafeHandle(), mask);
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    return bitmap == nullptr ? -1 : ImageList_Add(m_hImageList, bitmap->GetSafeHandle(), mask != nullptr ? mask->GetSafeHandle() : nullptr);
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::SetOverlayImage(int image, int overlay)
{
    return ImageList_SetOverlayImage(m_hImageList, image, overlay);
}

BOOL CImageList::Draw(CDC* dc, int image, POINT at, UINT style)
{
    return dc != nullptr && ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), at.x, at.y, style);
}
