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
// The picture of an icon; null for an unknown handle. Valid until DestroyIcon.
const QImage* QtImageOfIcon(HICON icon);
// The region's pixels; an empty region for an unknown handle.
QRegion QtRegionOf(HRGN region);

}  // namespace platform
