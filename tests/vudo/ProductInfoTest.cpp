#include "CRivozorMan.h"
#include "ImageGridCut.h"

#include "assert_error.h"

#include <gtest/gtest.h>

TEST(ProductInfo, NameAndVersionOfTheProgram)
{
    IRivozorMan& man = CRivozorMan::Instance();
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
    EXPECT_THROW(vudo::GridImageRects(300, 300, 32, 32, 10, 10), assert_error);
}

TEST(ProductInfo, StripImagesFromTheLeft)
{
    const std::vector<RECT> large = vudo::StripImageRects(89, 32, 22, 32);
    ASSERT_EQ(large.size(), 4u);
    EXPECT_EQ(large.back().right, 88);  // the last column is unused
    EXPECT_EQ(vudo::StripImageRects(45, 16, 11, 16).size(), 4u);
}
