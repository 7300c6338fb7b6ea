#pragma once
// The image list object: owns one HIMAGELIST from Create until DeleteImageList (or its end).

#include "gdi/CBitmap.h"
#include "ui/image_list.h"

class CDC;

class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // Pixels of `mask` colour become transparent; returns the first new index or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(CBitmap* bitmap, CBitmap* mask);
    int GetImageCount() const;
    BOOL SetOverlayImage(int image, int overlay);
    BOOL Draw(CDC* dc, int image, POINT at, UINT style);

    HIMAGELIST m_hImageList = nullptr;
};
