#pragma once
// Bitmaps for video pictures, which are made and deleted many times a second.

#include "gdi_handles.h"

namespace platform {

// A 32-bit top-down DIB section for a picture that the caller writes whole at once: its
// storage may be that of a deleted picture section of the same size, so its pixels start
// undefined (not zeroed). The fourth byte of each pixel must be written 0xFF. Null for a size
// not above 0 or too large.
HBITMAP CreatePictureSection(int width, int height, void** bits);

}  // namespace platform
