/*
 * Does the address arithmetic for a DIB held in one block, and moves pixels between such blocks
 * and GDI bitmaps. The row stride is the base of it all: image size and pixel addresses are
 * derived from it. To read a bitmap, a caller makes the header first, allocates room for the
 * header plus the image size, and then fetches the rows.
 */
#include "DibFunctions.h"

#include "gdi/dc.h"

#include <cstring>

namespace vudoctstype {

namespace {

BYTE* PixelAt(const BITMAPINFOHEADER* header, int x, int y)
{
    auto* base = reinterpret_cast<BYTE*>(const_cast<BITMAPINFOHEADER*>(header));
    // Coordinates are not checked here, so callers keep them inside the image. With 24 bits and
    // width 5 the stride is 16, so pixel (2, 1) lies 40 + 16 + 6 = 62 bytes into the block.
    return base + header->biSize + static_cast<std::size_t>(DibRowStride(header)) * y +
           static_cast<std::size_t>(x) * (header->biBitCount / 8);
}

// The screen DC for the length of one call.
class ScreenDc {
public:
    ScreenDc() : m_dc(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, m_dc); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

} // namespace

DWORD DibRowStride(const BITMAPINFOHEADER* header)
{
    // Rounds each row up to a multiple of four bytes: 24 bits x 5 pixels = 120, (120 + 31) / 32 =
    // 4, times 4 = 16 bytes, of which 15 hold pixels.
    return ((static_cast<DWORD>(header->biBitCount) * static_cast<DWORD>(header->biWidth) + 31) / 32) * 4;
}

DWORD DibImageSize(const BITMAPINFOHEADER* header)
{
    return DibRowStride(header) * static_cast<DWORD>(header->biHeight);
}

DWORD DibGetPixel(const BITMAPINFOHEADER* header, int x, int y)
{
    // Below 8 bits several pixels share a byte, so a pixel has no byte address of its own.
    if (header->biBitCount < 8)
        return 0;
    DWORD value = 0;
    std::memcpy(&value, PixelAt(header, x, y), header->biBitCount / 8);
    return value;
}

void DibSetPixel(BITMAPINFOHEADER* header, int x, int y, DWORD value)
{
    if (header->biBitCount < 8)
        return;
    std::memcpy(PixelAt(header, x, y), &value, header->biBitCount / 8);
}

bool MakeDib24Header(HBITMAP bitmap, BITMAPINFOHEADER* header)
{
    BITMAP description{};
    if (header == nullptr || GetObjectW(bitmap, sizeof(description), &description) == 0)
        return false;
    *header = BITMAPINFOHEADER{};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = description.bmWidth;
    header->biHeight = description.bmHeight;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    return true;
}

bool ReadBitmapBits(HBITMAP bitmap, BITMAPINFOHEADER* header)
{
    const ScreenDc screen;
    if (screen.get() == nullptr)
        return false;
    // The caller must have allocated DibImageSize bytes behind the header; a 24-bit header has no
    // colour table, so the rows can start right there.
    auto* rows = reinterpret_cast<BYTE*>(header) + header->biSize;
    return GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(header->biHeight), rows,
                     reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS) != 0;
}

HBITMAP CreateBitmapFromDib(const BITMAPINFOHEADER* header)
{
    if (header == nullptr || header->biBitCount < 8)
        return nullptr;
    const ScreenDc screen;
    if (screen.get() == nullptr)
        return nullptr;
    const auto* rows = reinterpret_cast<const BYTE*>(header) + header->biSize;
    // CBM_INIT fills the new bitmap from the rows, so the block may be freed afterwards. The
    // caller owns the returned bitmap.
    return CreateDIBitmap(screen.get(), header, CBM_INIT, rows, reinterpret_cast<const BITMAPINFO*>(header),
                          DIB_RGB_COLORS);
}

} // namespace vudoctstype
