#pragma once
// Picture files as the skin uses them: BMP, JPEG, GIF (first frame) and PNG, decoded into a
// bitmap in the screen's format. Transparent parts come out black.

#include "gdi_handles.h"

#include <cstddef>

namespace platform {

// Null for bytes of any other format, damaged or cut data, or a picture larger than the
// decoder's cap.
HBITMAP DecodePicture(const void* bytes, std::size_t size);

}  // namespace platform
