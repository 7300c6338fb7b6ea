/*
 * Implements GDI bitmaps on top of QImage: each handle names a BitmapObject whose image holds the
 * pixels. Creation calls check the size, build an image and pass it to Insert, which registers it;
 * the transfer calls look the object up again and copy between its image and the caller's memory.
 * In 32-bit images the fourth byte is kept at 0xFF, while the calls that copy pixels out hand it
 * over as 0. Picture sections take their pixel memory from a store, which gets it back when the
 * last copy of the image goes.
 */
#include "bitmaps.h"
#include "picture_sections.h"

#include "fonts.h"
#include "gdi_objects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

using platform::detail::BitmapObject;
using platform::detail::DibStride;

namespace {

// Larger pictures are refused rather than allocated.
constexpr long long kMaxBitmapBytes = 256LL * 1024 * 1024;

// The product is computed in long long, so large sizes cannot wrap past the limit. At 32 bits,
// 8192 by 8192 makes 268435456 bytes, exactly the limit and still allowed. Negative sizes fail, so
// callers pass the absolute height of a top-down header.
bool SizeAllowed(long long width, long long height, int bits_per_pixel)
{
    return width > 0 && height > 0 && DibStride(width, bits_per_pixel) * height <= kMaxBitmapBytes;
}

// QImage is null when its allocation failed, and that becomes a null handle here. Moving the image
// in leaves the object with the only reference, so a later bits() call does not have to copy the
// pixels.
HBITMAP Insert(QImage image, bool section, bool top_down)
{
    if (image.isNull())
        return nullptr;
    auto object = std::make_unique<BitmapObject>();
    object->image = std::move(image);
    object->section = section;
    object->top_down = top_down;
    return static_cast<HBITMAP>(platform::detail::InsertObject(std::move(object)));
}

QImage BlackImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    return image;
}

// The 32-bit layout's fourth byte is unused: 0 outside, opaque inside the toolkit's image.
void SetFourthBytes(uchar* row, int width, uchar value)
{
    for (int x = 0; x < width; ++x)
        row[x * 4 + 3] = value;
}

struct DibRows {
    int width;
    int height;  // absolute
    bool bottom_up;
    int bits_per_pixel;
    long long stride;
};

// Accepts only uncompressed 24-bit and 32-bit layouts whose width and height equal the image's;
// nothing is scaled or cropped. On failure rows is left untouched.
bool DescribeRows(const BITMAPINFOHEADER& header, const QImage& image, DibRows& rows)
{
    if (header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32))
        return false;
    if (header.biWidth != image.width() || header.biHeight == 0)
        return false;
    // Widened before the negation, because the lowest LONG has no positive counterpart in 32 bits.
    const long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    if (height != image.height())
        return false;
    rows = {image.width(), image.height(), header.biHeight > 0, header.biBitCount,
            DibStride(image.width(), header.biBitCount)};
    return true;
}

// A positive header height puts the bottom row first: with 10 rows, DIB row 0 is image row 9.
int ImageRowOf(const DibRows& rows, long long dib_row)
{
    return static_cast<int>(rows.bottom_up ? rows.height - 1 - dib_row : dib_row);
}

QImage::Format RowFormat(int bits_per_pixel)
{
    return bits_per_pixel == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
}

// Pixel storage of deleted picture sections, kept for the next ones of the same size: a video
// stream deletes one picture and makes the next many times a second, and a fresh block of a
// few MiB costs more than converting the picture into it.
class PictureStore {
public:
    static PictureStore& Instance()
    {
        static PictureStore* store = new PictureStore;  // outlives images freed at exit
        return *store;
    }

    // Hands out a kept block or a fresh one; neither is cleared, so its contents are unspecified.
    uchar* Take(size_t bytes)
    {
        {
            std::lock_guard lock(mutex_);
            for (auto it = kept_.begin(); it != kept_.end(); ++it) {
                // Only an exact size matches, because a block goes back under the size the new
                // picture reports for it.
                if (it->bytes == bytes) {
                    uchar* block = it->block;
                    kept_total_ -= it->bytes;
                    kept_.erase(it);
                    return block;
                }
            }
        }
        // aligned_alloc expects a multiple of the alignment: 100 bytes become (100 + 63) / 64 * 64
        // = 128. The lock is already released, so an allocation does not hold up other threads.
        return static_cast<uchar*>(std::aligned_alloc(kAlignment, (bytes + kAlignment - 1) / kAlignment * kAlignment));
    }

    // The toolkit's image calls this when its last copy goes, on whichever thread that is.
    static void Give(void* info)
    {
        auto* header = static_cast<Block*>(info);
        Instance().Keep(header->block, header->bytes);
        delete header;
    }

    // Serves as an entry of the kept list and, allocated on its own, as the argument that tells
    // Give which block came back.
    struct Block {
        uchar* block;
        size_t bytes;
    };

private:
    static constexpr size_t kAlignment = 64;
    // Enough for a few streams of full HD pictures; older blocks go first.
    static constexpr size_t kMaxKeptBlocks = 8;
    static constexpr size_t kMaxKeptBytes = 64u << 20;

    void Keep(uchar* block, size_t bytes)
    {
        std::lock_guard lock(mutex_);
        kept_.push_back({block, bytes});
        kept_total_ += bytes;
        // Frees from the front, the oldest, until both limits hold. Eight 1920 by 1080 pictures of
        // 8294400 bytes make 66355200, just under 67108864, and a ninth pushes out the first. A
        // single block above the byte limit is itself freed at once.
        while (!kept_.empty() && (kept_.size() > kMaxKeptBlocks || kept_total_ > kMaxKeptBytes)) {
            std::free(kept_.front().block);
            kept_total_ -= kept_.front().bytes;
            kept_.erase(kept_.begin());
        }
    }

    // Guards the list and its total, since Give may run on a different thread from Take.
    std::mutex mutex_;
    std::vector<Block> kept_;
    size_t kept_total_ = 0;
};

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (!SizeAllowed(width, height, kScreenBitsPerPixel))
        return nullptr;
    return Insert(BlackImage(width, height), false, true);
}

namespace {

// A monochrome bitmap: rows of 16-bit-aligned bits, the first pixel in the top bit, 1 white.
HBITMAP CreateMonochromeBitmap(int width, int height, const void* bits)
{
    // Checked at 32 bits rather than 1, because the pixels are stored in a 32-bit image.
    if (!SizeAllowed(width, height, 32))
        return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return nullptr;
    image.fill(0xFF000000u);
    if (bits != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(bits);
        // Rows are padded to two bytes: width 17 takes 4. Pixel 10 lies in byte 1 under the mask
        // 0x80 >> 2 = 0x20.
        const int stride = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (bytes[y * stride + x / 8] & (0x80 >> (x % 8)))
                    image.setPixel(x, y, 0xFFFFFFFFu);
    }
    HBITMAP bitmap = Insert(std::move(image), false, true);
    // Lets GetObjectW describe the bitmap as one bit per pixel although its image has 32.
    if (BitmapObject* object = platform::detail::FindBitmap(bitmap))
        object->monochrome = true;
    return bitmap;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits)
{
    if (planes == 1 && bits_per_pixel == 1)
        return CreateMonochromeBitmap(width, height, bits);
    const QImage::Format format = platform::detail::FormatOfDepth(static_cast<int>(bits_per_pixel));
    // 8-bit pixels are refused because this call has no parameter for the colour table they would
    // index.
    if (planes != 1 || format == QImage::Format_Invalid || format == QImage::Format_Indexed8 ||
        !SizeAllowed(width, height, static_cast<int>(bits_per_pixel)))
        return nullptr;
    QImage image(width, height, format);
    if (image.isNull())
        return nullptr;
    std::memset(image.bits(), 0, static_cast<size_t>(image.sizeInBytes()));
    if (format == QImage::Format_RGB32)
        image.fill(0xFF000000u);
    HBITMAP bitmap = Insert(std::move(image), false, true);
    // With a null buffer GetBitmapBits only returns the image's size in bytes; bits must hold at
    // least that many.
    if (bitmap != nullptr && bits != nullptr)
        SetBitmapBits(bitmap, static_cast<DWORD>(GetBitmapBits(bitmap, 0, nullptr)), bits);
    return bitmap;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Cleared first, so each refusal below leaves the caller with a null pointer.
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const QImage::Format format = platform::detail::FormatOfDepth(header.biBitCount);
    const long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    const bool top_down = header.biHeight < 0;
    // A caller that wants the pixel pointer has to pass a negative height: the image's rows run
    // from the top, and the pointer exposes them directly. Without a pointer a bottom-up header is
    // accepted.
    if (header.biCompression != BI_RGB || format == QImage::Format_Invalid ||
        !SizeAllowed(header.biWidth, height, header.biBitCount) || (bits != nullptr && !top_down))
        return nullptr;
    QImage image(header.biWidth, static_cast<int>(height), format);
    if (image.isNull())
        return nullptr;
    if (format == QImage::Format_Indexed8) {
        // Zero stands for the full 256 entries, and larger counts are cut to 256.
        const DWORD count = header.biClrUsed == 0 ? 256 : std::min<DWORD>(header.biClrUsed, 256);
        QList<QRgb> table;
        for (DWORD i = 0; i < count; ++i) {
            const RGBQUAD& c = info->bmiColors[i];
            table.append(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
        }
        image.setColorTable(table);
    }
    std::memset(image.bits(), 0, static_cast<size_t>(image.sizeInBytes()));
    if (format == QImage::Format_RGB32)
        image.fill(0xFF000000u);
    HBITMAP bitmap = Insert(std::move(image), true, top_down);
    // Asked of the registered image, since the local one has been moved from. That image is not
    // shared, so bits() returns its own storage without detaching.
    if (bitmap != nullptr && bits != nullptr)
        *bits = platform::detail::FindBitmap(bitmap)->image.bits();
    return bitmap;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage)
{
    if (header == nullptr || header->biHeight == 0)
        return nullptr;
    const long long height = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
    if (!SizeAllowed(header->biWidth, height, kScreenBitsPerPixel))
        return nullptr;
    // The header supplies only the size here; the layout of the pixels is read from info by
    // SetDIBits.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, header->biWidth, static_cast<int>(height));
    if (bitmap == nullptr || init != CBM_INIT)
        return bitmap;
    // If the pixels cannot be set, the new bitmap is deleted, as the caller gets no handle to do
    // it with.
    if (info == nullptr || SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    BitmapObject* object = platform::detail::FindBitmap(bitmap);
    if (object == nullptr || info == nullptr || usage != DIB_RGB_COLORS)
        return 0;
    const QImage& image = object->image;
    BITMAPINFOHEADER& header = info->bmiHeader;
    // Without a buffer the call is a query: it fills in the header, including the size in bytes,
    // and copies nothing. The positive height describes bottom-up rows.
    if (bits == nullptr) {
        header.biWidth = image.width();
        header.biHeight = image.height();
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(image.depth());
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<DWORD>(DibStride(image.width(), image.depth()) * image.height());
        return 1;
    }
    DibRows rows{};
    if (!DescribeRows(header, image, rows) || start >= static_cast<UINT>(rows.height))
        return 0;
    // Lines past the end are dropped: with 100 rows, start 90 and 20 lines, 10 are copied.
    const long long count = std::min<long long>(lines, rows.height - static_cast<long long>(start));
    const QImage converted = image.convertToFormat(RowFormat(rows.bits_per_pixel));
    const size_t row_bytes = static_cast<size_t>(rows.width) * (rows.bits_per_pixel / 8);
    auto* out = static_cast<uchar*>(bits);
    for (long long i = 0; i < count; ++i) {
        // The first requested row goes to the start of the buffer, whatever start is.
        uchar* target = out + i * rows.stride;
        std::memcpy(target, converted.constScanLine(ImageRowOf(rows, start + i)), row_bytes);
        // Zeroes the row padding: five 24-bit pixels fill 15 bytes of a 16-byte stride, leaving
        // one.
        std::memset(target + row_bytes, 0, static_cast<size_t>(rows.stride) - row_bytes);
        if (rows.bits_per_pixel == 32)
            SetFourthBytes(target, rows.width, 0);
    }
    return static_cast<int>(count);
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    BitmapObject* object = platform::detail::FindBitmap(bitmap);
    // An indexed image is refused because converting a row to 8 bits would choose a colour table
    // of its own, whose indices need not fit the image's table.
    if (object == nullptr || info == nullptr || bits == nullptr || usage != DIB_RGB_COLORS ||
        object->image.format() == QImage::Format_Indexed8)
        return 0;
    platform::detail::SettlePresented(&object->image);
    QImage& image = object->image;
    DibRows rows{};
    if (!DescribeRows(info->bmiHeader, image, rows) || start >= static_cast<UINT>(rows.height))
        return 0;
    const long long count = std::min<long long>(lines, rows.height - static_cast<long long>(start));
    const auto* in = static_cast<const uchar*>(bits);
    for (long long i = 0; i < count; ++i) {
        // Each row passes through a one-row image so that Qt converts it to the bitmap's format.
        // Only the pixel bytes are read from the caller, not the padding.
        QImage row(rows.width, 1, RowFormat(rows.bits_per_pixel));
        std::memcpy(row.scanLine(0), in + i * rows.stride, static_cast<size_t>(rows.width) * (rows.bits_per_pixel / 8));
        if (rows.bits_per_pixel == 32)
            SetFourthBytes(row.scanLine(0), rows.width, 0xFF);
        const QImage converted = row.convertToFormat(image.format());
        // The smaller row length keeps the copy inside both rows.
        std::memcpy(image.scanLine(ImageRowOf(rows, start + i)), converted.constScanLine(0),
                    static_cast<size_t>(std::min(converted.bytesPerLine(), image.bytesPerLine())));
    }
    return static_cast<int>(count);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits)
{
    BitmapObject* object = platform::detail::FindBitmap(bitmap);
    if (object == nullptr || size < 0)
        return 0;
    const QImage& image = object->image;
    const long long total = static_cast<long long>(image.bytesPerLine()) * image.height();
    if (bits == nullptr)
        return static_cast<LONG>(total);
    const long long copied = std::min<long long>(size, total);
    std::memcpy(bits, image.constBits(), static_cast<size_t>(copied));
    if (image.depth() == 32) {
        auto* out = static_cast<uchar*>(bits);
        // Bounded by the bytes copied, not the image size: after 10 bytes only indices 3 and 7 are
        // cleared, and a short buffer is not overrun.
        for (long long i = 3; i < copied; i += 4)
            out[i] = 0;
    }
    return static_cast<LONG>(copied);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    BitmapObject* object = platform::detail::FindBitmap(bitmap);
    if (object == nullptr || bits == nullptr)
        return 0;
    platform::detail::SettlePresented(&object->image);
    QImage& image = object->image;
    const long long total = static_cast<long long>(image.bytesPerLine()) * image.height();
    const long long copied = std::min<long long>(size, total);
    uchar* target = image.bits();
    std::memcpy(target, bits, static_cast<size_t>(copied));
    // The raw copy brought in the caller's fourth bytes; they are made opaque again.
    if (image.depth() == 32)
        for (long long i = 3; i < copied; i += 4)
            target[i] = 0xFF;
    return static_cast<LONG>(copied);
}

int GetObjectW(HBITMAP bitmap, int size, LPVOID buffer)
{
    BitmapObject* object = platform::detail::FindBitmap(bitmap);
    if (object == nullptr || size < 0)
        return 0;
    if (buffer == nullptr)
        return static_cast<int>(sizeof(BITMAP));
    BITMAP description{};
    description.bmWidth = object->image.width();
    description.bmHeight = object->image.height();
    description.bmWidthBytes = object->monochrome ? ((description.bmWidth + 15) / 16) * 2
                                                  : static_cast<LONG>(object->image.bytesPerLine());
    description.bmPlanes = 1;
    description.bmBitsPixel = static_cast<WORD>(object->monochrome ? 1 : object->image.depth());
    // Read without detaching: a section's pixels stay where its bits pointer says.
    description.bmBits =
        object->section && object->top_down ? const_cast<uchar*>(object->image.constBits()) : nullptr;
    // A smaller buffer gets the leading part of the structure, and a larger one is not filled past
    // it.
    const size_t copied = std::min(static_cast<size_t>(size), sizeof(BITMAP));
    std::memcpy(buffer, &description, copied);
    return static_cast<int>(copied);
}

BOOL DeleteObject(HGDIOBJ object)
{
    platform::detail::GdiObject* found = platform::detail::FindObject(object);
    // A handle missing from the object table is tried as a font, through the overload for fonts.
    if (found == nullptr)
        return DeleteObject(static_cast<HFONT>(object));
    if (dynamic_cast<platform::detail::DcObject*>(found) != nullptr)
        return FALSE;
    // Stock bitmaps and those still selected are refused and stay valid, so a selected bitmap has
    // to be deselected before it is deleted.
    if (auto* bitmap = dynamic_cast<BitmapObject*>(found); bitmap != nullptr && (bitmap->stock || bitmap->selected_in))
        return FALSE;
    return platform::detail::EraseObject(object) ? TRUE : FALSE;
}

namespace platform {

bool IsBitmap(HBITMAP bitmap) { return detail::FindBitmap(bitmap) != nullptr; }

HBITMAP CreatePictureSection(int width, int height, void** bits)
{
    if (bits != nullptr)
        *bits = nullptr;
    if (!SizeAllowed(width, height, 32))
        return nullptr;
    // Four-byte pixels need no row padding, so the stride is exactly the width times 4.
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t bytes = stride * static_cast<size_t>(height);
    uchar* block = PictureStore::Instance().Take(bytes);
    if (block == nullptr)
        return nullptr;
    // From here the record travels with the image, whose cleanup call returns the block to the
    // store.
    auto* header = new PictureStore::Block{block, bytes};
    QImage image(block, width, height, static_cast<qsizetype>(stride), QImage::Format_RGB32, &PictureStore::Give,
                 header);
    // A null image keeps no hold on the block, so it is given back by hand.
    if (image.isNull()) {
        PictureStore::Give(header);
        return nullptr;
    }
    HBITMAP bitmap = Insert(std::move(image), true, true);
    if (bitmap != nullptr && bits != nullptr)
        *bits = detail::FindBitmap(bitmap)->image.bits();
    return bitmap;
}

}  // namespace platform
