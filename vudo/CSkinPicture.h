#pragma once
// The handle through which skin bitmaps are loaded, held and drawn: whole, from an offset,
// stretched, or one cell of a picture sheet (a bitmap cut into cols x rows equal cells, the
// remainder pixels at the right and bottom belonging to no cell). The bitmap is owned, or
// borrowed (Attach) and then never deleted here. Every draw reads only pixels inside the
// bitmap. Results: 1 done, 0 not done; a failure leaves the held bitmap as it was.

#include "gdi/bitmaps.h"

#include <memory>
#include <string>

class CDC;
class CBitmap;
class CSkinPictureImpl;

class CSkinPicture {
public:
    CSkinPicture();
    ~CSkinPicture();
    CSkinPicture(const CSkinPicture&) = delete;
    CSkinPicture& operator=(const CSkinPicture&) = delete;

    // Ownership and access.
    HBITMAP GetBitmap() const;
    // An owned bitmap passes to the caller; a borrowed one gives null. Always empties.
    HBITMAP Detach();
    void SetBitmap(HBITMAP bitmap);
    int Attach(HBITMAP bitmap);
    HBITMAP DuplicateBitmap() const;
    int CopyBitmap(CBitmap* bitmap);
    int CopyTo(CBitmap* bitmap) const;
    int GetSize(SIZE* size) const;
    int GetPixel(int x, int y, COLORREF* colour) const;
    int GetCellPixel(int x, int y, COLORREF* colour, int cols, int col, int rows, int row) const;

    // Loading. A bitmap resource is the skin folder's res<id>.bmp (0 before the skin folder is
    // set); other resources are not part of this platform: LoadResource always gives 0.
    int LoadBitmapResource(UINT id);
    int LoadResource(UINT id, const std::wstring& type);
    int LoadFile(const std::wstring& path);

    // Drawing (SRCCOPY; stretching under the DC's own stretch mode).
    int Draw(CDC* dc, RECT dest, int x_source, int y_source) const;
    int DrawAt(CDC* dc, int x, int y, int x_source, int y_source) const;
    int StretchPart(CDC* dc, RECT dest, RECT source) const;
    int StretchDraw(CDC* dc, RECT dest, int x_source, int y_source) const;
    int DrawCellAt(CDC* dc, int x, int y, int cols, int col, int rows, int row) const;
    int DrawCell(CDC* dc, RECT rect, int cols, int col, int rows, int row) const;
    int StretchCell(CDC* dc, RECT dest, int cols, int col, int rows, int row) const;
    int DrawCellPartAt(CDC* dc, int x, int y, int x_offset, int y_offset, int cols, int col, int rows, int row) const;
    int DrawCellPart(CDC* dc, RECT rect, int x_offset, int y_offset, int cols, int col, int rows, int row) const;
    int StretchCellPart(CDC* dc, RECT dest, RECT part, int cols, int col, int rows, int row) const;
    int StretchCellFrom(CDC* dc, RECT dest, int x_offset, int y_offset, int cols, int col, int rows, int row) const;

    // Through a 24-bit DIB: format 0 BMP, 1 JPEG of quality 100.
    int Save(const std::wstring& path, int format) const;
    int Mirror();
    int Flip();
    int Rotate90();
    int Rotate180();
    int Rotate270();

private:
    std::unique_ptr<CSkinPictureImpl> m_impl;
};
