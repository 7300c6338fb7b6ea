#pragma once
// JPEG files through libjpeg. A fault inside the codec is reported to the log (stderr) and
// fails the call; nothing is shown from inside the codec.

#include "gdi/bitmaps.h"

#include <memory>
#include <string>

struct jpeg_common_struct;

namespace vudoctstype {

// A colour JPEG of quality 100 from a 24-bit DIB; false for any other depth.
bool WriteDibAsJpeg(const BITMAPINFOHEADER* header, const std::wstring& path);
// Rows of RGB pixels stride bytes apart (colour != 0), or their grey values (colour 0),
// written as a baseline JPEG; the file is replaced only when whole. 1 or 0.
int WriteJpegFile(const std::wstring& path, const BYTE* pixels, int width, int stride, int height, int colour,
                  int quality);
// Top-down RGB rows of width x 3 bytes; null for a file that is not a JPEG of 1 or 3
// components within the size cap.
std::unique_ptr<BYTE[]> ReadJpegFile(const std::wstring& path, int* width, int* height);
int ReadJpegSize(const std::wstring& path, int* width, int* height);
// The codec's error exit: reports and jumps back to the running call.
[[noreturn]] void JpegErrorExit(jpeg_common_struct* codec);

// Larger images are refused before their pixels are allocated.
constexpr unsigned long long kMaxJpegPixels = 1ULL << 26;

} // namespace vudoctstype
