#include "CSkinPicture.h"
#include "PictureFixtures.h"
#include "control_manager.h"
#include "picture_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// The skin the build ships: the layout file of the sources and the generated pictures.
const std::wstring kShippedLayout = std::filesystem::path(RIVOZOR_SHIPPED_LAYOUT).wstring();
const std::wstring kPictures = std::filesystem::path(RIVOZOR_SHIPPED_SKIN).wstring();

TEST(ShippedSkin, EveryGeneratedPictureDecodes)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RIVOZOR_SHIPPED_SKIN)) {
        CSkinPicture picture;
        EXPECT_EQ(picture.LoadFile(entry.path().wstring()), 1) << entry.path().filename();
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(ShippedSkin, TheLanguagePickerFindsItsPictures)
{
    vudo::control_manager controls;
    ASSERT_TRUE(controls.load(kShippedLayout));
    vudo::picture_manager pictures;
    pictures.set_folder(kPictures);
    for (std::uint32_t control = 1006; control <= 1011; ++control) {
        const std::wstring name = controls.get_picture_name(1000, control);
        EXPECT_FALSE(name.empty()) << control;
        EXPECT_NE(pictures.get_picture(name), nullptr) << control;
    }
}

TEST(ShippedSkin, StateCellsLookDifferent)
{
    struct Sheet {
        const char* name;
        int cols, rows;
    };
    for (const Sheet& sheet : {Sheet{"button.bmp", 4, 1}, Sheet{"check.bmp", 4, 2}, Sheet{"radio.bmp", 4, 2},
                               Sheet{"combo_arrow.bmp", 4, 1}, Sheet{"close.bmp", 3, 1}}) {
        CSkinPicture picture;
        ASSERT_EQ(picture.LoadFile(kPictures + L"/" + std::filesystem::path(sheet.name).wstring()), 1) << sheet.name;
        SIZE size{};
        picture.GetSize(&size);
        EXPECT_EQ(size.cx % sheet.cols, 0) << sheet.name;
        EXPECT_EQ(size.cy % sheet.rows, 0) << sheet.name;
        // Every cell of the sheet differs from every other somewhere.
        std::set<std::vector<COLORREF>> cells;
        const int cw = size.cx / sheet.cols, ch = size.cy / sheet.rows;
        for (int row = 0; row < sheet.rows; ++row)
            for (int col = 0; col < sheet.cols; ++col) {
                std::vector<COLORREF> pixels;
                for (int y = 0; y < ch; ++y)
                    for (int x = 0; x < cw; ++x) {
                        COLORREF colour = 0;
                        picture.GetCellPixel(x, y, &colour, sheet.cols, col, sheet.rows, row);
                        pixels.push_back(colour);
                    }
                cells.insert(pixels);
            }
        EXPECT_EQ(cells.size(), static_cast<size_t>(sheet.cols * sheet.rows)) << sheet.name;
    }
}

} // namespace
