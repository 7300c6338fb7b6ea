/*
 * Checks how a font manager makes GDI fonts by id, keeps them, and gives them up when
 * kReleaseAllFonts is passed as the id. Each test of the fixture gets its own manager with a known
 * face name, and Described turns a font back into a LOGFONTW whose fields can be compared. The
 * last test goes through GetSkinFont instead, whose fonts come from the process-wide manager.
 */
#include "SkinFont.h"
#include "font_manager.h"

#include "gdi/CFont.h"

#include <gtest/gtest.h>

namespace {

LOGFONTW Described(CFont* font)
{
    // Zeroed first, so that a null font gives an empty face name and the caller's checks fail by
    // value instead of through a null pointer.
    LOGFONTW description{};
    EXPECT_NE(font, nullptr);
    if (font != nullptr) {
        EXPECT_EQ(font->GetLogFont(&description), static_cast<int>(sizeof description));
    }
    return description;
}

class FontManager : public testing::Test {
protected:
    void SetUp() override
    {
        manager.set_face_name(L"DejaVu Sans");
    }
    void TearDown() override { manager.get_font(vudo::kReleaseAllFonts); }

    vudo::font_manager manager;
};

TEST_F(FontManager, FontsAreMadeAsTheTableAsks)
{
    struct Case {
        int id;
        LONG height;  // tenths of a point at 96 pixels per inch, as a character height
        LONG weight;
    };
    const Case cases[] = {
        {0, -19, 700}, {1, -14, 700}, {4, -14, 0}, {5, -19, 700}, {6, -14, 0}, {12, -13, 0},
        {13, -24, 700}, {14, -16, 700}, {15, -15, 700}, {19, -14, 400}, {20, -13, 0},
    };
    for (const Case& c : cases) {
        const LOGFONTW description = Described(manager.get_font(c.id));
        EXPECT_EQ(description.lfHeight, c.height) << c.id;
        EXPECT_EQ(description.lfWeight, c.weight) << c.id;
        EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET) << c.id;
        EXPECT_STREQ(description.lfFaceName, L"DejaVu Sans") << c.id;
    }
}

TEST_F(FontManager, IdsWithoutDefinitionShareTheNormalTextFont)
{
    CFont* normal = manager.get_font(4);
    EXPECT_EQ(manager.get_font(9), normal);
    EXPECT_EQ(manager.get_font(18), normal);
    EXPECT_EQ(manager.get_font(21), normal);
    EXPECT_EQ(manager.get_font(-1), normal);
    EXPECT_NE(manager.get_font(0), normal);
    EXPECT_EQ(manager.get_font(4), normal);
    // The shared font is released once and the rest of the release completes.
    EXPECT_EQ(manager.get_font(vudo::kReleaseAllFonts), nullptr);
}

TEST_F(FontManager, NewFaceReachesFontsOnlyAfterARelease)
{
    EXPECT_STREQ(Described(manager.get_font(2)).lfFaceName, L"DejaVu Sans");
    manager.set_face_name(L"Noto Sans CJK SC");
    // The font of id 2 was made before the change and is kept, so it still has the old face.
    EXPECT_STREQ(Described(manager.get_font(2)).lfFaceName, L"DejaVu Sans");
    EXPECT_EQ(manager.get_font(vudo::kReleaseAllFonts), nullptr);
    EXPECT_STREQ(Described(manager.get_font(2)).lfFaceName, L"Noto Sans CJK SC");
}

TEST_F(FontManager, FaceNamesAreDefaultedAndCut)
{
    manager.set_face_name(nullptr);
    EXPECT_STREQ(Described(manager.get_font(3)).lfFaceName, L"Times New Roman");
    // Id 3 was just made with the default face; without this release the long name would not reach
    // it.
    manager.get_font(vudo::kReleaseAllFonts);
    const std::wstring long_face(40, L'F');
    manager.set_face_name(long_face.c_str());
    // lfFaceName holds 32 characters with its terminating null, so 31 of the 40 remain.
    EXPECT_EQ(std::wstring(Described(manager.get_font(3)).lfFaceName), long_face.substr(0, 31));
}

TEST_F(FontManager, SkinFontsComeFromTheProcessManager)
{
    vudo::get_font_manager().set_face_name(L"DejaVu Serif");
    CFont* title = GetSkinFont(0);
    EXPECT_EQ(GetSkinFont(0), title);
    EXPECT_EQ(GetSkinFont(18), GetSkinFont(4));
    EXPECT_STREQ(Described(title).lfFaceName, L"DejaVu Serif");
    // TearDown releases the fixture's own manager, so the process-wide one is released here.
    GetSkinFont(vudo::kReleaseAllFonts);
}

} // namespace
