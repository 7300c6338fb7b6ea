/*
 * Converts bitmaps to packed RGB24 buffers and back, with a table of pixel formats between the
 * two. Reading copies the source into a top-down section first, picks a reader by its depth, then
 * unpacks row by row past the padding. Writing settles the format code first, packs the chosen
 * rectangle into a byte block laid out like a new section, then stores the block in one call. A
 * depth of 16 bits does not say how the colours are split, so it is settled by drawing a test
 * pixel. Failures come back as null or 0, and the handles taken on the way are released.
 */
#include "BMPProcess.h"

#include "assert_error.h"
#include "gdi/dc.h"

#include <cstring>
#include <vector>

namespace {

// The assertions name this source file as the report's file.
constexpr const char* kSourceFile = "BMPProcess";

// Holds the screen DC and a memory DC made from it for one scope. Either may be null, and the
// memory DC is null whenever the screen DC is, so callers test memory() alone before using both.
class ScreenDcs {
public:
    ScreenDcs() : m_screen(GetDC(nullptr)), m_memory(m_screen ? CreateCompatibleDC(m_screen) : nullptr) {}
    ~ScreenDcs()
    {
        if (m_memory != nullptr)
            DeleteDC(m_memory);
        if (m_screen != nullptr)
            ReleaseDC(nullptr, m_screen);
    }
    // A copy would release both handles a second time.
    ScreenDcs(const ScreenDcs&) = delete;
    ScreenDcs& operator=(const ScreenDcs&) = delete;
    HDC screen() const { return m_screen; }
    HDC memory() const { return m_memory; }

private:
    // Must stay declared before m_memory, whose initializer reads it.
    HDC m_screen;
    HDC m_memory;
};

// Lets a unique_ptr own a bitmap handle: HBITMAP is a pointer to HBITMAP__, so the early returns
// below need no DeleteObject.
struct BitmapDeleter {
    void operator()(HBITMAP__* bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<HBITMAP__, BitmapDeleter>;

// Accepts only bitmaps with whole bytes per pixel and rows long enough for their pixels. For 10
// pixels of 24 bits a row needs 240 bits, so a 32-byte row (256 bits) passes. The products are
// taken in 64 bits so that a wide bitmap cannot overflow them.
bool Describe(HBITMAP bitmap, BITMAP& description)
{
    if (GetObjectW(bitmap, sizeof(description), &description) == 0)
        return false;
    return description.bmWidth != 0 && description.bmHeight != 0 && description.bmBitsPixel % 8 == 0 &&
           static_cast<long long>(description.bmWidthBytes) * 8 >=
               static_cast<long long>(description.bmWidth) * description.bmBitsPixel;
}

// Low byte first, whatever the alignment of the pixel; WriteWord is the exact inverse.
WORD ReadWord(const BYTE* pixel) { return static_cast<WORD>(pixel[0] | (pixel[1] << 8)); }

void WriteWord(WORD word, BYTE* pixel)
{
    pixel[0] = static_cast<BYTE>(word & 0xFF);
    pixel[1] = static_cast<BYTE>(word >> 8);
}

// Scales a channel of 5 or 6 bits to 0..255, rounding down: 31 of 31 gives 255, 15 of 31 gives
// 3825 / 31 = 123. The callers mask their bits to the maximum, so the clamp does not alter their
// results.
BYTE Expand(int bits, int maximum)
{
    const int value = bits * 255 / maximum;
    return static_cast<BYTE>(value > 255 ? 255 : value < 0 ? 0 : value);
}

} // namespace

// The caller owns the section and frees it with DeleteObject. The arguments are checked before the
// DC is taken, so a throwing assertion leaves nothing to release.
HBITMAP CreateTopDownDib(int bits_per_pixel, int width, int height)
{
    if (!(bits_per_pixel != 0 && bits_per_pixel % 8 == 0))
        AssertFail("nBitCount != 0 && nBitCount % 8 == 0", kSourceFile, __LINE__);
    if (!(width > 0 && height > 0))
        AssertFail("nWidth > 0 && nHeight > 0", kSourceFile, __LINE__);
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    // Room for a full colour table, which an 8-bit section needs: a grey ramp.
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    // The block starts zeroed, so header fields not set below, such as the image size, stay 0.
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    // A negative height makes the top row the first in memory, the order in which the RGB24 loops
    // walk the rows.
    info->bmiHeader.biHeight = -height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bits_per_pixel);
    info->bmiHeader.biCompression = BI_RGB;
    if (bits_per_pixel == 8) {
        info->bmiHeader.biClrUsed = 256;
        auto* colours = reinterpret_cast<RGBQUAD*>(block.data() + sizeof(BITMAPINFOHEADER));
        for (int i = 0; i < 256; ++i)
            colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
    HBITMAP section = CreateDIBSection(screen, info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    ReleaseDC(nullptr, screen);
    return section;
}

// Returns a new section of the same size and depth, owned by the caller, or null. Describe runs
// first, so a 1-bit or 4-bit bitmap is turned away before it could trip the assertion in
// CreateTopDownDib.
HBITMAP CopyBitmapToDib(HBITMAP bitmap)
{
    BITMAP description{};
    if (bitmap == nullptr || !Describe(bitmap, description))
        return nullptr;
    const ScreenDcs dcs;
    // BitBlt needs source and target selected at the same time, and a DC holds one bitmap, hence a
    // second memory DC.
    HDC second = dcs.screen() ? CreateCompatibleDC(dcs.screen()) : nullptr;
    HBITMAP section = nullptr;
    if (dcs.memory() != nullptr && second != nullptr) {
        section = CreateTopDownDib(description.bmBitsPixel, description.bmWidth, description.bmHeight);
        if (section != nullptr) {
            HGDIOBJ old_first = SelectObject(dcs.memory(), section);
            HGDIOBJ old_second = SelectObject(second, bitmap);
            const bool copied = old_first != nullptr && old_second != nullptr &&
                                BitBlt(dcs.memory(), 0, 0, description.bmWidth, description.bmHeight, second, 0, 0,
                                       SRCCOPY);
            // Both DCs get their old bitmaps back before anything is deleted: a bitmap still
            // selected into a DC cannot be deleted, and the caller's bitmap must be free for use
            // elsewhere.
            if (old_first != nullptr)
                SelectObject(dcs.memory(), old_first);
            if (old_second != nullptr)
                SelectObject(second, old_second);
            if (!copied) {
                DeleteObject(section);
                section = nullptr;
            }
        }
    }
    if (second != nullptr)
        DeleteDC(second);
    return section;
}

// Draws pure green into a 16-bit section and reads the word back. Five green bits give 0x03E0
// (bits 5 to 9), six give 0x07E0 (bits 5 to 10); another word, or a failed step, gives 0.
int ProbeScreen16BitFormat()
{
    const ScreenDcs dcs;
    if (dcs.memory() == nullptr)
        return 0;
    const OwnedBitmap section(CreateTopDownDib(16, 10, 10));
    BITMAP description{};
    if (!section || GetObjectW(section.get(), sizeof(description), &description) == 0 || description.bmBitsPixel != 16)
        return 0;
    HGDIOBJ old = SelectObject(dcs.memory(), section.get());
    if (old == nullptr)
        return 0;
    const COLORREF set = SetPixel(dcs.memory(), 0, 0, RGB(0, 255, 0));
    // Comes before the result is tested, because the section is destroyed ahead of the DCs on each
    // return below and must be deselected by then.
    SelectObject(dcs.memory(), old);
    if (set == CLR_INVALID)
        return 0;
    // With no buffer the call returns the number of bytes needed.
    const LONG size = GetBitmapBits(section.get(), 0, nullptr);
    if (size < 2)
        return 0;
    std::vector<BYTE> bits(static_cast<std::size_t>(size));
    if (GetBitmapBits(section.get(), size, bits.data()) != size)
        return 0;
    switch (ReadWord(bits.data())) {
    case 0x03E0:
        return kPixelFormat555;
    case 0x07E0:
        return kPixelFormat565;
    default:
        return 0;
    }
}

int GetScreenPixelFormat()
{
    const ScreenDcs dcs;
    if (dcs.memory() == nullptr)
        return 0;
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would yield a
    // 1-bit one.
    const OwnedBitmap probe(CreateCompatibleBitmap(dcs.screen(), 10, 10));
    BITMAP description{};
    if (!probe || GetObjectW(probe.get(), sizeof(description), &description) == 0)
        return 0;
    return PixelFormatOfBits(description.bmBitsPixel);
}

// Knows only settled formats: kPixelFormatUnknown and kPixelFormat16Probe give 0, so a caller must
// resolve them first. The two lookups of writer and reader cover the same four codes and must be
// extended together with this one.
int BitsPerPixelOfFormat(int format)
{
    switch (format) {
    case kPixelFormat32:
        return 32;
    case kPixelFormat24:
        return 24;
    case kPixelFormat565:
    case kPixelFormat555:
        return 16;
    default:
        return 0;
    }
}

int PixelFormatOfBits(int bits_per_pixel)
{
    switch (bits_per_pixel) {
    case 16:
        return ProbeScreen16BitFormat();
    case 24:
        return kPixelFormat24;
    case 32:
        return kPixelFormat32;
    default:
        return 0;
    }
}

Rgb24Writer GetRgb24Writer(int format)
{
    switch (format) {
    case kPixelFormat32:
        return &Rgb24ToPixel32;
    case kPixelFormat24:
        return &Rgb24ToPixel24;
    case kPixelFormat565:
        return &Rgb24ToPixel565;
    case kPixelFormat555:
        return &Rgb24ToPixel555;
    default:
        return nullptr;
    }
}

Rgb24Reader GetRgb24Reader(int format)
{
    switch (format) {
    case kPixelFormat32:
        return &Pixel32ToRgb24;
    case kPixelFormat24:
        return &Pixel24ToRgb24;
    case kPixelFormat565:
        return &Pixel565ToRgb24;
    case kPixelFormat555:
        return &Pixel555ToRgb24;
    default:
        return nullptr;
    }
}

void Rgb24ToPixel32(const BYTE* rgb, BYTE* pixel)
{
    pixel[0] = rgb[2];
    pixel[1] = rgb[1];
    pixel[2] = rgb[0];
    pixel[3] = 0;
}

void Rgb24ToPixel24(const BYTE* rgb, BYTE* pixel)
{
    pixel[0] = rgb[2];
    pixel[1] = rgb[1];
    pixel[2] = rgb[0];
}

// Each channel is scaled down before it is shifted into place. Red 200, green 100, blue 50 become
// 24, 24 and 6, so the word is 0xC306, stored as bytes 06 C3.
void Rgb24ToPixel565(const BYTE* rgb, BYTE* pixel)
{
    WriteWord(static_cast<WORD>((rgb[0] * 31 / 255) << 11 | (rgb[1] * 63 / 255) << 5 | (rgb[2] * 31 / 255)), pixel);
}

// Green gets five bits here and the top bit stays 0: 200, 100, 50 become 24, 12 and 6, the word
// 0x6186.
void Rgb24ToPixel555(const BYTE* rgb, BYTE* pixel)
{
    WriteWord(static_cast<WORD>((rgb[0] * 31 / 255) << 10 | (rgb[1] * 31 / 255) << 5 | (rgb[2] * 31 / 255)), pixel);
}

// Touches only the first three bytes, which is why the 24-bit reader can share it; reading the
// fourth would run past the last 24-bit pixel.
void Pixel32ToRgb24(const BYTE* pixel, BYTE* rgb)
{
    rgb[0] = pixel[2];
    rgb[1] = pixel[1];
    rgb[2] = pixel[0];
}

void Pixel24ToRgb24(const BYTE* pixel, BYTE* rgb) { Pixel32ToRgb24(pixel, rgb); }

// The rounding down on both ways loses a little: 0xC306, packed from 200, 100, 50, reads back as
// 197, 97, 49.
void Pixel565ToRgb24(const BYTE* pixel, BYTE* rgb)
{
    const WORD word = ReadWord(pixel);
    rgb[0] = Expand((word >> 11) & 0x1F, 31);
    rgb[1] = Expand((word >> 5) & 0x3F, 63);
    rgb[2] = Expand(word & 0x1F, 31);
}

void Pixel555ToRgb24(const BYTE* pixel, BYTE* rgb)
{
    const WORD word = ReadWord(pixel);
    rgb[0] = Expand((word >> 10) & 0x1F, 31);
    rgb[1] = Expand((word >> 5) & 0x1F, 31);
    rgb[2] = Expand(word & 0x1F, 31);
}

// The result has no row padding and takes width x height x 3 bytes. An 8-bit bitmap can be copied
// but has no reader, so it gives null.
std::unique_ptr<BYTE[]> BitmapToRgb24(HBITMAP bitmap, int* width, int* height)
{
    if (bitmap == nullptr || width == nullptr || height == nullptr)
        return nullptr;
    const OwnedBitmap copy(CopyBitmapToDib(bitmap));
    BITMAP description{};
    if (!copy || !Describe(copy.get(), description))
        return nullptr;
    const Rgb24Reader reader = GetRgb24Reader(PixelFormatOfBits(description.bmBitsPixel));
    if (reader == nullptr)
        return nullptr;
    const long long bytes_per_pixel = description.bmBitsPixel / 8;
    const long long w = description.bmWidth;
    const long long h = description.bmHeight;
    const LONG size = GetBitmapBits(copy.get(), 0, nullptr);
    long long padding = 0;
    // Two layouts are accepted: rows with their padding, or rows packed tightly. Ten 24-bit pixels
    // take 30 bytes in a 32-byte row, so 2 bytes are skipped after each row; in the packed case
    // padding stays 0.
    if (size == description.bmWidthBytes * h)
        padding = description.bmWidthBytes - bytes_per_pixel * w;
    else if (size != bytes_per_pixel * w * h)
        return nullptr;
    std::vector<BYTE> bits(static_cast<std::size_t>(size));
    if (size <= 0 || GetBitmapBits(copy.get(), size, bits.data()) != size)
        return nullptr;
    auto output = std::make_unique<BYTE[]>(static_cast<std::size_t>(w * h * 3));
    const BYTE* source = bits.data();
    BYTE* target = output.get();
    for (long long y = 0; y < h; ++y) {
        for (long long x = 0; x < w; ++x, source += bytes_per_pixel, target += 3)
            reader(source, target);
        source += padding;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return output;
}

// Gives null unless the rectangle lies wholly inside the buffer; the caller owns the returned
// bitmap.
HBITMAP Rgb24ToBitmap(int format, const BYTE* rgb, int width, int height, int left, int top, int right, int bottom)
{
    if (rgb == nullptr || width <= 0 || height <= 0 || left < 0 || left > right || right >= width || top < 0 ||
        top > bottom || bottom >= height)
        return nullptr;
    // The two input-only codes are replaced by a real format before the lookups, which would
    // reject them.
    if (format == kPixelFormatUnknown)
        format = GetScreenPixelFormat();
    else if (format == kPixelFormat16Probe)
        format = ProbeScreen16BitFormat();
    const int bits_per_pixel = BitsPerPixelOfFormat(format);
    const Rgb24Writer writer = GetRgb24Writer(format);
    if (bits_per_pixel == 0 || bits_per_pixel % 8 != 0 || writer == nullptr)
        return nullptr;
    // Both edges are included: left 10 and right 19 make 10 columns.
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    OwnedBitmap section(CreateTopDownDib(bits_per_pixel, w, h));
    BITMAP description{};
    if (!section || GetObjectW(section.get(), sizeof(description), &description) == 0 || description.bmWidth != w ||
        description.bmHeight != h || description.bmBitsPixel != bits_per_pixel ||
        static_cast<long long>(description.bmWidthBytes) * 8 < static_cast<long long>(w) * bits_per_pixel)
        return nullptr;
    const long long bytes_per_pixel = bits_per_pixel / 8;
    const long long padding = description.bmWidthBytes - bytes_per_pixel * w;
    const long long size = static_cast<long long>(description.bmWidthBytes) * h;
    // The block built below follows bmWidthBytes, so a section that counts its bytes otherwise is
    // refused. The match also shows that the size fits a LONG, so the later cast to DWORD loses
    // nothing.
    if (GetBitmapBits(section.get(), 0, nullptr) != size)
        return nullptr;
    std::vector<BYTE> bits(static_cast<std::size_t>(size), 0);
    const BYTE* source = rgb + (static_cast<long long>(top) * width + left) * 3;
    BYTE* target = bits.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, source += 3, target += bytes_per_pixel)
            writer(source, target);
        target += padding;
        // Skips the columns outside the rectangle: 10 columns out of a buffer 100 wide leave 90
        // pixels, 270 bytes, to the next row's start.
        source += static_cast<long long>(width - w) * 3;
    }
    if (SetBitmapBits(section.get(), static_cast<DWORD>(size), bits.data()) != size)
        return nullptr;
    return section.release();
}
