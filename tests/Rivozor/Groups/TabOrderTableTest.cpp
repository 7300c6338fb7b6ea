// Tab through every page of groups, cameras and accounts as a user does: the stops come in the
// order the page shows them and reach every control that takes input.
#include "CDlgGrpMgrModify.h"
#include "CDlgNVRAccountAttrSet.h"
#include "CDlgNVRAccountSet.h"
#include "CDlgNVRAddGroup.h"
#include "CDlgNVRApplyToCamera.h"
#include "CDlgNVRCameraCommonSet.h"
#include "CDlgNVRCameraModify.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "ClickTable.h"
#include "GroupsClickTable.h"
#include "PageHolder.h"
#include "PageRound.h"
#include "PickerLayout.h"
#include "TreeItems.h"
#include "UserInput.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kCamera = 1001;
constexpr uint32_t kSourcesCamera = 1000;
// The bit-rate sliders are drawn on statics.
const std::vector<int> kSliders{1170, 1176, 1240};

// The press tables' site: cameras of the address, ONVIF search and static ONVIF kinds, groups
// and common accounts.
class GroupsTabOrder : public grouptest::GroupsClickTable {
public:
    // The page of this type, with what the user chose on it before tabbing (prepare).
    template <class Page>
    void CheckRound(int type, const std::vector<int>& also, const std::function<void(Page&)>& prepare)
    {
        pagetest::CheckPageRound<Page>(hub, type, [this] { Drain(); }, prepare, also);
    }
};

TEST_F(GroupsTabOrder, EveryPageTabsInTheOrderItShowsAndReachesEveryControl)
{
    const auto select_camera = [](uint32_t id) {
        return [id](CDlgNVRCameraCommonSet& page) { page.Tree().SelectItem(grouptest::FindData(page.Tree(), id, true)); };
    };
    // A press on the item, as a user chooses what the page's child shows.
    const auto press_item = [](uint32_t data, bool camera) {
        return [data, camera](auto& page) {
            CTreeCtrl& tree = page.Tree();
            const HTREEITEM item = grouptest::FindData(tree, data, camera);
            ASSERT_NE(item, nullptr) << data;
            tree.EnsureVisible(item);
            ASSERT_EQ(uidrive::Click(tree.GetSafeHwnd(), pagetest::TreeItemPoint(tree, item)), tree.GetSafeHwnd());
        };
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
        {"camera quality",
         [&](GroupsTabOrder& t) { t.CheckRound<CDlgNVRCameraCommonSet>(4, kSliders, select_camera(kCamera)); }},
        // Its sources in place of the media-server settings: one choice, one stop.
        {"camera quality of a camera in stream mode 2",
         [&](GroupsTabOrder& t) { t.CheckRound<CDlgNVRCameraCommonSet>(4, kSliders, select_camera(kSourcesCamera)); }},
        {"add account", [](GroupsTabOrder& t) { t.CheckRound<CDlgNVRAccountSet>(9, {}, nullptr); }},
        {"change account", [&](GroupsTabOrder& t) { t.CheckRound<CDlgNVRAccountSet>(11, {}, select_account); }},
        {"group editor",
         [&](GroupsTabOrder& t) { t.CheckRound<CDlgGrpMgrModify>(3, {}, press_item(2, false)); }},
        {"address camera",
         [&](GroupsTabOrder& t) { t.CheckRound<CDlgGrpMgrModify>(3, {}, press_item(1001, true)); }},
        {"ONVIF search camera",
         [&](GroupsTabOrder& t) { t.CheckRound<CDlgGrpMgrModify>(3, {}, press_item(1000, true)); }},
        {"static ONVIF camera",
         [&](GroupsTabOrder& t) { t.CheckRound<CDlgGrpMgrModify>(3, {}, press_item(1003, true)); }},
        // An NVR of feature level 2: one forwarding row, the group row beside the ONVIF check box.
        {"static ONVIF camera, level 2",
         [&](GroupsTabOrder& t) {
             uint8_t& level = CNVRCameraList::Instance().CameraListLayout;
             const uint8_t kept = level;
             t.CheckRound<CDlgGrpMgrModify>(3, {}, [&](CDlgGrpMgrModify& page) {
                 level = 2;
                 press_item(1003, true)(page);
             });
             level = kept;
         }},
        {"camera rights",
         [&](GroupsTabOrder& t) { t.CheckRound<CDlgNVRAccountSet>(10, {}, press_item(20, false)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        row.check(*this);
    }
}

// A camera's name and serial number, an account's name and passwords: Tab after a capital typed
// there goes on to the next stop, as after any other letter, and Shift+Tab comes back.
TEST_F(GroupsTabOrder, TabAfterACapitalGoesOnFromEveryField)
{
    struct Field {
        int field;
        int next;
    };
    const Field cameraFields[] = {{1162, 1293}, {1293, 1127}};
    const Field accountFields[] = {{1162, 1129}, {1129, 1197}, {1197, 1026}};
    const auto check = [](CWnd& child, const auto& fields) {
        for (const Field& f : fields)
            pagetest::ExpectTabGoesOnAfterACapital(child.GetDlgItem(f.field)->GetSafeHwnd(),
                                                   child.GetDlgItem(f.next)->GetSafeHwnd());
    };
    {
        SCOPED_TRACE("the group editor's camera");
        pagetest::PageHolder<CDlgGrpMgrModify> page;
        page.Make(hub, 3);
        Drain();
        CTreeCtrl& tree = page->Tree();
        const HTREEITEM camera = grouptest::FindData(tree, kCamera, true);
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(uidrive::Click(tree.GetSafeHwnd(), pagetest::TreeItemPoint(tree, camera)), tree.GetSafeHwnd());
        Drain();
        check(page->CameraChild(), cameraFields);
        page.Drop();
    }
    {
        SCOPED_TRACE("a new account");
        pagetest::PageHolder<CDlgNVRAccountSet> page;
        page.Make(hub, 9);
        Drain();
        check(page->Attributes(), accountFields);
        page.Drop();
    }
}

// The two pickers open with the focus on their tree, and Tab goes round from the caption's close
// button down the tree to OK and Cancel.
TEST_F(GroupsTabOrder, EveryPickerOpensOnItsTreeAndTabsInTheOrderItShows)
{
    struct Row {
        const char* picker;
        std::function<std::unique_ptr<CDialogPopup>()> make;
        UINT idd;
        int tree;
    };
    const Row rows[] = {
        {"group", [] { return std::make_unique<CDlgNVRMoveToGroup>(CDlgNVRMoveToGroup::kGroupMode, 0, nullptr); },
         CDlgNVRMoveToGroup::IDD, picker::kGroupTree},
        {"camera", [] { return std::make_unique<CDlgNVRApplyToCamera>(nullptr); }, CDlgNVRApplyToCamera::IDD,
         picker::kCameraTree},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picker);
        const std::unique_ptr<CDialogPopup> popup = row.make();
        ASSERT_TRUE(popup->Create(row.idd, nullptr));
        popup->ShowWindow(SW_SHOW);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), row.tree);
        pagetest::ExpectClickedRoundFollowsLayout(popup->GetSafeHwnd(), picker::kClose);
        popup->DestroyWindow();
    }
}

}  // namespace
