#pragma once
// Windows that paint every pixel of their client area, such as a video picture.

#include "platform/core/win32_types.h"

namespace platform {

// The window's WM_PAINT covers its whole client area with opaque pixels: it paints into a
// client image kept between paints, neither cleared before nor blended after.
void SetOpaquePaint(HWND window);

}  // namespace platform
