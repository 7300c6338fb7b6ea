#pragma once
// The bitmap object: owns one HBITMAP from Attach until Detach or DeleteObject.

#include "bitmaps.h"

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Fails when the object already holds a bitmap or the handle is null.
    BOOL Attach(HBITMAP bitmap);
    HBITMAP Detach();
    BOOL DeleteObject();
    HBITMAP GetSafeHandle() const { return m_bitmap; }
    operator HBITMAP() const { return m_bitmap; }
    int GetBitmap(BITMAP* description) const;

private:
    HBITMAP m_bitmap = nullptr;
};
