#pragma once
// Bitmaps with known pixels, and a memory DC to draw them into and read back.

#include "gdi/CDC.h"

#include <vector>

namespace vudo::test {

inline void Fill(HDC dc, RECT rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A target bitmap selected into a memory DC for the life of the object.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background) : m_bitmap(CreateCompatibleBitmap(nullptr, width, height))
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(m_dc, RECT{0, 0, width, height}, background);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        m_dc.DeleteDC();
        DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CDC* dc() { return &m_dc; }
    COLORREF at(int x, int y) const { return GetPixel(m_dc.GetSafeHdc(), x, y); }

private:
    HBITMAP m_bitmap;
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// A bitmap of cols x rows cells, each filled with its own colour from the list (row by row);
// pixels beyond the last cell are filled with the spare colour.
inline HBITMAP Sheet(int width, int height, int cols, int rows, const std::vector<COLORREF>& colours,
                     COLORREF spare)
{
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Fill(dc, RECT{0, 0, width, height}, spare);
    const int cw = width / cols;
    const int ch = height / rows;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            Fill(dc, RECT{col * cw, row * ch, col * cw + cw, row * ch + ch},
                 colours[static_cast<size_t>(row * cols + col)]);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

inline COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

} // namespace vudo::test
