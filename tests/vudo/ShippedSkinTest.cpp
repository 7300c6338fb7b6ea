#include "BMPProcess.h"
#include "CSkinPicture.h"
#include "PictureFixtures.h"
#include "control_manager.h"
#include "picture_manager.h"

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>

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
    // The languages with texts (2052, 4, 9) have pictures; Spanish, Japanese and Korean, whose
    // texts do not ship, have none, so that the picker does not offer them.
    for (std::uint32_t control = 1006; control <= 1008; ++control) {
        const std::wstring name = controls.get_picture_name(1000, control);
        EXPECT_FALSE(name.empty()) << control;
        EXPECT_NE(pictures.get_picture(name), nullptr) << control;
    }
    for (std::uint32_t control = 1009; control <= 1011; ++control)
        EXPECT_TRUE(controls.get_picture_name(1000, control).empty()) << control;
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

// A button entry of the layout: its picture and the size of one cell.
using ButtonSheet = std::tuple<std::string, int, int>;

std::set<ButtonSheet> ButtonSheetsOfTheLayout()
{
    QFile file(QString::fromUtf8(RIVOZOR_SHIPPED_LAYOUT));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The layout has no root element of its own.
    QByteArray data = file.readAll();
    const qsizetype declaration = data.indexOf("?>");
    if (data.startsWith("<?xml") && declaration >= 0)
        data.remove(0, declaration + 2);
    QXmlStreamReader xml(QString::fromLatin1("<layout>" + data + "</layout>"));
    std::set<ButtonSheet> sheets;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"button")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString pic = a.value(QStringLiteral("pic")).toString();
        const int width = a.value(QStringLiteral("width")).toInt();
        const int height = a.value(QStringLiteral("height")).toInt();
        if (!pic.isEmpty() && width > 0 && height > 0)
            sheets.emplace(pic.toStdString(), width, height);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return sheets;
}

// Every button the layout skins, with the cells its entry gives (the picture's width over the
// entry's): in each row, any two states must look apart over a good part of the face, not only
// along its border, so that pointing at, pressing or disabling a button shows.
TEST(ShippedSkin, EveryButtonSheetShowsItsStatesApart)
{
    const std::set<ButtonSheet> sheets = ButtonSheetsOfTheLayout();
    ASSERT_GT(sheets.size(), 10u);
    for (const auto& [name, cw, ch] : sheets) {
        CSkinPicture picture;
        ASSERT_EQ(picture.LoadFile(kPictures + L"/" + std::filesystem::path(name).wstring()), 1) << name;
        int width = 0;
        int height = 0;
        const std::unique_ptr<BYTE[]> rgb = BitmapToRgb24(picture.GetBitmap(), &width, &height);
        ASSERT_NE(rgb, nullptr) << name;
        const int cols = width / cw;
        const int rows = height / ch;
        EXPECT_GE(cols, 3) << name;
        for (int row = 0; row < rows; ++row)
            for (int a = 0; a < cols; ++a)
                for (int b = a + 1; b < cols; ++b) {
                    int apart = 0;
                    for (int y = row * ch; y < (row + 1) * ch; ++y)
                        for (int x = 0; x < cw; ++x) {
                            const BYTE* p = rgb.get() + (static_cast<size_t>(y) * width + a * cw + x) * 3;
                            const BYTE* q = rgb.get() + (static_cast<size_t>(y) * width + b * cw + x) * 3;
                            const int most = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
                            apart += most >= 16 ? 1 : 0;
                        }
                    EXPECT_GE(apart * 100, cw * ch * 15) << name << " row " << row << ": states " << a << " and " << b;
                }
    }
}

} // namespace
