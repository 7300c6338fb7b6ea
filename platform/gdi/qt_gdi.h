#pragma once
// The toolkit side of bitmaps, DCs and regions, for the drawing code of the platform layer
// and for tests that look at pixels.

#include "bitmaps.h"
#include "icons.h"

#include <QImage>
#include <QRegion>

namespace platform {

// The image behind a bitmap; null for an unknown handle. Valid until the handle is deleted.
QImage* QtImageOf(HBITMAP bitmap);
// A DC that draws on the caller's image, which must outlive it; freed with DeleteDC.
HDC CreateImageDC(QImage* image);
// The same, for a window's opaque paint: a SRCCOPY of a whole picture of the image's size and
// format onto the whole image is not copied but kept, shared, for TakePresentedPicture. Anything
// that draws on the image afterwards, or on the picture, makes the copy first. Pixels written
// straight into a DIB section's bits before the picture is taken show in it.
HDC CreatePresentingDC(QImage* image);
// The picture the DC kept, to show in place of its image; null when the image holds what is shown.
QImage TakePresentedPicture(HDC dc);
// The picture of an icon; null for an unknown handle. Valid until DestroyIcon.
const QImage* QtImageOfIcon(HICON icon);
// The region's pixels; an empty region for an unknown handle.
QRegion QtRegionOf(HRGN region);

}  // namespace platform
