/*
 * Draws small pictures and shapes whose every pixel can be worked out by hand through GDI calls,
 * then checks the exact pixels, bytes and return codes that come back. Dib, Quad and Encoded build
 * the inputs; results are read through GDI itself, through raw bitmap bits, or from the QImage
 * behind a bitmap. A bitmap is drawn on by selecting it into a memory DC, and the DC's former
 * object must be selected back before the bitmap can be deleted. The later bitmap tests go past
 * plain GDI, to picture sections that recycle storage and to presenting DCs that put off a copy.
 */
#include "gdi/CDC.h"
#include "gdi/picture_sections.h"
#include "gdi/dc.h"
#include "gdi/pictures.h"
#include "gdi/qt_gdi.h"
#include "gdi/regions.h"

#include <QBuffer>
#include <QtEndian>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Describes an uncompressed picture. The sign of the height sets the row order: positive means the
// bottom row comes first in memory, negative the top row.
BITMAPINFO Dib(int width, int height, int bits)
{
    // Zeroing matters: a zero biCompression is BI_RGB, so the pixels are plain and need no colour
    // masks.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    return info;
}

// A 2 x 2 bitmap: red, green on the top row; blue, white below.
HBITMAP Quad()
{
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 1, 0, RGB(0, 255, 0));
    SetPixel(dc, 0, 1, RGB(0, 0, 255));
    SetPixel(dc, 1, 1, RGB(255, 255, 255));
    // Selecting the old object back releases the bitmap; while still selected it could not be
    // deleted by the caller, who owns it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

TEST(Bitmaps, DibRowsAreBottomUpBgrUnlessTheHeightIsNegative)
{
    HBITMAP bitmap = Quad();
    BITMAPINFO info = Dib(2, 2, 24);
    // Two 24-bit pixels take 6 bytes and rows are rounded up to a multiple of 4, so 8 bytes a row
    // and 16 in all. The 0xAA filling shows that the padding is really written.
    std::vector<BYTE> rows(16, 0xAA);
    ASSERT_EQ(GetDIBits(nullptr, bitmap, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
    // Bottom row first, blue green red, rows padded to 8 bytes with zeros.
    const std::vector<BYTE> bottom_up = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    EXPECT_EQ(rows, bottom_up);

    // The same call with the sign turned gives the top row first: red as 0, 0, 255, then green as
    // 0, 255, 0.
    info.bmiHeader.biHeight = -2;
    ASSERT_EQ(GetDIBits(nullptr, bitmap, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(std::vector<BYTE>(rows.begin(), rows.begin() + 6), (std::vector<BYTE>{0, 0, 255, 0, 255, 0}));

    // 32-bit rows carry a zero fourth byte.
    BITMAPINFO wide = Dib(2, -2, 32);
    std::vector<BYTE> quads(16);
    ASSERT_EQ(GetDIBits(nullptr, bitmap, 0, 2, quads.data(), &wide, DIB_RGB_COLORS), 2);
    EXPECT_EQ(std::vector<BYTE>(quads.begin(), quads.begin() + 8), (std::vector<BYTE>{0, 0, 255, 0, 0, 255, 0, 0}));

    // Written back upside down, the picture turns over.
    info.bmiHeader.biHeight = 2;
    // The buffer is read bottom row first, so it starts with blue and white. Written under a
    // negative height, that row becomes the top one: (0, 0) turns blue, and green ends at (1, 1).
    ASSERT_EQ(GetDIBits(nullptr, bitmap, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
    info.bmiHeader.biHeight = -2;
    ASSERT_EQ(SetDIBits(nullptr, bitmap, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
    const QImage* image = platform::QtImageOf(bitmap);
    EXPECT_EQ(image->pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image->pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_TRUE(DeleteObject(bitmap));
}

// Follows one bitmap through its life: free, selected, released, deleted. While a DC holds it,
// neither deletion nor selection into a second DC succeeds; once deleted, its handle is refused by
// later calls.
TEST(Bitmaps, HandlesAreCheckedAndSelectedBitmapsSurvive)
{
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 3, 2);
    BITMAP description{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(description), &description), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(description.bmWidth, 3);
    EXPECT_EQ(description.bmHeight, 2);
    EXPECT_EQ(description.bmBitsPixel, 32);
    EXPECT_EQ(description.bmWidthBytes, 12);
    // With no buffer the call reports the size needed: 3 pixels of 4 bytes make a 12-byte row, and
    // two rows make 24.
    EXPECT_EQ(GetBitmapBits(bitmap, 0, nullptr), 24);

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(dc, bitmap);
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    DeleteDC(other);
    SelectObject(dc, stock);
    // The bitmap a new memory DC starts with is a stock object, so deleting it fails even when no
    // DC under test needs it.
    EXPECT_FALSE(DeleteObject(stock));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(platform::IsBitmap(bitmap));
    EXPECT_EQ(GetObjectW(bitmap, sizeof(description), &description), 0);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    // This asks for 2^40 pixels, or 2^42 bytes at 4 a pixel. It must yield null, not a small
    // bitmap from a size that wrapped in 32 bits.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 1 << 20, 1 << 20), nullptr);
}

TEST(Bitmaps, SectionsKeepTheirDepthAndLayout)
{
    struct Case {
        int bits;
        int stride;
        std::vector<BYTE> green;  // the first pixel's bytes after SetPixel of pure green
    };
    // Strides round up to 4 bytes: three pixels take 12 bytes at 32 bits, 9 become 12 at 24 bits,
    // and 6 become 8 at 16 bits. The 16-bit pixel has 5 bits a colour, so full green is 31 << 5 =
    // 0x03E0, stored low byte first.
    const Case cases[] = {
        {32, 12, {0, 255, 0, 0}},
        {24, 12, {0, 255, 0}},
        {16, 8, {0xE0, 0x03}},
    };
    for (const Case& c : cases) {
        BITMAPINFO info = Dib(3, -2, c.bits);
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr) << c.bits;
        EXPECT_NE(bits, nullptr);
        BITMAP description{};
        GetObjectW(section, sizeof(description), &description);
        // A section keeps the depth it was asked for, unlike the compatible bitmap above, which
        // reports 32.
        EXPECT_EQ(description.bmBitsPixel, c.bits);
        EXPECT_EQ(description.bmWidthBytes, c.stride);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, section);
        EXPECT_NE(SetPixel(dc, 0, 0, RGB(0, 255, 0)), CLR_INVALID);
        SelectObject(dc, old);
        DeleteDC(dc);
        std::vector<BYTE> raw(static_cast<size_t>(c.stride) * 2);
        ASSERT_EQ(GetBitmapBits(section, static_cast<LONG>(raw.size()), raw.data()), static_cast<LONG>(raw.size()));
        EXPECT_EQ(std::vector<BYTE>(raw.begin(), raw.begin() + static_cast<long>(c.green.size())), c.green) << c.bits;
        DeleteObject(section);
    }
    // Sections are made top-down only: a positive height is refused, and so is a depth of 12 bits.
    BITMAPINFO bottom_up = Dib(3, 2, 24);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, &bottom_up, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    BITMAPINFO odd = Dib(3, -2, 12);
    EXPECT_EQ(CreateDIBSection(nullptr, &odd, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

// Storage passes from a deleted picture section to a later one of the same size, never from a live
// one. The new picture starts with the old pixels, so whoever makes one must paint all of it.
TEST(Bitmaps, PictureSectionsTakeOnlyTheStorageOfDeletedOnesUncleared)
{
    void* first_bits = nullptr;
    HBITMAP first = platform::CreatePictureSection(64, 32, &first_bits);
    ASSERT_NE(first, nullptr);
    // Marks all 8192 bytes, so that the last byte read through the next section tells whether the
    // storage was cleared in between.
    std::memset(first_bits, 0x5A, 64 * 32 * 4);
    void* held_bits = nullptr;
    HBITMAP held = platform::CreatePictureSection(64, 32, &held_bits);
    EXPECT_NE(held_bits, first_bits) << "a live picture's pixels are its own";
    void* other_bits = nullptr;
    HBITMAP other = platform::CreatePictureSection(65, 32, &other_bits);
    DeleteObject(first);
    void* next_bits = nullptr;
    HBITMAP next = platform::CreatePictureSection(64, 32, &next_bits);
    EXPECT_EQ(next_bits, first_bits) << "the deleted picture's storage is taken again";
    EXPECT_EQ(static_cast<const uint8_t*>(next_bits)[64 * 32 * 4 - 1], 0x5A) << "and not cleared";
    BITMAP description{};
    GetObjectW(next, sizeof(description), &description);
    EXPECT_EQ(description.bmBitsPixel, 32);
    EXPECT_EQ(description.bmWidthBytes, 64 * 4);
    EXPECT_EQ(description.bmBits, next_bits);
    for (HBITMAP bitmap : {held, other, next})
        DeleteObject(bitmap);
    // Starts out non-null, so the check below proves that a failed call sets the pointer to null
    // and does not just leave it alone.
    void* none = &none;
    EXPECT_EQ(platform::CreatePictureSection(0, 32, &none), nullptr);
    EXPECT_EQ(none, nullptr);
    // At 4 bytes a pixel this is 1.6 billion bytes, which still fits a signed 32-bit count, yet it
    // is refused. A null place for the bits pointer is accepted.
    EXPECT_EQ(platform::CreatePictureSection(20000, 20000, nullptr), nullptr);
}

TEST(Bitmaps, BlitsClipTheSourceToItsBitmap)
{
    HBITMAP source = Quad();
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(qRgb(9, 9, 9));
    // This DC draws straight into the QImage, so target.pixel shows each result without a GDI
    // read.
    HDC to = platform::CreateImageDC(&target);
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(from, source);

    // A 4 x 4 copy from (1, 1) finds only the white pixel; the rest of the target stays.
    EXPECT_TRUE(BitBlt(to, 0, 0, 4, 4, from, 1, 1, SRCCOPY));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(1, 0), qRgb(9, 9, 9));
    EXPECT_EQ(target.pixel(0, 1), qRgb(9, 9, 9));

    // Stretching 2 x 2 to 6 x 6 picks pixels in COLORONCOLOR.
    EXPECT_EQ(SetStretchBltMode(to, COLORONCOLOR), BLACKONWHITE);
    // Each source pixel covers a 3 x 3 block: columns 0 to 2 come from source column 0 and 3 to 5
    // from column 1. Hence (2, 2) is still red and (3, 2) already green, with no blending at the
    // edge.
    EXPECT_TRUE(StretchBlt(to, 0, 0, 6, 6, from, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(3, 2), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(5, 5), qRgb(255, 255, 255));
    // A source half outside its bitmap fills only the matching half of the target.
    target.fill(qRgb(9, 9, 9));
    // Source columns 1 and 2 are asked for but only column 1 exists. Each spans two target
    // columns, so 0 and 1 get green over white while 2 and 3 keep the grey.
    EXPECT_TRUE(StretchBlt(to, 0, 0, 4, 4, from, 1, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(1, 3), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(2, 0), qRgb(9, 9, 9));
    EXPECT_FALSE(StretchBlt(to, 0, 0, 0, 4, from, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(SetStretchBltMode(to, HALFTONE), COLORONCOLOR);

    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const RECT rect{4, 4, 6, 6};
    // The right and bottom edges are exclusive: the fill covers pixels 4 and 5 each way, leaving
    // (3, 3) grey. Column 6 lies outside the target, so reading it gives CLR_INVALID.
    EXPECT_EQ(FillRect(to, &rect, brush), 1);
    EXPECT_EQ(GetPixel(to, 5, 5), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(to, 3, 3), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(to, 6, 0), CLR_INVALID);
    DeleteObject(brush);

    SelectObject(from, old);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(source);
}

// A blit that covers the whole client of a presenting DC is not copied at once: the DC keeps the
// picture, and TakePresentedPicture hands it over. Drawing on either side first forces the copy,
// after which there is nothing to take.
TEST(Bitmaps, AWholePictureOntoAPresentingDcIsKeptUntilAnythingTouchesEither)
{
    void* bits = nullptr;
    HBITMAP picture = platform::CreatePictureSection(4, 3, &bits);
    ASSERT_NE(picture, nullptr);
    // Writes through the section's memory without any GDI call. It captures bits by reference, so
    // it follows the pointer when the section is made anew below.
    const auto paint = [&](QRgb colour) {
        for (int i = 0; i < 4 * 3; ++i)
            static_cast<QRgb*>(bits)[i] = colour;
    };
    paint(qRgb(10, 20, 30));
    QImage client(4, 3, QImage::Format_RGB32);
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(from, picture);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const RECT corner{0, 0, 1, 1};
    // The order counts: deleting the picture comes last because the other cases blit from it. The
    // fill on the picture leaves a changed corner behind, which is why the kept case after it is
    // checked at (3, 2).
    const struct {
        const char* name;
        std::function<void(HDC)> after;  // what the paint does once the picture is blitted
        // Zero can mark "kept" because qRgb sets alpha to 255, so no colour it makes equals 0.
        QRgb client_corner;              // the client's pixel (0, 0) afterwards; 0: still kept
    } cases[] = {
        {"nothing more", [](HDC) {}, 0},
        {"a fill on the client", [&](HDC to) { FillRect(to, &corner, brush); }, qRgb(1, 2, 3)},
        {"a fill on the picture", [&](HDC) { FillRect(from, &corner, brush); }, qRgb(10, 20, 30)},
        {"the picture deleted",
         [&](HDC) {
             SelectObject(from, old);
             DeleteObject(picture);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Grey shows whether the blit reached the client: a kept picture leaves it grey, a copied
        // one does not.
        client.fill(qRgb(9, 9, 9));
        HDC to = platform::CreatePresentingDC(&client);
        ASSERT_TRUE(BitBlt(to, 0, 0, 4, 3, from, 0, 0, SRCCOPY));
        c.after(to);
        // Taken while the DC still exists, since the DC is what holds the kept picture. In the
        // last case the image still shows its pixels although the bitmap's handle is gone.
        const QImage shown = platform::TakePresentedPicture(to);
        DeleteDC(to);
        if (c.client_corner == 0) {
            ASSERT_FALSE(shown.isNull()) << "kept, not copied";
            EXPECT_EQ(shown.pixel(3, 2), qRgb(10, 20, 30));
            EXPECT_EQ(client.pixel(3, 2), qRgb(9, 9, 9));
        } else {
            EXPECT_TRUE(shown.isNull()) << "copied before the drawing";
            EXPECT_EQ(client.pixel(0, 0), c.client_corner);
            EXPECT_EQ(client.pixel(3, 2), qRgb(10, 20, 30));
        }
    }
    // The section never moved: its bits pointer still writes what it shows.
    picture = platform::CreatePictureSection(4, 3, &bits);
    SelectObject(from, picture);
    paint(qRgb(40, 50, 60));
    HDC to = platform::CreatePresentingDC(&client);
    // Part of the client, or a stretch, is copied as before.
    EXPECT_TRUE(BitBlt(to, 0, 0, 2, 3, from, 0, 0, SRCCOPY));
    EXPECT_TRUE(platform::TakePresentedPicture(to).isNull());
    EXPECT_EQ(client.pixel(1, 1), qRgb(40, 50, 60));
    EXPECT_TRUE(BitBlt(to, 0, 0, 4, 3, from, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(from, 3, 2), RGB(40, 50, 60));
    BITMAP description{};
    GetObjectW(picture, sizeof(description), &description);
    // Keeping the picture must not make the section move to new storage, or bits would no longer
    // write what the bitmap shows.
    EXPECT_EQ(description.bmBits, bits);
    // GDI cannot notice this write, so the client's copy must already have been made by the calls
    // on the picture just above. Column 3 was outside the earlier 2-wide blit, so its old colour
    // at the end can only come from the full one.
    paint(qRgb(70, 80, 90));
    EXPECT_EQ(GetPixel(from, 3, 2), RGB(70, 80, 90));
    EXPECT_EQ(client.pixel(3, 2), qRgb(40, 50, 60)) << "the client copied the picture before it changed";
    DeleteDC(to);
    SelectObject(from, old);
    DeleteDC(from);
    DeleteObject(picture);
    DeleteObject(brush);
}

TEST(Regions, RoundCornersCombineWithRectangles)
{
    // An 8 x 8 corner ellipse has a radius of 4, so the straight edges begin at (4, 0) and (0, 4).
    // Right and bottom are exclusive: x = 20 is outside.
    HRGN round = CreateRoundRectRgn(0, 0, 20, 10, 8, 8);
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    EXPECT_FALSE(PtInRegion(round, 19, 0));
    EXPECT_TRUE(PtInRegion(round, 4, 0));
    EXPECT_TRUE(PtInRegion(round, 0, 4));
    EXPECT_FALSE(PtInRegion(round, 20, 4));
    EXPECT_FALSE(PtInRegion(round, 0, 9));
    // Square bottom: the rounded top over a rectangle covering the lower half.
    HRGN bottom = CreateRectRgn(0, 5, 20, 10);
    // CombineRgn writes into a region that already exists, so an empty one is made first; each
    // later call replaces its contents.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(shape, round, bottom, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(shape, 0, 9));
    EXPECT_TRUE(PtInRegion(shape, 19, 9));
    EXPECT_FALSE(PtInRegion(shape, 0, 0));
    RECT box{};
    EXPECT_EQ(GetRgnBox(shape, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 10);
    // RGN_COPY reads only the first source, so the second may be null.
    EXPECT_EQ(CombineRgn(shape, bottom, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(shape, bottom, bottom, RGN_DIFF), NULLREGION);
    for (HRGN region : {round, bottom, shape})
        EXPECT_TRUE(DeleteObject(region));
    // All three handles are dead by now, and the call must answer ERROR.
    EXPECT_EQ(CombineRgn(shape, round, bottom, RGN_OR), ERROR);
}

TEST(Regions, PolygonsFollowTheirFillRule)
{
    // A pentagram: its centre is inside by the non-zero rule and outside by the even-odd rule.
    const POINT star[5] = {{50, 0}, {80, 90}, {5, 35}, {95, 35}, {20, 90}};
    HRGN winding = CreatePolygonRgn(star, 5, WINDING);
    HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
    ASSERT_NE(winding, nullptr);
    ASSERT_NE(alternate, nullptr);
    // The outline winds twice round the centre: non-zero, hence inside, but even, hence outside. A
    // tip is wound once and belongs to both regions.
    EXPECT_TRUE(PtInRegion(winding, 50, 50));
    EXPECT_FALSE(PtInRegion(alternate, 50, 50));
    for (HRGN region : {winding, alternate}) {
        EXPECT_TRUE(PtInRegion(region, 50, 10));   // a tip
        EXPECT_FALSE(PtInRegion(region, 5, 80));   // between two tips
        RECT box{};
        GetRgnBox(region, &box);
        EXPECT_EQ(box.left, 5);
        // At the centre of row 0, y = 0.5, the tip spans only x = 49.83 to 50.17 and holds no
        // pixel centre, so the box may start at row 1.
        EXPECT_LE(box.top, 1);  // pixels whose centres lie inside
        EXPECT_LE(box.bottom, 91);
        DeleteObject(region);
    }
    const POINT two[2] = {{0, 0}, {10, 10}};
    EXPECT_EQ(CreatePolygonRgn(two, 1, WINDING), nullptr);
    EXPECT_EQ(CreatePolygonRgn(two, 2, 7), nullptr);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, WINDING), nullptr);
}

// Encodes a 3 x 2 picture in memory, all opaque green but for a fully transparent pixel at (2, 1),
// which tests how alpha is decoded.
QByteArray Encoded(const char* format)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(2, 1, qRgba(0, 0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(Pictures, DecodesTheSkinFormatsOnly)
{
    for (const char* format : {"BMP", "PNG", "JPEG"}) {
        const QByteArray bytes = Encoded(format);
        HBITMAP bitmap = platform::DecodePicture(bytes.constData(), static_cast<size_t>(bytes.size()));
        ASSERT_NE(bitmap, nullptr) << format;
        const QImage* image = platform::QtImageOf(bitmap);
        EXPECT_EQ(image->size(), QSize(3, 2));
        // JPEG is lossy, so green is only required to be within 12 of 200.
        EXPECT_NEAR(qGreen(image->pixel(0, 0)), 200, 12) << format;
        DeleteObject(bitmap);
    }
    // The transparent pixel of the PNG comes out black.
    const QByteArray png = Encoded("PNG");
    HBITMAP bitmap = platform::DecodePicture(png.constData(), static_cast<size_t>(png.size()));
    // qRgb is opaque, so the exact match also requires the decoded pixel to have lost its
    // transparency.
    EXPECT_EQ(platform::QtImageOf(bitmap)->pixel(2, 1), qRgb(0, 0, 0));
    DeleteObject(bitmap);

    const QByteArray other = Encoded("PPM");
    EXPECT_EQ(platform::DecodePicture(other.constData(), static_cast<size_t>(other.size())), nullptr);
    // Twenty bytes end inside the PNG's first chunk, just after the width, so a cut-off file
    // yields null.
    EXPECT_EQ(platform::DecodePicture(png.constData(), 20), nullptr);
    EXPECT_EQ(platform::DecodePicture(nullptr, 0), nullptr);
}

TEST(Pictures, RefusesABitmapWhoseHeaderClaimsMoreRowsThanItHolds)
{
    // Overwrites width, height and bit depth in a valid BMP at their fixed little-endian offsets,
    // after the 14-byte file header, and leaves the pixel data as it was.
    const auto patched = [](std::int32_t width, std::int32_t height, std::uint16_t bits) {
        QByteArray bytes = Encoded("BMP");
        qToLittleEndian(width, bytes.data() + 18);
        qToLittleEndian(height, bytes.data() + 22);
        qToLittleEndian(bits, bytes.data() + 28);
        return bytes;
    };
    // The first case claims 3 rows of 12 bytes where two rows are stored. The others multiply to
    // more than 64 bits can hold, and INT32_MIN has no positive counterpart in 32 bits, so a size
    // check that wrapped could let them through.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"one row too many", patched(3, 3, 32)},
        {"a claim past any sum", patched(0x7FFFFFFF, 0x7FFFFFFF, 0xFFFF)},
        {"a claim past any sum, upside down", patched(INT32_MIN, INT32_MIN, 32)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::DecodePicture(c.bytes.constData(), static_cast<size_t>(c.bytes.size())), nullptr) << c.what;
}

}  // namespace
