/*
 * Turns a decoded picture into a GDI bitmap that the object then owns. The path overload decodes
 * the file and hands the result to AttachPicture, which sizes, draws and attaches it. Both refuse
 * while a bitmap is already held, and a failed decode or draw leaves the object empty.
 */
#include "CEnBitmap.h"

#include "gdi/dc.h"
#include "gdi/picture_frames.h"
#include "gdi/text.h"

namespace {

// The picture's HIMETRIC extent back in screen pixels.
int ToPixels(LONG himetric, int index)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, index);
    ::ReleaseDC(nullptr, screen);
    // Adding half of 2540, the HIMETRIC units in an inch, rounds to the nearest pixel: 1000 at 96
    // dpi gives 97270 / 2540 = 38.
    return static_cast<int>((static_cast<long long>(himetric) * dpi + 1270) / 2540);
}

} // namespace

BOOL CEnBitmap::LoadImage(UINT, const wchar_t*, HMODULE, COLORREF)
{
    return FALSE;
}

BOOL CEnBitmap::LoadImage(const wchar_t* path, COLORREF background)
{
    if (GetSafeHandle() != nullptr || path == nullptr)
        return FALSE;
    // A file that does not decode gives null here, which AttachPicture answers with FALSE.
    const auto picture = platform::PictureFrames::FromFile(path);
    return AttachPicture(picture.get(), background);
}

BOOL CEnBitmap::AttachPicture(const platform::PictureFrames* picture, COLORREF background)
{
    if (GetSafeHandle() != nullptr || picture == nullptr)
        return FALSE;
    const SIZE extent = picture->HimetricSize();
    const int width = ToPixels(extent.cx, LOGPIXELSX);
    const int height = ToPixels(extent.cy, LOGPIXELSY);
    HBITMAP bitmap = ::CreateCompatibleBitmap(nullptr, width, height);
    HDC memory = ::CreateCompatibleDC(nullptr);
    if (bitmap == nullptr || memory == nullptr) {
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
        if (memory != nullptr)
            ::DeleteDC(memory);
        return FALSE;
    }
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    if (background != CLR_NONE) {
        HBRUSH brush = ::CreateSolidBrush(background);
        const RECT all{0, 0, width, height};
        ::FillRect(memory, &all, brush);
        ::DeleteObject(brush);
    }
    const BOOL drawn = picture->DrawFrame(memory, 0, 0, 0, width, height);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    // The bitmap had to leave the DC first: GDI does not delete one that is still selected.
    if (!drawn) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    return Attach(bitmap);
}
