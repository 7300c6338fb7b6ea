#pragma once

#include "gdi/bitmaps.h"

#include <string>

class CDC;
class CBitmap;

// The work behind CSkinPicture.
class CSkinPictureImpl {
public:
    CSkinPictureImpl() = default;
    ~CSkinPictureImpl();
    CSkinPictureImpl(const CSkinPictureImpl&) = delete;
    CSkinPictureImpl& operator=(const CSkinPictureImpl&) = delete;

    HBITMAP bitmap() const { return m_bitmap; }
    HBITMAP detach();
    // Releases the held bitmap and keeps the new one, owned or borrowed.
    void replace(HBITMAP bitmap, bool borrowed);
    bool size(SIZE& size) const;
    static HBITMAP duplicate(HBITMAP bitmap);
    int load_file(const std::wstring& path);

    // A cell's origin and size in the bitmap; false for a grid of 0 columns or rows.
    bool cell(int cols, int col, int rows, int row, RECT& cell) const;
    // Unscaled copy of the part of (x_source, y_source, width, height) that lies in the bitmap.
    int blit(CDC* dc, int x, int y, int width, int height, int x_source, int y_source) const;
    int stretch(CDC* dc, const RECT& dest, const RECT& source) const;
    int pixel(int x, int y, COLORREF* colour) const;

    int save(const std::wstring& path, int format) const;
    // Mirror (m), flip (f) and quarter turn (r) steps in the given order.
    int transform(const char* steps);

private:
    HBITMAP m_bitmap = nullptr;
    bool m_borrowed = false;
};
