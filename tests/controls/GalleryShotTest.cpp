#include "CGalleryPopup.h"
#include "ControlHosts.h"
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
        EXPECT_EQ(shot.Width(), 420);
        EXPECT_EQ(shot.Height(), 330);
        EXPECT_TRUE(shot.SavePng(RIVOZOR_GALLERY_SHOT));
        // The title band of the popup frame is dark, its panel light.
        EXPECT_LT(GetRValue(shot.At(350, 15)), 100);
        EXPECT_GT(GetRValue(shot.At(300, 250)), 200);
        gallery.DestroyWindow();
    }
    RemoveControlHosts();
    vudo::get_control_manager().load(L"");
    vudo::get_picture_manager().set_folder(L"");
}
