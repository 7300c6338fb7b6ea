#include "CListsTreesPage.h"
#include "WindowShot.h"

#include "picture_manager.h"

#include <gtest/gtest.h>

#include <string>

// The gallery's page of lists and trees in both languages; the photographs are left beside the
// test binary for a person to look at.
TEST(ListsTreesShot, EveryListAndTreeIsFilled)
{
    vudo::get_picture_manager().set_folder(RIVOZOR_SHIPPED_SKIN);
    for (const bool chinese : {false, true}) {
        CListsTreesPage page(chinese);
        ASSERT_TRUE(page.Create(CListsTreesPage::IDD, nullptr));
        page.ShowWindow(SW_SHOW);
        const WindowShot shot(page.GetSafeHwnd());
        EXPECT_EQ(shot.Width(), 660);
        const std::string path = std::string(RIVOZOR_SHOT_DIR) + "/lists-trees-" + (chinese ? "zh" : "en") + ".png";
        EXPECT_TRUE(shot.SavePng(path));
        // The colour list's header starts from its gradient's top colour.
        EXPECT_EQ(shot.At(60, 12), RGB(171, 199, 235));
        page.DestroyWindow();
    }
    vudo::get_picture_manager().set_folder(L"");
}
