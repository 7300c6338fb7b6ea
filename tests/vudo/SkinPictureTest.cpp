/*
 * Checks CSkinPicture, which holds a bitmap and copies, draws, stretches, loads, saves and turns
 * it. The tests build sheets of plainly coloured cells, draw them on a canvas with a known
 * background and compare single pixels, so a wrong cell, offset or clip shows up as a wrong
 * colour. Ownership runs through all of it: a bitmap given by SetBitmap belongs to the picture,
 * one given by Attach stays with the caller, and Detach passes an owned bitmap back.
 */
#include "CSkinPicture.h"
#include "PictureFixtures.h"
#include "TempFolder.h"
#include "gdi/CBitmap.h"

#include <gtest/gtest.h>

namespace {

using vudo::test::Canvas;
using vudo::test::PixelOf;
using vudo::test::Sheet;

// Differs from the cell and spare colours, so a pixel that still has it was not drawn on.
constexpr COLORREF kBack = RGB(1, 1, 1);
constexpr COLORREF kSpare = RGB(255, 0, 255);
// Row by row: in a sheet of 5 columns, the cell at column 4, row 1 has index 1 * 5 + 4 = 9.
const std::vector<COLORREF> kCells = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0), RGB(50, 0, 0),
                                      RGB(0, 10, 0), RGB(0, 20, 0), RGB(0, 30, 0), RGB(0, 40, 0), RGB(0, 50, 0)};

TEST(SkinPicture, OwnsOrBorrowsItsBitmap)
{
    HBITMAP borrowed = CreateCompatibleBitmap(nullptr, 4, 4);
    {
        CSkinPicture picture;
        SIZE size{};
        EXPECT_EQ(picture.GetSize(&size), 0);
        EXPECT_EQ(picture.Attach(borrowed), 1);
        EXPECT_EQ(picture.GetBitmap(), borrowed);
        // Detaching a borrowed bitmap returns null, since there is no ownership to pass on, yet
        // the picture still lets go of it.
        EXPECT_EQ(picture.Detach(), nullptr);
        EXPECT_EQ(picture.GetBitmap(), nullptr);
        // Attached again so that the destructor runs while a borrowed bitmap is in place.
        picture.Attach(borrowed);
    }
    // Neither Detach nor destruction deleted the borrowed bitmap.
    EXPECT_TRUE(platform::IsBitmap(borrowed));

    HBITMAP owned = CreateCompatibleBitmap(nullptr, 4, 4);
    {
        CSkinPicture picture;
        picture.SetBitmap(owned);
        // Putting another bitmap in place deletes the owned one.
        picture.Attach(borrowed);
        EXPECT_FALSE(platform::IsBitmap(owned));
        HBITMAP copy = picture.DuplicateBitmap();
        ASSERT_NE(copy, nullptr);
        picture.SetBitmap(copy);
        // An owned bitmap comes back from Detach, and deleting it is then up to the caller.
        EXPECT_EQ(picture.Detach(), copy);
    }
    EXPECT_TRUE(platform::IsBitmap(borrowed));
    DeleteObject(borrowed);
    EXPECT_EQ(CSkinPicture().Detach(), nullptr);
}

TEST(SkinPicture, CopiesKeepTheirPixels)
{
    CBitmap source;
    // Five columns over 5 pixels make each cell one pixel wide and two high, so the x coordinate
    // is also the cell index.
    source.Attach(Sheet(5, 2, 5, 1, kCells, kSpare));
    CSkinPicture picture;
    ASSERT_EQ(picture.CopyBitmap(&source), 1);
    EXPECT_NE(picture.GetBitmap(), source.GetSafeHandle());
    COLORREF colour = 0;
    ASSERT_EQ(picture.GetPixel(3, 1, &colour), 1);
    EXPECT_EQ(colour, kCells[3]);
    // A point outside the bitmap still returns 1; the colour CLR_INVALID is what tells the caller.
    EXPECT_EQ(picture.GetPixel(5, 0, &colour), 1);
    EXPECT_EQ(colour, CLR_INVALID);
    // With 5 columns, column 4 starts at x = 4, so point (0, 0) of that cell is pixel (4, 0). A
    // column count of zero is refused below, as it gives no cell width.
    EXPECT_EQ(picture.GetCellPixel(0, 0, &colour, 5, 4, 1, 0), 1);
    EXPECT_EQ(colour, kCells[4]);
    EXPECT_EQ(picture.GetCellPixel(0, 0, &colour, 0, 0, 1, 0), 0);

    CBitmap target;
    EXPECT_EQ(picture.CopyTo(&target), 1);
    EXPECT_EQ(PixelOf(target, 1, 0), kCells[1]);
    // A target that already holds a bitmap refuses, and the copy is not leaked.
    EXPECT_EQ(picture.CopyTo(&target), 0);
    EXPECT_EQ(picture.CopyBitmap(nullptr), 0);
}

TEST(SkinPicture, CellGeometryDropsTheRemainder)
{
    // 103 pixels in 5 columns: cells of 20, cell 4 from x = 80, 3 spare columns.
    CSkinPicture picture;
    picture.SetBitmap(Sheet(103, 20, 5, 2, kCells, kSpare));
    struct Case {
        RECT rect;
        int col, row;
        int result;
        COLORREF inside, outside;  // at (rect.left, rect.top) and one pixel past the cell
    };
    // Cells are 103 / 5 = 20 wide and 20 / 2 = 10 high, both rounded down. Column 6 would start at
    // x = 120 and row 3 at y = 30, both beyond the 103 by 20 bitmap, so the result is 0 and the
    // canvas keeps its background.
    const Case cases[] = {
        // Larger than a cell: exactly one cell at the top-left, the rest untouched.
        {{0, 0, 40, 30}, 4, 1, 1, kCells[9], kBack},
        // Smaller: the cell's top-left part.
        {{5, 5, 10, 8}, 2, 0, 1, kCells[2], kBack},
        // Past the grid: nothing is read from outside the bitmap.
        {{0, 0, 40, 30}, 6, 0, 0, kBack, kBack},
        {{0, 0, 40, 30}, 0, 3, 0, kBack, kBack},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 40, kBack);
        EXPECT_EQ(picture.DrawCell(canvas.dc(), c.rect, 5, c.col, 2, c.row), c.result) << c.col << "," << c.row;
        EXPECT_EQ(canvas.at(c.rect.left, c.rect.top), c.inside);
        // The drawn area is the smaller of cell and rectangle on each axis. The checks take its
        // first and last pixel, then the pixels just right of it and just below it.
        const int cw = std::min<int>(20, c.rect.right - c.rect.left);
        const int ch = std::min<int>(10, c.rect.bottom - c.rect.top);
        EXPECT_EQ(canvas.at(c.rect.left + cw - 1, c.rect.top + ch - 1), c.inside);
        EXPECT_EQ(canvas.at(c.rect.left + cw, c.rect.top), c.outside);
        EXPECT_EQ(canvas.at(c.rect.left, c.rect.top + ch), c.outside);
    }
    Canvas canvas(60, 40, kBack);
    EXPECT_EQ(picture.DrawCell(canvas.dc(), RECT{0, 0, 40, 30}, 0, 0, 2, 0), 0);
    EXPECT_EQ(picture.DrawCell(canvas.dc(), RECT{0, 0, 40, 30}, 5, 0, 0, 0), 0);
    EXPECT_EQ(picture.DrawCell(nullptr, RECT{0, 0, 40, 30}, 5, 0, 2, 0), 0);
    EXPECT_EQ(CSkinPicture().DrawCell(canvas.dc(), RECT{0, 0, 40, 30}, 5, 0, 2, 0), 0);
    // The spare columns are reached only by drawing from an offset, and then only up to the edge.
    EXPECT_EQ(picture.Draw(canvas.dc(), RECT{0, 0, 20, 5}, 100, 0), 1);
    EXPECT_EQ(canvas.at(2, 0), kSpare);
    EXPECT_EQ(canvas.at(3, 0), kBack);
    // An offset of 103 is the first column past the bitmap, and a negative offset is refused
    // rather than clipped.
    EXPECT_EQ(picture.Draw(canvas.dc(), RECT{0, 0, 20, 5}, 103, 0), 0);
    EXPECT_EQ(picture.Draw(canvas.dc(), RECT{0, 0, 20, 5}, -20, 0), 0);
}

TEST(SkinPicture, StretchDrawsFromTheOffsetToTheEnd)
{
    CSkinPicture picture;
    picture.SetBitmap(Sheet(4, 2, 2, 1, kCells, kSpare));
    Canvas canvas(8, 8, kBack);
    // This mode drops surplus pixels instead of blending them, so colours can be compared exactly.
    SetStretchBltMode(canvas.dc()->GetSafeHdc(), COLORONCOLOR);
    // From x = 2 the right half (cell 1) fills the whole rectangle.
    EXPECT_EQ(picture.StretchDraw(canvas.dc(), RECT{0, 0, 8, 8}, 2, 0), 1);
    EXPECT_EQ(canvas.at(0, 0), kCells[1]);
    EXPECT_EQ(canvas.at(7, 7), kCells[1]);
    EXPECT_EQ(picture.StretchDraw(canvas.dc(), RECT{0, 0, 8, 8}, 4, 0), 0);
    EXPECT_EQ(picture.StretchDraw(canvas.dc(), RECT{0, 0, 0, 8}, 0, 0), 0);
    // A cell stretched over the rectangle, and a source reaching past the bitmap clipped to it.
    EXPECT_EQ(picture.StretchCell(canvas.dc(), RECT{0, 0, 8, 8}, 2, 0, 1, 0), 1);
    EXPECT_EQ(canvas.at(7, 7), kCells[0]);
    // The source spans x 2 to 6 but the bitmap ends at 4, so half of it is left. The target
    // shrinks in proportion, to 8 * 2 / 4 = 4 columns, and column 4 keeps the colour of the
    // preceding StretchCell.
    EXPECT_EQ(picture.StretchPart(canvas.dc(), RECT{0, 0, 8, 8}, RECT{2, 0, 6, 2}), 1);
    EXPECT_EQ(canvas.at(0, 0), kCells[1]);
    EXPECT_EQ(canvas.at(3, 7), kCells[1]);
    EXPECT_EQ(canvas.at(4, 0), kCells[0]);
}

TEST(SkinPicture, LoadFileKeepsTheOldBitmapOnFailure)
{
    vudo::test::TempFolder folder;
    folder.write("bad.bmp", "BM not a picture");
    CSkinPicture picture;
    HBITMAP before = Sheet(4, 2, 2, 1, kCells, kSpare);
    picture.SetBitmap(before);
    EXPECT_EQ(picture.LoadFile(folder.wide("missing.bmp")), 0);
    EXPECT_EQ(picture.LoadFile(folder.wide("bad.bmp")), 0);
    EXPECT_EQ(picture.GetBitmap(), before);
    ASSERT_EQ(picture.Save(folder.wide("good.bmp"), 0), 1);
    // The refused format must leave no content behind; a missing file also reads as an empty
    // string.
    EXPECT_EQ(picture.Save(folder.wide("other.bmp"), 2), 0);
    EXPECT_EQ(folder.read("other.bmp"), "");
    CSkinPicture loaded;
    ASSERT_EQ(loaded.LoadFile(folder.wide("good.bmp")), 1);
    // The loaded bitmap is owned by the picture, so Detach hands it to the test, which deletes it.
    HBITMAP taken = loaded.Detach();
    EXPECT_EQ(PixelOf(taken, 3, 1), kCells[1]);
    DeleteObject(taken);
    EXPECT_EQ(loaded.LoadBitmapResource(101), 0);
}

TEST(SkinPicture, TurnsThroughADib)
{
    // Left column red over green, right column blue over white, as displayed.
    const std::vector<COLORREF> colours = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 255, 255)};
    struct Case {
        int (CSkinPicture::*turn)();
        SIZE size;
        std::vector<COLORREF> top_row;
    };
    // The top row identifies each turn. Rotate90 is clockwise: the left column, read from the
    // bottom, becomes the top row, green then red. Rotate270 puts the right column there, blue
    // then white. Both swap the 4 by 2 size to 2 by 4.
    const Case cases[] = {
        {&CSkinPicture::Mirror, {4, 2}, {RGB(0, 0, 255), RGB(255, 0, 0)}},
        {&CSkinPicture::Flip, {4, 2}, {RGB(0, 255, 0), RGB(255, 255, 255)}},
        {&CSkinPicture::Rotate90, {2, 4}, {RGB(0, 255, 0), RGB(255, 0, 0)}},
        {&CSkinPicture::Rotate180, {4, 2}, {RGB(255, 255, 255), RGB(0, 255, 0)}},
        {&CSkinPicture::Rotate270, {2, 4}, {RGB(0, 0, 255), RGB(255, 255, 255)}},
    };
    for (const Case& c : cases) {
        CSkinPicture picture;
        picture.SetBitmap(Sheet(4, 2, 2, 2, colours, kSpare));
        ASSERT_EQ((picture.*c.turn)(), 1);
        SIZE size{};
        picture.GetSize(&size);
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        EXPECT_EQ(PixelOf(picture.GetBitmap(), 0, 0), c.top_row[0]);
        EXPECT_EQ(PixelOf(picture.GetBitmap(), size.cx - 1, 0), c.top_row[1]);
    }
    EXPECT_EQ(CSkinPicture().Mirror(), 0);
}

} // namespace
