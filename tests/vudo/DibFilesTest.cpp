/*
 * Checks the bitmap and JPEG files and the row and pixel operations beneath them. Small pictures
 * with known colours are saved, read back or transformed, then compared byte by byte, or within a
 * tolerance where JPEG is lossy. Each file test works in a temporary folder of its own, which also
 * lets it check that failed writes leave nothing behind. Damaged files must end in an empty result
 * and not in a crash.
 */
#include "BmpFile.h"
#include "CDib.h"
#include "DibFunctions.h"
#include "JpegFile.h"
#include "PictureFixtures.h"
#include "RgbRows.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using namespace vudoctstype;

// A 3 x 2 picture: red, green, blue on top; black, white, grey below.
HBITMAP ThreeByTwo()
{
    return vudo::test::Sheet(3, 2, 3, 2,
                             {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                              RGB(128, 128, 128)},
                             0);
}

// Builds the string byte by byte, so zero bytes inside it are kept.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

TEST(DibFiles, BmpGoldenBytes)
{
    vudo::test::TempFolder folder;
    HBITMAP bitmap = ThreeByTwo();
    CDib dib;
    ASSERT_TRUE(dib.FromBitmap(bitmap));
    DeleteObject(bitmap);
    ASSERT_TRUE(dib.SaveBmp(folder.wide("a.bmp")));
    const std::string file = folder.read("a.bmp");
    // The headers take 14 + 40 = 54 bytes. Each row is 3 * 3 = 9 bytes padded to 12, and two rows
    // make 24.
    ASSERT_EQ(file.size(), 78u);
    const std::string expected =
        Bytes({'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                 // file header
               40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,  // size, width, height, planes, bits
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
        // The bottom row first, blue green red, padded to 12 bytes.
        Bytes({0, 0, 0, 255, 255, 255, 128, 128, 128, 0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0});
    EXPECT_EQ(file, expected);
}

TEST(DibFiles, AFailedWriteKeepsTheOldFile)
{
    vudo::test::TempFolder folder;
    folder.write("a.bmp", "old");
    CDib empty;
    // A DIB with no picture has nothing to save, so the file already there must stay as it was.
    EXPECT_FALSE(empty.SaveBmp(folder.wide("a.bmp")));
    HBITMAP bitmap = ThreeByTwo();
    CDib dib;
    ASSERT_TRUE(dib.FromBitmap(bitmap));
    DeleteObject(bitmap);
    EXPECT_FALSE(dib.SaveBmp(folder.wide("missing/a.bmp")));
    EXPECT_FALSE(dib.SaveJpeg(folder.wide("missing/a.jpg")));
    EXPECT_EQ(folder.read("a.bmp"), "old");
    // Only the file itself is left behind, no temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(DibFiles, JpegWrittenAndReadBack)
{
    vudo::test::TempFolder folder;
    // 16 x 8 of two flat halves, so that the lossy round trip stays close.
    const int width = 16, height = 8, stride = width * 3;
    std::vector<BYTE> rgb(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rgb[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            p[0] = x < 8 ? 200 : 20;
            p[1] = 100;
            p[2] = x < 8 ? 30 : 220;
        }
    // The last two arguments are the colour flag and the quality. The result is 1 for success and
    // 0 for failure.
    ASSERT_EQ(WriteJpegFile(folder.wide("c.jpg"), rgb.data(), width, stride, height, 1, 95), 1);
    int w = 0, h = 0;
    EXPECT_EQ(ReadJpegSize(folder.wide("c.jpg"), &w, &h), 1);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    const std::unique_ptr<BYTE[]> read = ReadJpegFile(folder.wide("c.jpg"), &w, &h);
    ASSERT_NE(read, nullptr);
    EXPECT_NEAR(read[0], 200, 8);
    EXPECT_NEAR(read[2], 30, 8);
    // The last pixel of the last row: (7 * 16 + 15) * 3 + 2 is the blue byte. The rows come back
    // packed, with no padding.
    EXPECT_NEAR(read[(7 * width + 15) * 3 + 2], 220, 8);

    // Grey: one component, the weighted sum truncated.
    const BYTE greys[] = {255, 255, 255, 128, 128, 128, 1, 1, 1};
    // Truncation turns 128 into 127 and 1 into 0, while full white stays 255.
    EXPECT_EQ(GreyOf(greys), 255);
    EXPECT_EQ(GreyOf(greys + 3), 127);
    EXPECT_EQ(GreyOf(greys + 6), 0);
    ASSERT_EQ(WriteJpegFile(folder.wide("g.jpg"), greys, 3, 9, 1, 0, 100), 1);
    // Even a one-component file is read back as three bytes per pixel, so the three must be equal.
    const std::unique_ptr<BYTE[]> grey = ReadJpegFile(folder.wide("g.jpg"), &w, &h);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);

    EXPECT_EQ(WriteJpegFile(folder.wide("x.jpg"), rgb.data(), 0, stride, height, 1, 100), 0);
    EXPECT_EQ(WriteJpegFile(folder.wide("no/such/x.jpg"), rgb.data(), width, stride, height, 1, 100), 0);
}

TEST(DibFiles, DamagedOrOddJpegsFailCleanly)
{
    vudo::test::TempFolder folder;
    std::vector<BYTE> rgb(4 * 4 * 3, 90);
    ASSERT_EQ(WriteJpegFile(folder.wide("ok.jpg"), rgb.data(), 4, 12, 4, 1, 90), 1);
    const std::string whole = folder.read("ok.jpg");
    // Cut off after 40 bytes, so the start is a real JPEG but the picture is missing.
    folder.write("short.jpg", whole.substr(0, 40));
    folder.write("text.jpg", "not a jpeg at all");
    // A frame header that declares 65500 x 65500 pixels.
    std::string huge = whole;
    // Finds the baseline frame header. After the two marker bytes come two of length and one of
    // precision, so the height is at offsets 5 and 6 and the width at 7 and 8, high byte first.
    // 0xFFDC is 65500.
    const size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    huge[sof + 5] = huge[sof + 7] = static_cast<char>(0xFF);
    huge[sof + 6] = huge[sof + 8] = static_cast<char>(0xDC);
    folder.write("huge.jpg", huge);
    // Starting from 7 shows that a failed read sets the sizes to 0 itself.
    int w = 7, h = 7;
    // Collects what the library prints until the matching call below takes it.
    testing::internal::CaptureStderr();
    for (const char* name : {"short.jpg", "text.jpg", "huge.jpg", "missing.jpg"}) {
        EXPECT_EQ(ReadJpegFile(folder.wide(name), &w, &h), nullptr) << name;
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
    EXPECT_EQ(ReadJpegSize(folder.wide("text.jpg"), &w, &h), 0);
    // What the library says, each line under the command's name.
    std::istringstream said(testing::internal::GetCapturedStderr());
    int lines = 0;
    for (std::string line; std::getline(said, line); ++lines)
        EXPECT_TRUE(line.starts_with("rivozor: a JPEG picture: ")) << line;
    EXPECT_GT(lines, 0);
}

TEST(DibFiles, TransformsAndRowHelpers)
{
    // A 4 x 1 picture turned clockwise: 1 x 4, stride 4, the old leftmost pixel on top.
    HBITMAP bitmap = vudo::test::Sheet(4, 1, 4, 1, {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)}, 0);
    CDib dib;
    ASSERT_TRUE(dib.FromBitmap(bitmap));
    DeleteObject(bitmap);
    ASSERT_TRUE(dib.Rotate90());
    const BITMAPINFOHEADER* header = dib.Header();
    EXPECT_EQ(header->biWidth, 1);
    EXPECT_EQ(header->biHeight, 4);
    EXPECT_EQ(DibRowStride(header), 4u);
    // One 24-bit pixel is 3 bytes, padded to a stride of 4; four rows make 16.
    EXPECT_EQ(header->biSizeImage, 16u);
    // Memory row 3 is the top row.
    EXPECT_EQ(DibGetPixel(header, 0, 3), 0x010000u);
    EXPECT_EQ(DibGetPixel(header, 0, 0), 0x040000u);
    // Mirroring a picture one pixel wide changes nothing, so the rows must be as before.
    ASSERT_TRUE(dib.Mirror());
    EXPECT_EQ(DibGetPixel(dib.Header(), 0, 3), 0x010000u);
    // Flipping swaps the rows, so the pixel with red 1 moves from memory row 3 to row 0, the
    // bottom. That is why the bitmap below has it at y 3.
    ASSERT_TRUE(dib.Flip());
    EXPECT_EQ(DibGetPixel(dib.Header(), 0, 0), 0x010000u);
    HBITMAP back = dib.ToBitmap();
    EXPECT_EQ(vudo::test::PixelOf(back, 0, 3), RGB(1, 0, 0));
    DeleteObject(back);
    EXPECT_EQ(CDib().ToBitmap(), nullptr);

    BYTE rows[] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    EXPECT_EQ(FlipRows(rows, 3, 3), 1);
    EXPECT_EQ(std::vector<BYTE>(rows, rows + 9), (std::vector<BYTE>{3, 3, 3, 2, 2, 2, 1, 1, 1}));
    // A single row counts as success and stays as it is; a null buffer is a failure.
    EXPECT_EQ(FlipRows(rows, 3, 1), 1);
    EXPECT_EQ(rows[0], 3);
    EXPECT_EQ(FlipRows(nullptr, 3, 1), 0);
    int stride = 0;
    // Padding takes the stride from 3 to 4, and packing with that stride must give the original 9
    // bytes back.
    const auto padded = PadRgbRows(rows, 1, 3, &stride);
    EXPECT_EQ(stride, 4);
    const auto packed = PackRgbRows(padded.get(), 1, 4, 3);
    EXPECT_EQ(std::memcmp(packed.get(), rows, 9), 0);
}

TEST(DibFiles, OnlyTwentyFourBitDibsBecomeJpegs)
{
    vudo::test::TempFolder folder;
    // Room for the 40-byte header and the one 32-bit pixel it declares.
    std::vector<BYTE> block(40 + 4);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    *header = BITMAPINFOHEADER{40, 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // The depth must be refused before a file is created.
    EXPECT_FALSE(WriteDibAsJpeg(header, folder.wide("a.jpg")));
    EXPECT_FALSE(std::filesystem::exists(folder.path("a.jpg")));
}

} // namespace
