/*
 * Copies, reorders and recolours 3-byte pixels held either in packed rows of width x 3 bytes or in
 * rows a stride apart. PackRgbRows goes from strided to packed through CopyRgbRow, and PadRgbRows
 * goes the other way. The in-place routines return 1 when done, and the two that allocate hand
 * ownership to the caller.
 */
#include "RgbRows.h"

#include <cstring>
#include <vector>

namespace vudoctstype {

namespace {

// A negative count becomes 0; cast directly to size_t it would turn into a huge size.
std::size_t bytes(long long n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

} // namespace

void CopyRgbRow(const BYTE* row, int width, BYTE* output, int row_index)
{
    // The offset is computed in 64 bits, since row x width x 3 can pass the int range in a large
    // image.
    std::memcpy(output + static_cast<long long>(row_index) * width * 3, row, bytes(static_cast<long long>(width) * 3));
}

void ExpandGrayRow(const BYTE* row, int width, BYTE* output, int row_index)
{
    BYTE* target = output + static_cast<long long>(row_index) * width * 3;
    for (int x = 0; x < width; ++x)
        target[x * 3] = target[x * 3 + 1] = target[x * 3 + 2] = row[x];
}

int FlipRows(BYTE* pixels, int stride, int height)
{
    if (pixels == nullptr)
        return 0;
    std::vector<BYTE> scratch(bytes(stride));
    // Rounding up includes the middle row of an odd height: 5 rows give i = 0, 1, 2, and row 2
    // meets itself and is skipped, as memcpy must not get overlapping ranges.
    for (int i = 0; i < (height + 1) / 2; ++i) {
        BYTE* top = pixels + static_cast<long long>(i) * stride;
        BYTE* bottom = pixels + static_cast<long long>(height - 1 - i) * stride;
        if (top == bottom)
            continue;
        std::memcpy(scratch.data(), top, scratch.size());
        std::memcpy(top, bottom, scratch.size());
        std::memcpy(bottom, scratch.data(), scratch.size());
    }
    return 1;
}

int SwapRedBlue(BYTE* pixels, int width, int stride, int height)
{
    if (pixels == nullptr)
        return 0;
    for (int y = 0; y < height; ++y) {
        BYTE* row = pixels + static_cast<long long>(y) * stride;
        for (int x = 0; x < width; ++x)
            std::swap(row[x * 3], row[x * 3 + 2]);
    }
    return 1;
}

BYTE GreyOf(const BYTE* pixel)
{
    // The cast drops the fraction: bytes 10, 20, 30 sum to 18.15 and give 18.
    return static_cast<BYTE>((pixel[0] * 0.299 + pixel[1] * 0.587) + pixel[2] * 0.114);
}

int GrayscaleInPlace(BYTE* pixels, int width, int height)
{
    if (pixels == nullptr)
        return 0;
    for (long long i = 0; i < static_cast<long long>(width) * height; ++i) {
        BYTE* pixel = pixels + i * 3;
        pixel[0] = pixel[1] = pixel[2] = GreyOf(pixel);
    }
    return 1;
}

std::unique_ptr<BYTE[]> PackRgbRows(const BYTE* source, int width, int stride, int height)
{
    if (source == nullptr)
        return nullptr;
    auto packed = std::make_unique<BYTE[]>(bytes(static_cast<long long>(width) * height * 3));
    for (int y = 0; y < height; ++y)
        CopyRgbRow(source + static_cast<long long>(y) * stride, width, packed.get(), y);
    return packed;
}

std::unique_ptr<BYTE[]> PadRgbRows(const BYTE* source, int width, int height, int* stride)
{
    if (source == nullptr)
        return nullptr;
    // Rounds the row's bits up to whole 32-bit units: width 5 is 120 bits, so 151 / 32 = 4 units,
    // or 16 bytes for 15 bytes of pixels.
    const int padded = ((width * 24 + 31) / 32) * 4;
    auto rows = std::make_unique_for_overwrite<BYTE[]>(bytes(static_cast<long long>(padded) * height));
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.get() + static_cast<long long>(y) * padded, source + static_cast<long long>(y) * width * 3,
                    bytes(static_cast<long long>(width) * 3));
    if (stride != nullptr)
        *stride = padded;
    return rows;
}

} // namespace vudoctstype
