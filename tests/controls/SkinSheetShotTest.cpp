/*
 * Shows the sheet page on the shipped skin folder, photographs it and checks the photograph
 * against the files. The page must hold as many tiles as the folder has pictures, each tile inside
 * the window and clear of the others. For bitmaps drawn at double size, sampled pixels are then
 * compared with the picture loaded afresh from its file.
 */
#include "CSkinPicture.h"
#include "CSkinSheetPage.h"
#include "WindowShot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The gallery's sheet of every picture the build draws into the skin; its photograph,
// skin-sheet.png, is left beside the test binary for a person to look at.
TEST(SkinSheetShot, EveryPictureShowsWholeInAPlaceOfItsOwn)
{
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RIVOZOR_SHIPPED_SKIN))
        files += entry.path().extension() == ".bmp" || entry.path().extension() == ".gif" ? 1 : 0;
    CSkinSheetPage sheet(RIVOZOR_SHIPPED_SKIN);
    ASSERT_TRUE(sheet.Create(CSkinSheetPage::IDD, nullptr));
    sheet.ShowWindow(SW_SHOW);
    const WindowShot shot(sheet.GetSafeHwnd());
    EXPECT_TRUE(shot.SavePng(std::string(RIVOZOR_SHOT_DIR) + "/skin-sheet.png"));
    const auto& tiles = sheet.Tiles();
    EXPECT_EQ(tiles.size(), files);
    for (size_t a = 0; a < tiles.size(); ++a) {
        // A tile's full area runs from the top of its caption to the bottom of its picture.
        const RECT outer{tiles[a].caption.left, tiles[a].caption.top, tiles[a].caption.right, tiles[a].place.bottom};
        const std::string name(tiles[a].name.begin(), tiles[a].name.end());
        EXPECT_TRUE(outer.left >= 0 && outer.top >= 0 && outer.right <= shot.Width() && outer.bottom <= shot.Height())
            << name;
        // Starting at a + 1 compares each pair once.
        for (size_t b = a + 1; b < tiles.size(); ++b) {
            const RECT& other = tiles[b].caption;
            // Right and bottom edges are exclusive, so tiles that merely touch count as apart.
            const bool apart = other.left >= outer.right || outer.left >= other.right || other.top >= outer.bottom ||
                               outer.top >= tiles[b].place.bottom;
            EXPECT_TRUE(apart) << name << " overlaps the next";
        }
        // A doubled picture shows every pixel of every cell as two by two of the sheet.
        const int w = tiles[a].picture->Width();
        const int h = tiles[a].picture->Height();
        // Pictures at another scale, and GIFs, have had their place checked above and skip only
        // the pixel comparison.
        if (tiles[a].place.right - tiles[a].place.left != 2 * w || !name.ends_with(".bmp"))
            continue;
        CSkinPicture source;
        ASSERT_EQ(source.LoadFile(std::wstring(RIVOZOR_SHIPPED_SKIN) + L"/" + tiles[a].name), 1) << name;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                COLORREF expected = 0;
                source.GetPixel(x, y, &expected);
                // Reads the lower right pixel of each block of two by two: source column 3 covers
                // sheet columns 6 and 7, and 7 is read.
                ASSERT_EQ(shot.At(tiles[a].place.left + 2 * x + 1, tiles[a].place.top + 2 * y + 1), expected)
                    << name << " at " << x << ", " << y;
            }
    }
    sheet.DestroyWindow();
}
