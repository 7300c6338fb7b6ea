#pragma once

#include "gdi/bitmaps.h"

#include <string>

namespace vudoctstype {

// Writes the DIB (header and rows) as a BMP file; the file is replaced only when whole.
bool WriteBmpFile(const BITMAPINFOHEADER* header, const std::wstring& path);

} // namespace vudoctstype
