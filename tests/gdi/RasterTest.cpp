/*
 * Exercises drawing at the level of single pixels: block copies between colour and monochrome
 * bitmaps, regions built from rectangle lists, and lines drawn with pens. Surface gives a test its
 * own bitmap in a memory DC and releases both at the end of the scope. Results are read back with
 * GetPixel or PtInRegion at points on either side of an expected edge. Pens are selected into a
 * surface's DC and must be taken out again before they are deleted.
 */
#include "gdi/CDC.h"
#include "gdi/dc.h"
#include "gdi/pens.h"
#include "gdi/regions.h"
#include "gdi/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A memory DC holding a new bitmap of the size, filled with `colour` (colour bitmaps only).
struct Surface {
    Surface(int width, int height, bool monochrome, COLORREF colour = 0)
        : bitmap(monochrome ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(nullptr, width, height))
        , dc(CreateCompatibleDC(nullptr))
    {
        // Filling must wait until the bitmap is selected, because the DC draws into its current
        // bitmap. The previous one is kept for the destructor.
        old = SelectObject(dc, bitmap);
        if (!monochrome)
            CDC::FromHandle(dc)->FillSolidRect(0, 0, width, height, colour);
    }
    ~Surface()
    {
        // Putting the old bitmap back frees this one from the DC, so that it can be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ old = nullptr;
};

// The count and type are written as given, not derived from the list, which lets a test build a
// header that disagrees with the rectangles behind it.
std::vector<char> RegionData(const std::vector<RECT>& rects, DWORD count, DWORD type = RDH_RECTANGLES)
{
    std::vector<char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    const RGNDATAHEADER header{sizeof(RGNDATAHEADER), type, count, 0, RECT{0, 0, 0, 0}};
    std::memcpy(data.data(), &header, sizeof(header));
    // The data pointer of an empty vector may be null, and memcpy must not be given a null pointer
    // even for zero bytes.
    if (!rects.empty())
        std::memcpy(data.data() + sizeof(header), rects.data(), rects.size() * sizeof(RECT));
    return data;
}

} // namespace

TEST(Raster, ColourAndMonochromeConvertAsGdiDoes)
{
    Surface colour(4, 1, false, 0x102030);
    // One pixel differs from the fill, so the copy below has both a matching and a non-matching
    // pixel to convert.
    SetPixel(colour.dc, 1, 0, 0x00FF00);
    Surface mask(4, 1, true);
    BITMAP info{};
    ASSERT_NE(GetObjectW(mask.bitmap, sizeof(info), &info), 0);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Rows of such a bitmap are padded to 16 bits: four pixels need 4 bits, which become 2 bytes.
    EXPECT_EQ(info.bmWidthBytes, 2);

    // The source's background colour becomes white, everything else black.
    SetBkColor(colour.dc, 0x00FF00);
    ASSERT_TRUE(BitBlt(mask.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mask.dc, 0, 0), 0x000000u);
    EXPECT_EQ(GetPixel(mask.dc, 1, 0), 0xFFFFFFu);

    // Back to colour: black takes the text colour, white the background colour.
    Surface target(4, 1, false);
    // The two colours are set on the destination, since it is the destination's DC that colours a
    // monochrome source. In the opposite direction above, the source's background colour decided.
    SetTextColor(target.dc, 0x0000AA);
    SetBkColor(target.dc, 0xBB0000);
    ASSERT_TRUE(BitBlt(target.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target.dc, 0, 0), 0x0000AAu);
    EXPECT_EQ(GetPixel(target.dc, 1, 0), 0xBB0000u);

    // AND, OR and XOR of colour pixels.
    Surface a(1, 1, false, 0x0F0F0F);
    struct Case {
        DWORD rop;
        COLORREF result;
    };
    // In the green byte, source 0x0F meets destination 0x3F: AND gives 0x0F, OR gives 0x3F and XOR
    // gives 0x30. The red and blue bytes of the destination are 0, so AND clears them and the
    // other two keep the source's 0x0F.
    for (const Case c : {Case{SRCAND, 0x000F00}, Case{SRCPAINT, 0x0F3F0F}, Case{SRCINVERT, 0x0F300F}}) {
        // Each operation overwrites its destination, so each starts from a fresh one.
        Surface b(1, 1, false, 0x003F00);
        ASSERT_TRUE(BitBlt(b.dc, 0, 0, 1, 1, a.dc, 0, 0, c.rop));
        EXPECT_EQ(GetPixel(b.dc, 0, 0), c.result) << std::hex << c.rop;
    }
    // Raster operations do not stretch.
    EXPECT_FALSE(StretchBlt(target.dc, 0, 0, 4, 1, a.dc, 0, 0, 1, 1, SRCAND));
}

TEST(Raster, RegionsFromRectangleLists)
{
    const std::vector<RECT> rects{{0, 0, 4, 1}, {1, 1, 3, 2}, {5, 5, 5, 9}};
    std::vector<char> data = RegionData(rects, 3);
    HRGN region = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data()));
    ASSERT_NE(region, nullptr);
    // Right and bottom edges are exclusive. The first rectangle covers x 0 to 3 in row 0, and the
    // second covers x 1 and 2 in row 1, so (0, 1) lies outside although it is within the bounding
    // box.
    EXPECT_TRUE(PtInRegion(region, 3, 0));
    EXPECT_FALSE(PtInRegion(region, 0, 1));
    EXPECT_TRUE(PtInRegion(region, 2, 1));
    EXPECT_FALSE(PtInRegion(region, 5, 6));  // an empty rectangle adds nothing
    DeleteObject(region);

    // A count the data does not hold, another type or a short header make no region.
    std::vector<char> lying = RegionData(rects, 4);
    EXPECT_EQ(ExtCreateRegion(nullptr, static_cast<DWORD>(lying.size()), reinterpret_cast<RGNDATA*>(lying.data())),
              nullptr);
    // This count also tests the size arithmetic. With 16-byte rectangles and a 32-byte header, a
    // sum kept in 32 bits would wrap to 16 and appear to fit the data.
    std::vector<char> huge = RegionData(rects, 0xFFFFFFFFu);
    EXPECT_EQ(ExtCreateRegion(nullptr, static_cast<DWORD>(huge.size()), reinterpret_cast<RGNDATA*>(huge.data())),
              nullptr);
    std::vector<char> other = RegionData(rects, 3, 2);
    EXPECT_EQ(ExtCreateRegion(nullptr, static_cast<DWORD>(other.size()), reinterpret_cast<RGNDATA*>(other.data())),
              nullptr);
    // The data itself is the valid list from above; the stated size alone makes it too short.
    EXPECT_EQ(ExtCreateRegion(nullptr, 16, reinterpret_cast<RGNDATA*>(data.data())), nullptr);
    // An empty list is valid and differs from a refused one: it gives a real region handle whose
    // box is reported as NULLREGION.
    std::vector<char> none = RegionData({}, 0);
    region = ExtCreateRegion(nullptr, static_cast<DWORD>(none.size()), reinterpret_cast<RGNDATA*>(none.data()));
    ASSERT_NE(region, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    DeleteObject(region);
}

TEST(Pens, LinesStopBeforeTheirEndAndMoveThePosition)
{
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF red = RGB(255, 0, 0);
    Surface s(10, 10, false, white);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    ASSERT_NE(pen, nullptr);
    HGDIOBJ old = SelectObject(s.dc, pen);
    // Selecting returns the object replaced, which shows that a new DC starts with the stock black
    // pen.
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    POINT previous{-1, -1};
    ASSERT_TRUE(MoveToEx(s.dc, 1, 5, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    // This draws x 1 to 7 in row 5 and leaves the position at (8, 5). The next line starts there
    // and fills the corner that this one left out.
    ASSERT_TRUE(LineTo(s.dc, 8, 5));
    ASSERT_TRUE(LineTo(s.dc, 8, 1));
    EXPECT_EQ(GetPixel(s.dc, 1, 5), red);
    EXPECT_EQ(GetPixel(s.dc, 7, 5), red);
    EXPECT_EQ(GetPixel(s.dc, 8, 5), red);  // the second line's start
    EXPECT_EQ(GetPixel(s.dc, 8, 2), red);
    EXPECT_EQ(GetPixel(s.dc, 8, 1), white);  // the last end is not drawn
    EXPECT_EQ(GetPixel(s.dc, 4, 4), white);
    EXPECT_EQ(GetPixel(s.dc, 4, 6), white);
    // The position read back is the end point of the last line, although that pixel was not drawn.
    MoveToEx(s.dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, 8);
    EXPECT_EQ(previous.y, 1);
    MoveToEx(s.dc, 6, 9, nullptr);
    LineTo(s.dc, 2, 7);  // leftwards and up: the start drawn, the end left out
    EXPECT_EQ(GetPixel(s.dc, 6, 9), red);
    // At x = 3 the ideal height is 7.5, halfway between two rows; the expected pixel settles the
    // tie at row 7.
    EXPECT_EQ(GetPixel(s.dc, 3, 7), red);
    EXPECT_EQ(GetPixel(s.dc, 2, 7), white);
    // Selecting the old pen hands back the one in use and takes it out of the DC, which has to
    // happen before it is deleted.
    EXPECT_EQ(SelectObject(s.dc, old), pen);
    DeleteObject(pen);
}

TEST(Pens, NullPenAndWrongArgumentsDrawNothing)
{
    const COLORREF white = RGB(255, 255, 255);
    Surface s(10, 10, false, white);
    // A style of 3 and a negative width each yield no pen, and the calls on a null DC report
    // failure.
    EXPECT_EQ(CreatePen(3, 1, 0), nullptr);
    EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), nullptr);
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    EXPECT_FALSE(MoveToEx(nullptr, 1, 1, nullptr));
    HGDIOBJ old = SelectObject(s.dc, GetStockObject(NULL_PEN));
    MoveToEx(s.dc, 0, 3, nullptr);
    LineTo(s.dc, 9, 3);
    EXPECT_EQ(GetPixel(s.dc, 4, 3), white);
    // The original pen goes back in so that the next selection again returns it, not the null pen.
    SelectObject(s.dc, old);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    old = SelectObject(s.dc, wide);
    MoveToEx(s.dc, 0, 5, nullptr);
    LineTo(s.dc, 9, 5);
    // A width of 3 centred on row 5 covers rows 4 to 6. Row 8 lies clear of the line and must stay
    // white.
    EXPECT_EQ(GetPixel(s.dc, 4, 4), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(s.dc, 4, 6), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(s.dc, 4, 8), white);
    SelectObject(s.dc, old);
    DeleteObject(wide);
}
