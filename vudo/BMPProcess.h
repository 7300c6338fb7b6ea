#pragma once
// Pixels between bitmaps and plain RGB24 buffers (top-down rows of width x 3 bytes, each
// pixel red, green, blue), through top-down DIB sections of a given depth.

#include "gdi/bitmaps.h"

#include <memory>

// Pixel-format codes.
constexpr int kPixelFormatUnknown = 0;   // as input to Rgb24ToBitmap: the screen's format
constexpr int kPixelFormat32 = 1;        // bytes blue, green, red, 0
constexpr int kPixelFormat24 = 2;        // bytes blue, green, red
constexpr int kPixelFormat16Probe = 3;   // input to Rgb24ToBitmap only: 16 bits, layout probed
constexpr int kPixelFormat565 = 10003;
constexpr int kPixelFormat555 = 20003;

using Rgb24Writer = void (*)(const BYTE* rgb, BYTE* pixel);
using Rgb24Reader = void (*)(const BYTE* pixel, BYTE* rgb);

// Throws assert_error for bits per pixel 0 or not a multiple of 8, or a size not above 0.
HBITMAP CreateTopDownDib(int bits_per_pixel, int width, int height);
HBITMAP CopyBitmapToDib(HBITMAP bitmap);
int ProbeScreen16BitFormat();
int GetScreenPixelFormat();
int BitsPerPixelOfFormat(int format);
int PixelFormatOfBits(int bits_per_pixel);
Rgb24Writer GetRgb24Writer(int format);
Rgb24Reader GetRgb24Reader(int format);

void Rgb24ToPixel32(const BYTE* rgb, BYTE* pixel);
void Rgb24ToPixel24(const BYTE* rgb, BYTE* pixel);
void Rgb24ToPixel565(const BYTE* rgb, BYTE* pixel);
void Rgb24ToPixel555(const BYTE* rgb, BYTE* pixel);
void Pixel32ToRgb24(const BYTE* pixel, BYTE* rgb);
void Pixel24ToRgb24(const BYTE* pixel, BYTE* rgb);
void Pixel565ToRgb24(const BYTE* pixel, BYTE* rgb);
void Pixel555ToRgb24(const BYTE* pixel, BYTE* rgb);

// The whole bitmap as an RGB24 buffer; null on failure (the sizes are then not written).
std::unique_ptr<BYTE[]> BitmapToRgb24(HBITMAP bitmap, int* width, int* height);
// A top-down section holding the rectangle (right and bottom inclusive) of the buffer.
HBITMAP Rgb24ToBitmap(int format, const BYTE* rgb, int width, int height, int left, int top, int right, int bottom);
