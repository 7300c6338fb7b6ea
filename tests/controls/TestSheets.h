#pragma once
// Picture sheets with one plain colour per cell, so a test can tell from a sampled pixel which
// cell a control drew.

#include "gdi/bitmaps.h"
#include "gdi/dc.h"

#include <vector>

namespace controls_test {

// cols x rows cells of cell_w x cell_h, coloured row by row from the list.
inline HBITMAP Sheet(int cell_w, int cell_h, int cols, int rows, const std::vector<COLORREF>& colours)
{
    HBITMAP bitmap = ::CreateCompatibleBitmap(nullptr, cell_w * cols, cell_h * rows);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            HBRUSH brush = ::CreateSolidBrush(colours[static_cast<std::size_t>(row * cols + col)]);
            const RECT cell{col * cell_w, row * cell_h, (col + 1) * cell_w, (row + 1) * cell_h};
            ::FillRect(dc, &cell, brush);
            ::DeleteObject(brush);
        }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

// A picture whose every pixel differs from its neighbours: red grows with x, green with y.
inline HBITMAP Gradient(int width, int height)
{
    HBITMAP bitmap = ::CreateCompatibleBitmap(nullptr, width, height);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ::SetPixel(dc, x, y, RGB(static_cast<BYTE>(x), static_cast<BYTE>(y), 0x40));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

} // namespace controls_test
