#pragma once
// How every video window paints: the newest picture, which holds only the part of the stream
// shown, over the destination rectangle, copied when their sizes match (the decoder converts
// pictures to the size shown) and stretched (HALFTONE) otherwise, as for the moment between a
// change of size and the picture converted to it; grey around it and where no picture exists.

#include "platform/core/win32_types.h"
#include "platform/gdi/gdi_handles.h"

namespace platform::video {

constexpr COLORREF kNoPictureColour = RGB(128, 128, 128);

// False (grey painted) when there is no bitmap or painting fails.
bool PaintPicture(HDC dc, const RECT& client, HBITMAP picture, const RECT& destination);

}  // namespace platform::video
