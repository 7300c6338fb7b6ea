/*
 * Draws a GDI bitmap onto a DC and turns it into the shape of its opaque pixels. Drawing selects
 * the bitmap into a temporary memory DC through SelectedBitmap, so it must not be selected in
 * another DC at that time. The plain copies return FALSE when that DC cannot be made. Transparent
 * drawing goes through DrawTransparentBitmap, which builds a mask, while CreateRegion makes its
 * shape from the pixel runs that OpaqueRuns finds.
 */
#include "CMyBitmap.h"

#include "gdi/CDC.h"
#include "gdi/dc.h"
#include "gdi/regions.h"
#include "gdi/text.h"

#include <cstring>

namespace {

// A memory DC holding the bitmap for as long as it lives.
class SelectedBitmap {
public:
    explicit SelectedBitmap(HBITMAP bitmap) : m_dc(::CreateCompatibleDC(nullptr))
    {
        if (m_dc != nullptr)
            m_old = ::SelectObject(m_dc, bitmap);
    }
    // The former bitmap is selected back first, so that the one held is free again when the DC
    // goes.
    ~SelectedBitmap()
    {
        if (m_dc == nullptr)
            return;
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

BITMAP Describe(HBITMAP bitmap)
{
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof(info), &info);
    return info;
}

} // namespace

BOOL CMyBitmap::Draw(CDC* dc, const RECT* dest, const RECT* src)
{
    if (dest == nullptr)
        return FALSE;
    SelectedBitmap source(GetSafeHandle());
    if (source.dc() == nullptr)
        return FALSE;
    // COLORONCOLOR drops surplus lines when shrinking and does not blend them; the DC's own mode
    // is restored below.
    const int old_mode = ::SetStretchBltMode(dc->GetSafeHdc(), COLORONCOLOR);
    if (src != nullptr) {
        ::StretchBlt(dc->GetSafeHdc(), dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top,
                     source.dc(), src->left, src->top, src->right - src->left, src->bottom - src->top, SRCCOPY);
    } else {
        const BITMAP info = Describe(GetSafeHandle());
        ::StretchBlt(dc->GetSafeHdc(), dest->left, dest->top, dest->right, dest->bottom, source.dc(), 0, 0,
                     info.bmWidth, info.bmHeight, SRCCOPY);
    }
    ::SetStretchBltMode(dc->GetSafeHdc(), old_mode);
    return TRUE;
}

BOOL CMyBitmap::StretchDraw(CDC* dc, const RECT* dest) { return Draw(dc, dest, nullptr); }

BOOL CMyBitmap::DrawAt(CDC* dc, int x, int y, const RECT* src)
{
    SelectedBitmap source(GetSafeHandle());
    if (source.dc() == nullptr)
        return FALSE;
    const BITMAP info = Describe(GetSafeHandle());
    const RECT whole{0, 0, info.bmWidth, info.bmHeight};
    const RECT& part = src != nullptr ? *src : whole;
    ::BitBlt(dc->GetSafeHdc(), x, y, part.right - part.left, part.bottom - part.top, source.dc(), part.left, part.top,
             SRCCOPY);
    return TRUE;
}

// The rectangle gives place and size, and the copy begins at the bitmap's top left corner: a 20 by
// 20 rectangle shows the first 20 by 20 pixels, not a shrunken picture.
BOOL CMyBitmap::DrawToRect(CDC* dc, const RECT* rect)
{
    SelectedBitmap source(GetSafeHandle());
    if (source.dc() == nullptr)
        return FALSE;
    ::BitBlt(dc->GetSafeHdc(), rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, source.dc(),
             0, 0, SRCCOPY);
    return TRUE;
}

BOOL CMyBitmap::DrawPart(CDC* dc, int x, int y, const RECT* src, COLORREF transparent, BOOL useTransparent)
{
    if (!useTransparent)
        return DrawAt(dc, x, y, src);
    const BITMAP info = Describe(GetSafeHandle());
    const RECT whole{0, 0, info.bmWidth, info.bmHeight};
    const RECT& part = src != nullptr ? *src : whole;
    DrawTransparentBitmap(dc->GetSafeHdc(), x, y, part.right - part.left, part.bottom - part.top, GetSafeHandle(),
                          part.left, part.top, transparent, nullptr);
    return TRUE;
}

BOOL CMyBitmap::DrawTransparent(CDC* dc, int x, int y, COLORREF transparent)
{
    const BITMAP info = Describe(GetSafeHandle());
    DrawTransparentBitmap(dc->GetSafeHdc(), x, y, info.bmWidth, info.bmHeight, GetSafeHandle(), 0, 0, transparent,
                          nullptr);
    return TRUE;
}

// Gives one rectangle, a single row high, for each unbroken stretch of pixels that differ from the
// mask colour, from the top row down. Right and bottom are exclusive: in a row of 5 where pixels 0
// and 3 have the mask colour, the runs are 1 to 3 and 4 to 5. An unsupported depth or a failed
// read gives an empty list.
std::vector<RECT> CMyBitmap::OpaqueRuns(COLORREF maskColor) const
{
    std::vector<RECT> runs;
    const BITMAP info = Describe(GetSafeHandle());
    if (info.bmBitsPixel != 8 && info.bmBitsPixel != 16 && info.bmBitsPixel != 24 && info.bmBitsPixel != 32)
        return runs;
    // Read as bottom-up 32-bit rows; each pixel is compared as 0x00RRGGBB.
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight));
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, GetSafeHandle(), 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header,
                                 DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (rows != info.bmHeight)
        return runs;
    // COLORREF keeps red in its lowest byte and the pixels keep it in bits 16 to 23, so the ends
    // are swapped: RGB(255, 0, 128), stored as 0x008000FF, becomes 0x00FF0080.
    const std::uint32_t mask = (static_cast<std::uint32_t>(GetRValue(maskColor)) << 16) |
                               (static_cast<std::uint32_t>(GetGValue(maskColor)) << 8) | GetBValue(maskColor);
    runs.reserve(static_cast<std::size_t>(info.bmHeight));
    for (int y = 0; y < info.bmHeight; ++y) {
        // The buffer starts with the bottom row, so with a height of 10, y 0 reads buffer row 9.
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(info.bmHeight - 1 - y) * info.bmWidth;
        int start = -1;
        for (int x = 0; x < info.bmWidth; ++x) {
            const bool opaque = (row[x] & 0xFFFFFF) != mask;
            if (opaque && start < 0)
                start = x;
            if (!opaque && start >= 0) {
                runs.push_back(RECT{start, y, x, y + 1});
                start = -1;
            }
        }
        // A run that reaches the right edge meets no mask pixel to end it.
        if (start >= 0)
            runs.push_back(RECT{start, y, info.bmWidth, y + 1});
    }
    return runs;
}

// The caller owns the region and has to delete it or hand it on.
HRGN CMyBitmap::CreateRegion(COLORREF maskColor)
{
    const BITMAP info = Describe(GetSafeHandle());
    // Checked here as well, so that an unsupported depth gives null and not a region from an empty
    // list.
    if (info.bmBitsPixel != 8 && info.bmBitsPixel != 16 && info.bmBitsPixel != 24 && info.bmBitsPixel != 32)
        return nullptr;
    const std::vector<RECT> runs = OpaqueRuns(maskColor);
    std::vector<char> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(runs.size()), 0, RECT{0, 0, 0, 0}};
    std::memcpy(data.data(), &header, sizeof(header));
    if (!runs.empty())
        std::memcpy(data.data() + sizeof(header), runs.data(), runs.size() * sizeof(RECT));
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

// Cuts a hole of the bitmap's shape into the destination and fills it. An opaque pixel clears the
// destination to black and then ORs in its own colour; a transparent one ANDs with white and ORs
// with black, so 0x00FF00 below it stays 0x00FF00. If a helper object cannot be made, nothing is
// drawn.
void DrawTransparentBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int xSrc, int ySrc,
                           COLORREF transparent, HPALETTE)
{
    // No palettes here: the display is true colour.
    SelectedBitmap source(bitmap);
    HBITMAP image_bitmap = ::CreateCompatibleBitmap(dc, width, height);
    HBITMAP mask_bitmap = ::CreateBitmap(width, height, 1, 1, nullptr);
    if (source.dc() == nullptr || image_bitmap == nullptr || mask_bitmap == nullptr) {
        ::DeleteObject(image_bitmap);
        ::DeleteObject(mask_bitmap);
        return;
    }
    {
        // This scope ends before the bitmaps are deleted, as they must first leave their DCs.
        SelectedBitmap image(image_bitmap);
        SelectedBitmap mask(mask_bitmap);
        ::BitBlt(image.dc(), 0, 0, width, height, source.dc(), xSrc, ySrc, SRCCOPY);
        // Transparent pixels become 1 in the mask, all others 0.
        const COLORREF old_image_bk = ::SetBkColor(image.dc(), transparent);
        ::BitBlt(mask.dc(), 0, 0, width, height, image.dc(), 0, 0, SRCCOPY);
        // Transparent pixels of the image become black.
        ::SetBkColor(image.dc(), 0x000000);
        // A blit from a monochrome bitmap paints its 0 bits in the text colour and its 1 bits in
        // the background colour. With white and black here, the AND keeps the opaque pixels as
        // they are.
        const COLORREF old_image_text = ::SetTextColor(image.dc(), 0xFFFFFF);
        ::BitBlt(image.dc(), 0, 0, width, height, mask.dc(), 0, 0, SRCAND);
        // The destination becomes black where the bitmap is opaque, then takes the image.
        const COLORREF old_bk = ::SetBkColor(dc, 0xFFFFFF);
        // The colours are the other way round for the destination, which must survive where the
        // mask is 1.
        const COLORREF old_text = ::SetTextColor(dc, 0x000000);
        ::BitBlt(dc, x, y, width, height, mask.dc(), 0, 0, SRCAND);
        ::BitBlt(dc, x, y, width, height, image.dc(), 0, 0, SRCPAINT);
        ::SetBkColor(dc, old_bk);
        ::SetTextColor(dc, old_text);
        ::SetBkColor(image.dc(), old_image_bk);
        ::SetTextColor(image.dc(), old_image_text);
    }
    ::DeleteObject(image_bitmap);
    ::DeleteObject(mask_bitmap);
}
