// Tab through every page of groups, cameras and accounts as a user does: the stops come in the
// order the page shows them and reach every control that takes input.
#include "CDlgGrpMgrModify.h"
#include "CDlgNVRAccountSet.h"
#include "CDlgNVRAddGroup.h"
#include "CDlgNVRCameraCommonSet.h"
#include "CameraConfigs.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/Base64.h"
#include "TabOrder.h"
#include "TreeItems.h"
#include "UserInput.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCamera = 1001;
// The bit-rate sliders are drawn on statics.
const std::vector<int> kSliders{1170, 1176, 1240};

class GroupsTabOrder : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        grouptest::ConfigureCamera(state, kCamera, 0x00, 0x000F, 0, 0);
        nvrsim::SimAccount user;
        user.type = 1;
        user.name = "user";
        user.password = Base64EncodeString("pw_user");
        user.level = 1;
        state.settings.accounts[20] = user;
        state.settings.nextAccountId = 21;
        PageFixture::SetUp();
    }

public:
    // The page of this type, with what the user chose on it before tabbing (prepare).
    template <class Page>
    void CheckRound(int type, const std::vector<int>& also, const std::function<void(Page&)>& prepare)
    {
        pagetest::PageHolder<Page> page;
        page.Make(hub, type);
        Drain();
        if (prepare) {
            prepare(*page);
            Drain();
        }
        // A click on the page's own place, then Tab: its first stop.
        ASSERT_EQ(uidrive::Click(page->GetSafeHwnd(), POINT{2, 2}), page->GetSafeHwnd());
        uidrive::PressKey(uidrive::Key::tab);
        const std::vector<HWND> round = pagetest::TabRound();
        ASSERT_FALSE(round.empty());
        EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
        EXPECT_EQ(pagetest::MissedControls(page->GetSafeHwnd(), round, also), std::vector<int>{});
        page.Drop();
    }
};

TEST_F(GroupsTabOrder, EveryPageTabsInTheOrderItShowsAndReachesEveryControl)
{
    const auto select_camera = [](CDlgNVRCameraCommonSet& page) {
        page.Tree().SelectItem(grouptest::FindData(page.Tree(), kCamera, true));
    };
    const auto select_account = [](CDlgNVRAccountSet& page) {
        for (const auto& entry : grouptest::ReadTree(page.Tree()))
            if (entry.data != 0) {
                page.Tree().SelectItem(entry.item);
                return;
            }
        ADD_FAILURE() << "no account";
    };
    struct Row {
        const char* page;
        std::function<void(GroupsTabOrder&)> check;
    };
    const Row rows[] = {
        {"add group", [](GroupsTabOrder& t) { t.CheckRound<CDlgNVRAddGroup>(1, {}, nullptr); }},
        {"change groups", [](GroupsTabOrder& t) { t.CheckRound<CDlgGrpMgrModify>(3, {}, nullptr); }},
        {"camera quality", [&](GroupsTabOrder& t) { t.CheckRound<CDlgNVRCameraCommonSet>(4, kSliders, select_camera); }},
        {"add account", [](GroupsTabOrder& t) { t.CheckRound<CDlgNVRAccountSet>(9, {}, nullptr); }},
        {"change account", [&](GroupsTabOrder& t) { t.CheckRound<CDlgNVRAccountSet>(11, {}, select_account); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        row.check(*this);
    }
}

}  // namespace
