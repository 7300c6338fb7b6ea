/*
 * Checks the pixel conversions between packed 24-bit RGB buffers and bitmaps. The single-pixel
 * converters and format lookups are tried first, then whole pictures go from RGB bytes through a
 * bitmap and back. The fixed byte arrays double as input and expected output, so a change in byte
 * order, rounding or rectangle handling shows up as a mismatch. Bitmaps made along the way belong
 * to the test, which deletes each one it gets.
 */
#include "BMPProcess.h"
#include "PictureFixtures.h"
#include "assert_error.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Joins two bytes with the low byte first, the order in which the converters store a 16-bit pixel.
WORD Word(const BYTE* pixel) { return static_cast<WORD>(pixel[0] | (pixel[1] << 8)); }

TEST(BMPProcess, SixteenBitConverters)
{
    struct Case {
        std::array<BYTE, 3> rgb;
        WORD p565, p555;
        std::array<BYTE, 3> back565, back555;
    };
    // The numbers fit scaling with truncation, not bit shifts. Grey 128 becomes 128 * 31 / 255 =
    // 15 for five bits and 128 * 63 / 255 = 31 for six, which packs to 0x7BEF. On the way back 15
    // gives 123 and 31 gives 125. The value 8 survives only in the six-bit green, as 1, which
    // reads back as 4.
    const Case cases[] = {
        {{255, 255, 255}, 0xFFFF, 0x7FFF, {255, 255, 255}, {255, 255, 255}},
        {{0, 255, 0}, 0x07E0, 0x03E0, {0, 255, 0}, {0, 255, 0}},
        {{128, 128, 128}, 0x7BEF, 0x3DEF, {123, 125, 123}, {123, 123, 123}},
        {{8, 8, 8}, 0x0020, 0x0000, {0, 4, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        BYTE pixel[2];
        std::array<BYTE, 3> back{};
        Rgb24ToPixel565(c.rgb.data(), pixel);
        EXPECT_EQ(Word(pixel), c.p565);
        Pixel565ToRgb24(pixel, back.data());
        EXPECT_EQ(back, c.back565);
        Rgb24ToPixel555(c.rgb.data(), pixel);
        EXPECT_EQ(Word(pixel), c.p555);
        Pixel555ToRgb24(pixel, back.data());
        EXPECT_EQ(back, c.back555);
    }
}

TEST(BMPProcess, FormatTables)
{
    EXPECT_EQ(BitsPerPixelOfFormat(kPixelFormat32), 32);
    EXPECT_EQ(BitsPerPixelOfFormat(kPixelFormat24), 24);
    EXPECT_EQ(BitsPerPixelOfFormat(kPixelFormat565), 16);
    // The probe value is no real layout, so it has neither a depth nor a reader.
    EXPECT_EQ(BitsPerPixelOfFormat(kPixelFormat16Probe), 0);
    EXPECT_EQ(GetRgb24Writer(kPixelFormat555), &Rgb24ToPixel555);
    EXPECT_EQ(GetRgb24Reader(kPixelFormat16Probe), nullptr);
    EXPECT_EQ(PixelFormatOfBits(8), 0);
    // This platform's screen is 32-bit; its 16-bit sections are 5-5-5.
    EXPECT_EQ(GetScreenPixelFormat(), kPixelFormat32);
    EXPECT_EQ(ProbeScreen16BitFormat(), kPixelFormat555);
}

TEST(BMPProcess, BadDepthOrSizeAsserts)
{
    try {
        // A depth of 12 is not a whole number of bytes. The assertion's message must carry both
        // the failed condition and the source name.
        CreateTopDownDib(12, 4, 4);
        FAIL() << "no assertion";
    } catch (const assert_error& e) {
        EXPECT_NE(std::string(e.what()).find("nBitCount != 0 && nBitCount % 8 == 0"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("BMPProcess"), std::string::npos);
    }
    EXPECT_THROW(CreateTopDownDib(0, 4, 4), assert_error);
    EXPECT_THROW(CreateTopDownDib(24, 0, 4), assert_error);
}

TEST(BMPProcess, Rgb24RoundTrips)
{
    // 3 x 2: red, green, blue / black, white, grey.
    const BYTE rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 128, 128, 128};
    struct Case {
        int format;
        int left, top, right, bottom;
        bool made;
    };
    // Right and bottom are inclusive, so 0, 0, 2, 1 is the whole 3 x 2 picture and 1, 1, 1, 1 a
    // single pixel. The refused rows have a right edge of 3, a bottom edge of 2, a left edge
    // beyond the right one, and a format number that is not known.
    const Case cases[] = {
        {kPixelFormatUnknown, 0, 0, 2, 1, true},
        {kPixelFormat24, 1, 1, 1, 1, true},
        {kPixelFormat16Probe, 0, 0, 2, 1, true},
        {kPixelFormat565, 1, 0, 2, 1, true},
        {kPixelFormat24, 0, 0, 3, 1, false},
        {kPixelFormat24, 0, 0, 2, 2, false},
        {kPixelFormat24, 2, 0, 1, 1, false},
        {7, 0, 0, 2, 1, false},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = Rgb24ToBitmap(c.format, rgb, 3, 2, c.left, c.top, c.right, c.bottom);
        ASSERT_EQ(bitmap != nullptr, c.made) << c.format << " " << c.right;
        if (bitmap == nullptr)
            continue;
        BITMAP description{};
        GetObjectW(bitmap, sizeof(description), &description);
        EXPECT_EQ(description.bmWidth, c.right - c.left + 1);
        EXPECT_EQ(description.bmHeight, c.bottom - c.top + 1);
        // A 16-bit section holds 5-5-5 words, so 5-6-5 words written into it read back differently.
        const BYTE* first = rgb + (c.top * 3 + c.left) * 3;
        if (c.format != kPixelFormat565) {
            EXPECT_EQ(vudo::test::PixelOf(bitmap, 0, 0), RGB(first[0], first[1], first[2]));
        }
        if (c.format == kPixelFormatUnknown) {
            // A 32-bit section: every fourth byte is 0.
            EXPECT_EQ(description.bmBitsPixel, 32);
            // The section's own row width times its two rows.
            std::vector<BYTE> bits(static_cast<size_t>(description.bmWidthBytes) * 2);
            GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
            for (size_t i = 3; i < bits.size(); i += 4)
                EXPECT_EQ(bits[i], 0);
            int w = 0, h = 0;
            const auto back = BitmapToRgb24(bitmap, &w, &h);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(w, 3);
            EXPECT_EQ(h, 2);
            EXPECT_EQ(std::vector<BYTE>(back.get(), back.get() + 18), std::vector<BYTE>(rgb, rgb + 18));
        }
        DeleteObject(bitmap);
    }
    EXPECT_EQ(Rgb24ToBitmap(kPixelFormat24, nullptr, 3, 2, 0, 0, 0, 0), nullptr);
}

TEST(BMPProcess, BitmapToRgb24OfEachDepth)
{
    HBITMAP screen = vudo::test::Sheet(3, 1, 3, 1, {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)}, 0);
    int w = 0, h = 0;
    const auto rgb = BitmapToRgb24(screen, &w, &h);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(std::vector<BYTE>(rgb.get(), rgb.get() + 9), (std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    HBITMAP section = CopyBitmapToDib(screen);
    ASSERT_NE(section, nullptr);
    DeleteObject(section);
    DeleteObject(screen);

    HBITMAP grey = CreateTopDownDib(8, 2, 2);
    ASSERT_NE(grey, nullptr);
    // The 5s are markers: a failed read must leave the caller's sizes untouched. Eight bits is a
    // valid depth for creating a section but not for reading one back as RGB.
    w = h = 5;
    EXPECT_EQ(BitmapToRgb24(grey, &w, &h), nullptr);
    EXPECT_EQ(w, 5);
    DeleteObject(grey);
    EXPECT_EQ(BitmapToRgb24(nullptr, &w, &h), nullptr);
}

} // namespace
