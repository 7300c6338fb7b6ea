#pragma once
// Small routines that reorder rows of 3-byte pixels.

#include "platform/core/win32_types.h"

#include <memory>

namespace vudoctstype {

// Copies width x 3 bytes to output + row x width x 3.
void CopyRgbRow(const BYTE* row, int width, BYTE* output, int row_index);
// Writes each grey sample as three equal bytes at output + row x width x 3.
void ExpandGrayRow(const BYTE* row, int width, BYTE* output, int row_index);
// Swaps rows top to bottom in place; 0 for null pixels.
int FlipRows(BYTE* pixels, int stride, int height);
// Swaps the first and third byte of every 3-byte pixel; 0 for null pixels.
int SwapRedBlue(BYTE* pixels, int width, int stride, int height);
// Every pixel of packed rows gets its grey value in all three bytes; 0 for null pixels.
int GrayscaleInPlace(BYTE* pixels, int width, int height);
// The grey of one pixel: 0.299, 0.587 and 0.114 of its bytes 0, 1 and 2, summed in that order.
BYTE GreyOf(const BYTE* pixel);
// Rows of width x 3 bytes taken from rows stride bytes apart; null for a null source.
std::unique_ptr<BYTE[]> PackRgbRows(const BYTE* source, int width, int stride, int height);
// Packed rows spread to rows padded to 4 bytes (padding not written); stride out.
std::unique_ptr<BYTE[]> PadRgbRows(const BYTE* source, int width, int height, int* stride);

} // namespace vudoctstype
