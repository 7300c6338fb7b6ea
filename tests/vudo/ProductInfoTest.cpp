/*
 * Checks the program's name and version, the arithmetic that cuts image sheets into rectangles,
 * and the image lists that the manager attaches to tree and list controls. The rectangle tests
 * work on plain numbers. The image list tests load the shipped skin, attach lists to live
 * controls, draw single images on a green canvas and compare the pixels with the source bitmaps or
 * with each other.
 */
#include "CRivozorMan.h"
#include "CSkinPicture.h"
#include "CodePages.h"
#include "ImageGridCut.h"
#include "picture_manager.h"

#include "gdi/qt_gdi.h"
#include "ui/CListCtrl.h"
#include "ui/CTreeCtrl.h"
#include "ui/image_list.h"

#include <QColor>

#include "assert_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(ProductInfo, NameAndVersionOfTheProgram)
{
    IRivozorMan& man = CRivozorMan::Instance();
    // Both calls must give the same object, so the spare value set below outlives this test.
    EXPECT_EQ(&man, &CRivozorMan::Instance());
    EXPECT_EQ(man.GetProductName(), L"Rivozor");
    EXPECT_FALSE(man.GetFileVersion().empty());
    man.SetSpareValue(-4);
    EXPECT_EQ(man.GetSpareValue(), -4);
}

TEST(ProductInfo, GridImagesComeFromTheCellCentres)
{
    struct Case {
        int w, h, cx, cy;
        RECT first, last;
    };
    // The cell is the sheet size divided by 10, rounded down, and the image sits in its middle.
    // For 481 and 32 the cell is 48 and the margin (48 - 32) / 2 = 8; the last cell starts at 9 *
    // 48 = 432, so its image spans 440 to 472.
    const Case cases[] = {
        {481, 481, 32, 32, {8, 8, 40, 40}, {440, 440, 472, 472}},
        // 241 high: cells of 24, the last pixel row unused.
        {240, 241, 16, 16, {4, 4, 20, 20}, {220, 220, 236, 236}},
    };
    for (const Case& c : cases) {
        const std::vector<RECT> images = vudo::GridImageRects(c.w, c.h, c.cx, c.cy, 10, 10);
        ASSERT_EQ(images.size(), 100u);
        EXPECT_EQ(images.front().left, c.first.left);
        EXPECT_EQ(images.front().bottom, c.first.bottom);
        EXPECT_EQ(images.back().left, c.last.left);
        EXPECT_EQ(images.back().bottom, c.last.bottom);
    }
    // Cells of 300 / 10 = 30 cannot hold images of 32, which raises an assertion instead of
    // returning rectangles that overlap.
    EXPECT_THROW(vudo::GridImageRects(300, 300, 32, 32, 10, 10), assert_error);
}

TEST(ProductInfo, StripImagesFromTheLeft)
{
    const std::vector<RECT> large = vudo::StripImageRects(89, 32, 22, 32);
    // A strip holds as many whole images as fit: 89 / 22 = 4 with one column left over, and
    // likewise 45 / 11 = 4 below.
    ASSERT_EQ(large.size(), 4u);
    EXPECT_EQ(large.back().right, 88);  // the last column is unused
    EXPECT_EQ(vudo::StripImageRects(45, 16, 11, 16).size(), 4u);
}

namespace {

// Brings a Qt pixel into COLORREF form, so that it compares directly with RGB values and with
// pixels read from a skin picture.
COLORREF Pixel(const QImage& image, int x, int y)
{
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// An image of a list drawn alone on a green canvas (green shows where it is transparent).
QImage Drawn(HIMAGELIST list, int index, UINT style = ILD_TRANSPARENT)
{
    // The canvas takes the list's own icon size, so image and canvas coordinates agree. The DC
    // paints straight into the canvas and is deleted before the canvas is returned.
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    QImage canvas(cx, cy, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(0, 255, 0));
    HDC dc = platform::CreateImageDC(&canvas);
    ImageList_Draw(list, index, dc, 0, 0, style);
    DeleteDC(dc);
    return canvas;
}

class SharedImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The picture manager is shared by the whole process, so the folder is set before any list
        // is attached and stays set after the test.
        vudo::get_picture_manager().set_folder(ToWString(std::string(RIVOZOR_SHIPPED_SKIN)));
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host_, 1));
        ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 100, 100), &host_, 2));
    }

    // Members are destroyed in reverse order, so the two controls go before the host window that
    // is their parent.
    CWnd host_;
    CTreeCtrl tree_;
    CListCtrl list_;
};

}  // namespace

TEST_F(SharedImagesTest, AttachingTellsWhetherTheControlHadAListOfThatKind)
{
    IRivozorMan& man = CRivozorMan::Instance();
    // The result tells whether the slot was already filled: false on the first call, true on the
    // second. Normal and state images are separate slots of the tree, so the state call starts at
    // false again.
    EXPECT_FALSE(man.AttachTreeSmallImages(&tree_));
    EXPECT_TRUE(man.AttachTreeSmallImages(&tree_));
    EXPECT_FALSE(man.AttachTreeSmallStateImages(&tree_));
    EXPECT_FALSE(man.AttachListLargeImages(&list_));
    EXPECT_FALSE(man.AttachListSmallImages(&list_));
    EXPECT_FALSE(man.AttachListLargeStateImages(&list_));
    // A list control has one slot for state images, so the small ones find the large ones already
    // there. Its normal images have a slot for each size, which is why both calls above return
    // false.
    EXPECT_TRUE(man.AttachListSmallStateImages(&list_));
    EXPECT_NE(tree_.GetImageList(TVSIL_NORMAL), tree_.GetImageList(TVSIL_STATE));
    EXPECT_FALSE(man.AttachTreeLargeImages(nullptr));
}

TEST_F(SharedImagesTest, ListsAreCutFromTheCellCentresOfTheSkinBitmaps)
{
    IRivozorMan& man = CRivozorMan::Instance();
    man.AttachListLargeImages(&list_);
    man.AttachListSmallImages(&list_);
    man.AttachTreeLargeStateImages(&tree_);
    man.AttachListSmallStateImages(&list_);
    man.AttachTreeSmallImages(&tree_);
    struct Case {
        HIMAGELIST list;
        int count;
        int size_x;
        int size_y;
        const wchar_t* bitmap;
        int cell;
        int margin;
    };
    // The last two numbers are the distance between cells in the bitmap and the offset of the
    // image within its cell. The grids of 100 have margins; the strips of 4 are cut edge to edge.
    const Case cases[] = {
        {list_.GetImageList(LVSIL_NORMAL), 100, 32, 32, L"res165.bmp", 48, 8},
        {list_.GetImageList(LVSIL_SMALL), 100, 16, 16, L"res166.bmp", 24, 4},
        {tree_.GetImageList(TVSIL_STATE), 4, 22, 32, L"res164.bmp", 22, 0},
        {list_.GetImageList(LVSIL_STATE), 4, 11, 16, L"res163.bmp", 11, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageList_GetImageCount(c.list), c.count);
        int cx = 0;
        int cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(c.list, &cx, &cy));
        EXPECT_EQ(cx, c.size_x);
        EXPECT_EQ(cy, c.size_y);
        // Image 21 (or 1 of a strip) matches its cell of the bitmap, white made transparent.
        const int index = c.count == 100 ? 21 : 1;
        // Image 21 lies in column 1 of row 2: with cells of 48 and a margin of 8 it starts at 1 *
        // 48 + 8 = 56 and 2 * 48 + 8 = 104. For image 1 of a strip the row is 0, so it starts one
        // cell in at the top.
        const int left = (index % 10) * c.cell + c.margin;
        const int top = (index / 10) * c.cell + (c.count == 100 ? c.margin : 0);
        CSkinPicture source;
        ASSERT_TRUE(source.LoadFile(ToWString(std::string(RIVOZOR_SHIPPED_SKIN)) + L"/" + c.bitmap));
        const QImage image = Drawn(c.list, index);
        int opaque = 0;
        for (int y = 0; y < cy; ++y) {
            for (int x = 0; x < cx; ++x) {
                COLORREF expected = 0;
                ASSERT_TRUE(source.GetPixel(left + x, top + y, &expected));
                // White in the bitmap is the transparent colour, so the green of the canvas must
                // show through there.
                if (expected == RGB(255, 255, 255)) {
                    EXPECT_EQ(Pixel(image, x, y), RGB(0, 255, 0));
                } else {
                    EXPECT_EQ(Pixel(image, x, y), expected);
                    ++opaque;
                }
            }
        }
        // An all-white cell would match an image that draws nothing, so at least one opaque pixel
        // is required.
        EXPECT_GT(opaque, 0);
    }
}

TEST_F(SharedImagesTest, Image80IsOverlayOne)
{
    CRivozorMan::Instance().AttachTreeSmallImages(&tree_);
    HIMAGELIST small = tree_.GetImageList(TVSIL_NORMAL);
    const QImage plain = Drawn(small, 3, ILD_TRANSPARENT);
    // INDEXTOOVERLAYMASK puts the overlay number into the draw style, and the list then draws the
    // image registered under that number on top of image 3.
    const QImage marked = Drawn(small, 3, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1));
    const QImage badge = Drawn(small, 80, ILD_TRANSPARENT);
    // The badge must be opaque at 14, 14, or the next comparison would prove nothing. At 4, 4 the
    // marked icon must still look like the plain one, so the overlay leaves that part free.
    EXPECT_NE(Pixel(badge, 14, 14), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(marked, 14, 14), Pixel(badge, 14, 14));
    EXPECT_EQ(Pixel(marked, 4, 4), Pixel(plain, 4, 4));
}

// The icons the pages set (the NVR tree's 1 to 6, the camera trees' 7 to 10 and 16 to 24) and
// the overlay 80, as the lists draw them: each must be told from every other by its outline
// (which pixels are opaque), not by its colours alone.
TEST_F(SharedImagesTest, EveryIconInUseHasAnOutlineOfItsOwn)
{
    IRivozorMan& man = CRivozorMan::Instance();
    man.AttachTreeSmallImages(&tree_);
    man.AttachListLargeImages(&list_);
    const int in_use[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 20, 21, 22, 23, 24, 80};
    for (HIMAGELIST list : {tree_.GetImageList(TVSIL_NORMAL), list_.GetImageList(LVSIL_NORMAL)}) {
        int cx = 0;
        int cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        std::vector<std::vector<bool>> outlines;
        for (const int index : in_use) {
            const QImage image = Drawn(list, index);
            // One flag per pixel, row by row, true where the icon covers the green. Outlines of
            // one list have equal length, so they can be compared index by index.
            std::vector<bool> outline;
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < cx; ++x)
                    outline.push_back(Pixel(image, x, y) != RGB(0, 255, 0));
            // An icon must cover at least an eighth of its box: 32 pixels at 16 by 16, 128 at 32
            // by 32. This keeps near-empty images from passing as distinct.
            EXPECT_GE(std::count(outline.begin(), outline.end(), true), cx * cy / 8) << cx << " px, image " << index;
            outlines.push_back(std::move(outline));
        }
        // Apart by more than a stray pixel: a sixty-fourth of the box (4 pixels at 16 by 16).
        for (size_t a = 0; a < outlines.size(); ++a)
            for (size_t b = a + 1; b < outlines.size(); ++b) {
                int apart = 0;
                for (size_t i = 0; i < outlines[a].size(); ++i)
                    apart += outlines[a][i] != outlines[b][i] ? 1 : 0;
                // The 20 icons give 190 pairs for each list. At 32 by 32 the least difference is
                // 1024 / 64 = 16 pixels.
                EXPECT_GE(apart, cx * cy / 64) << cx << " px: images " << in_use[a] << " and " << in_use[b];
            }
    }
}
