/*
 * Paints a picture into a rectangle of a window and covers the rest of the client area in grey.
 * The picture goes first and the grey bands after it, so no grey flashes where the picture stands.
 * Without a usable picture or destination, or when the copy fails, the whole client area turns
 * grey and the result is false.
 */
#include "platform/video/picture_paint.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/regions.h"

#include <algorithm>

namespace platform::video {

namespace {

void FillGrey(HDC dc, const RECT& area)
{
    // FillAround relies on this to drop bands that have no area.
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    HBRUSH grey = CreateSolidBrush(kNoPictureColour);
    FillRect(dc, &area, grey);
    DeleteObject(grey);
}

// Grey on the four bands of the client area outside the destination.
void FillAround(HDC dc, const RECT& client, const RECT& inner)
{
    // In an 800 x 600 client with the picture from 75 to 525 at full width, this fills rows 0 to
    // 75 and the next call 525 to 600; both side bands are empty.
    FillGrey(dc, {client.left, client.top, client.right, std::max(client.top, inner.top)});
    FillGrey(dc, {client.left, std::min(client.bottom, inner.bottom), client.right, client.bottom});
    FillGrey(dc, {client.left, inner.top, std::max(client.left, inner.left), inner.bottom});
    FillGrey(dc, {std::min(client.right, inner.right), inner.top, client.right, inner.bottom});
}

}  // namespace

bool PaintPicture(HDC dc, const RECT& client, HBITMAP picture, const RECT& destination)
{
    BITMAP info{};
    if (picture == nullptr || GetObjectW(picture, sizeof(info), &info) == 0 || info.bmWidth <= 0 ||
        info.bmHeight <= 0 || destination.right <= destination.left || destination.bottom <= destination.top) {
        FillGrey(dc, client);
        return false;
    }
    const RECT source{0, 0, info.bmWidth, info.bmHeight};
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    const int width = destination.right - destination.left;
    const int height = destination.bottom - destination.top;
    BOOL stretched = FALSE;
    if (source.right - source.left == width && source.bottom - source.top == height) {
        // The picture was converted to the size shown: a plain copy.
        stretched = BitBlt(dc, destination.left, destination.top, width, height, memory, source.left, source.top,
                           SRCCOPY);
    } else {
        // HALFTONE averages source pixels when shrinking; the old mode is put back because the DC
        // is the caller's.
        const int old_mode = SetStretchBltMode(dc, HALFTONE);
        stretched = StretchBlt(dc, destination.left, destination.top, width, height, memory, source.left, source.top,
                               source.right - source.left, source.bottom - source.top, SRCCOPY);
        SetStretchBltMode(dc, old_mode);
    }
    // The picture must leave the memory DC before the caller can delete it or select it elsewhere.
    SelectObject(memory, old);
    DeleteDC(memory);
    if (!stretched) {
        FillGrey(dc, client);
        return false;
    }
    FillAround(dc, client, destination);
    return true;
}

}  // namespace platform::video
