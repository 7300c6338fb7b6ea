#pragma once
// How every video window paints: the source rectangle of the newest picture stretched
// (HALFTONE) over the destination rectangle, grey around it and where no picture exists.

#include "platform/core/win32_types.h"
#include "platform/gdi/gdi_handles.h"

namespace platform::video {

constexpr COLORREF kNoPictureColour = RGB(128, 128, 128);

// The source rectangle is cut to the bitmap and kept at least 1 x 1; false (grey painted)
// when there is no bitmap or stretching fails.
bool PaintPicture(HDC dc, const RECT& client, HBITMAP picture, RECT source, const RECT& destination);

}  // namespace platform::video
