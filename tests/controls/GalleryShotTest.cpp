#include "CGalleryPopup.h"
#include "ControlHosts.h"
#include "PopupFixture.h"
#include "WindowShot.h"

#include "control_manager.h"
#include "picture_manager.h"

#include <gtest/gtest.h>

// The gallery popup skinned from the shipped pictures; its photograph is left beside the test
// binary for a person to look at.
TEST(GalleryShot, EveryControlIsSkinned)
{
    vudo::get_picture_manager().set_folder(RIVOZOR_SHIPPED_SKIN);
    ASSERT_TRUE(vudo::get_control_manager().load(RIVOZOR_GALLERY_LAYOUT));
    InstallControlHosts();
    {
        CGalleryPopup gallery;
        ASSERT_TRUE(gallery.Create(CGalleryPopup::IDD, nullptr));
        gallery.ShowWindow(SW_SHOW);
        const WindowShot shot(gallery.GetSafeHwnd());
        EXPECT_EQ(shot.Width(), 640);
        EXPECT_EQ(shot.Height(), 520);
        EXPECT_TRUE(shot.SavePng(RIVOZOR_GALLERY_SHOT));
        // The title band of the popup frame is dark, its panel light.
        EXPECT_LT(GetRValue(shot.At(350, 15)), 100);
        // The cell grid's first column line, a working hour, the picture button's face.
        EXPECT_EQ(shot.At(20 + 44, 400), 0x7D7D7Du);
        EXPECT_EQ(shot.At(20 + 44 + 10 * 23 + 4 + 5, 330 + 20 + 5), 0x3CB371u);  // column 10, row 0
        EXPECT_NE(shot.At(430 + 37, 45 + 13), shot.At(560, 250));
        EXPECT_GT(GetRValue(shot.At(560, 250)), 200);
        gallery.DestroyWindow();
    }
    RemoveControlHosts();
    vudo::get_control_manager().load(L"");
    vudo::get_picture_manager().set_folder(L"");
}

// The gallery in both languages, for a person to look at the CJK texts of the skinned controls.
TEST(GalleryShot, BothLanguages)
{
    for (const int language : {popup_test::kEnglish, popup_test::kChinese}) {
        popup_test::ProgramFolder program(language);
        ASSERT_TRUE(vudo::get_control_manager().load(RIVOZOR_GALLERY_LAYOUT));
        CGalleryPopup gallery;
        ASSERT_TRUE(gallery.Create(CGalleryPopup::IDD, nullptr));
        gallery.ShowWindow(SW_SHOW);
        const WindowShot shot(gallery.GetSafeHwnd());
        const std::string name = std::string("gallery-open-") + (language == popup_test::kChinese ? "zh" : "en") + ".png";
        EXPECT_TRUE(shot.SavePng(std::string(RIVOZOR_SHOT_DIR) + "/" + name));
        gallery.DestroyWindow();
    }
}
