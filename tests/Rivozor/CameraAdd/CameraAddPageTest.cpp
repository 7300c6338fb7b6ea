// The camera-add page against nvrsim over TCP: its capacity texts, the target group, and the
// tree menu that moves and deletes cameras on the NVR.
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "SkinCtrlLookup.h"
#include "TreeItems.h"
#include "textkeys/LangKeys.h"

#include <memory>

namespace {

using grouptest::FindData;
using grouptest::MenuAnswer;
using grouptest::WhenPopupOpens;
using pagetest::Language;

// nvrsim's sample groups and cameras, two more cameras, and group 5 "yard" below the root.
class CameraAddPage : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        state.groups[5] = {5, 0, "yard"};
        state.AddSampleCameras(2);
        PageFixture::SetUp();
        UseLanguage(GetParam());
        page.Create();
        page.Show(hub, 2);
    }
    void TearDown() override {
        page.Drop();
        PageFixture::TearDown();
    }

    std::vector<uint32_t> CameraIds() const {
        std::vector<uint32_t> ids;
        for (const auto& [id, camera] : state.cameras) ids.push_back(id);
        return ids;
    }
    void SelectOnly(std::initializer_list<std::pair<uint32_t, bool>> items) {
        CTsMultiTree& tree = page->Tree();
        tree.SelectAllVisible(FALSE);
        bool first = true;
        for (const auto& [id, camera] : items) {
            const HTREEITEM item = id == 0 && !camera ? tree.GetRootItem() : FindData(tree, id, camera);
            ASSERT_NE(item, nullptr) << id;
            if (first) tree.SelectCaret(item);
            tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
            first = false;
        }
    }
    // Right-clicks the item; the menus offered so far.
    size_t RightClick(uint32_t id, bool camera) {
        grouptest::RightClick(page->Tree(), FindData(page->Tree(), id, camera));
        Drain();
        return menu.menus.size();
    }
    void PickGroup(uint32_t group) {
        WhenPopupOpens<CDlgNVRMoveToGroup>([group](CDlgNVRMoveToGroup& picker) {
            picker.Tree().SelectItem(group == 0 ? picker.Tree().GetRootItem() : FindData(picker.Tree(), group, false));
            picker.OnOK();
        });
    }
    std::wstring Capacity() { return page->CameraCapacity().GetText(); }

    pagetest::PageHolder<CDlgNVRCameraAdd> page;
    MenuAnswer menu;
};

TEST_P(CameraAddPage, EnteringResetsTheSubPagesAndShowsTheCapacity) {
    EXPECT_EQ(hub.CamAddPage, CDlgNVRCameraAdd::kSubPageSearch);
    const uint32_t inUse = static_cast<uint32_t>(state.cameras.size());
    EXPECT_EQ(Capacity(), FormatLangNum2(IDS_SYS_CAMABILITY, 32, 32 - inUse));
    EXPECT_TRUE(page->OnvifCapacity().IsWindowVisible());
    EXPECT_EQ(page->OnvifCapacity().GetText(), FormatLangNum2(IDS_SYS_ONVIFCOUNT, 16, 16 - state.OnvifInUse()));
    // More in use than the NVR takes: nothing left, not a wrapped number.
    hub.NVRAbility.CameraCapacity = inUse - 1;
    page->UpdateCapacityText();
    EXPECT_EQ(Capacity(), FormatLangNum2(IDS_SYS_CAMABILITY, inUse - 1, 0));
    Shoot(*page, CDlgNVRCameraAdd::IDD, "tree");
}

TEST_P(CameraAddPage, TheTargetGroupFollowsTheSelection) {
    const uint32_t camera = CameraIds().back();
    const uint32_t group = state.cameras[camera].group;
    struct Case {
        std::pair<uint32_t, bool> selected;
        uint32_t target;
    } cases[] = {{{0, false}, 0}, {{5, false}, 5}, {{camera, true}, group}};
    for (const Case& c : cases) {
        SelectOnly({c.selected});
        EXPECT_EQ(page->GetSelectedGroupId(), c.target) << c.selected.first;
    }
    page->Tree().SelectAllVisible(FALSE);
    EXPECT_EQ(page->GetSelectedGroupId(), 0u);
    page->SelectGroupInTree(5);
    EXPECT_EQ(page->GetSelectedGroupId(), 5u);
}

TEST_P(CameraAddPage, TheMenuComesOnlyOnASelectionOfCameras) {
    const std::vector<uint32_t> ids = CameraIds();
    // The tree's own press selects an item clicked outside the selection; a notice that comes
    // without it must still find the item unselected and offer nothing.
    SelectOnly({{ids[0], true}, {ids[1], true}});
    RECT rect{};
    page->Tree().GetItemRect(FindData(page->Tree(), ids[2], true), &rect, TRUE);
    POINT point{rect.left + 2, (rect.top + rect.bottom) / 2};
    ::ClientToScreen(page->Tree().GetSafeHwnd(), &point);
    ::SetCursorPos(point.x, point.y);
    NMHDR note{page->Tree().GetSafeHwnd(), 1253, static_cast<UINT>(NM_RCLICK)};
    page->SendMessage(WM_NOTIFY, 1253, reinterpret_cast<LPARAM>(&note));
    Drain();
    EXPECT_EQ(menu.menus.size(), 0u) << "clicked outside the selection";
    SelectOnly({{ids[0], true}, {5, false}});
    EXPECT_EQ(RightClick(ids[0], true), 0u) << "a group is selected too";
    SelectOnly({{ids[0], true}, {ids[1], true}});
    menu.choice = 0;
    ASSERT_EQ(RightClick(ids[1], true), 1u);
    EXPECT_EQ(grouptest::Commands(menu.menus[0]), (std::vector<UINT_PTR>{CDlgNVRCameraAdd::kMenuMove, CDlgNVRCameraAdd::kMenuDelete}));
}

TEST_P(CameraAddPage, MovesAndDeletesReachTheNvrAndTheTree) {
    const std::vector<uint32_t> ids = CameraIds();
    // Two moves before either reply: both land in the model.
    SelectOnly({{ids[0], true}});
    PickGroup(5);
    page->OnMoveCameras();
    SelectOnly({{ids[1], true}});
    PickGroup(5);
    page->OnMoveCameras();
    Drain();
    EXPECT_EQ(state.cameras[ids[0]].group, 5u);
    EXPECT_EQ(state.cameras[ids[1]].group, 5u);
    EXPECT_EQ(model.GetCameraById(ids[0]).GroupID, 5u);
    EXPECT_EQ(model.GetCameraById(ids[1]).GroupID, 5u);
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_APPLY_SUCCESS));

    // All there already: nothing is sent.
    nvr.lastPayloads.erase(21);
    SelectOnly({{ids[0], true}, {ids[1], true}});
    PickGroup(5);
    page->OnMoveCameras();
    Drain();
    EXPECT_EQ(nvr.lastPayloads.count(21), 0u);

    SelectOnly({{ids[0], true}, {ids[1], true}});
    menu.choice = 0;
    RightClick(ids[0], true);
    Shoot(*page, CDlgNVRCameraAdd::IDD, "menu");

    messages.answers = {IDOK};
    SelectOnly({{ids[0], true}, {ids[1], true}});
    page->OnDeleteCameras();
    Drain();
    EXPECT_EQ(state.cameras.count(ids[0]) + state.cameras.count(ids[1]), 0u);
    EXPECT_EQ(FindData(page->Tree(), ids[0], true), nullptr);
    EXPECT_EQ(hub.NVRAbility.CamerasInUse, state.cameras.size());
    EXPECT_EQ(Capacity(), FormatLangNum2(IDS_SYS_CAMABILITY, 32, 32 - static_cast<uint32_t>(state.cameras.size())));

    // A refused move changes nothing and says why.
    nvr.knobs[21].refuseWith = 5;
    SelectOnly({{ids[2], true}});
    PickGroup(5);
    page->OnMoveCameras();
    Drain();
    EXPECT_NE(state.cameras[ids[2]].group, 5u);
    EXPECT_NE(model.GetCameraById(ids[2]).GroupID, 5u);
    EXPECT_EQ(balloons.Last(), ApplyFailedText(5));
}

// The sub-page buttons' sheet marks the button of the sub-page shown with its second row: a
// row that looks like the first leaves the user guessing which list is on the page.
TEST_P(CameraAddPage, TheShownSubPagesButtonLooksMarked) {
    EXPECT_EQ(page->SubPageButton(CDlgNVRCameraAdd::kSubPageSearch).GetPictureRow(), 1u);
    EXPECT_EQ(page->SubPageButton(CDlgNVRCameraAdd::kSubPageIPPort).GetPictureRow(), 0u);
    HBITMAP sheet = GetSkinCtrlPicture(CDlgNVRCameraAdd::IDD, 1132);
    ASSERT_NE(sheet, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectW(sheet, sizeof info, &info), 0);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), sheet);
    const int cellWidth = info.bmWidth / 3;
    const int cellHeight = info.bmHeight / 2;
    // Each draw state (normal, hover, pressed) of the marked row differs from the plain one.
    for (int column = 0; column < 3; ++column) {
        const int x = column * cellWidth + cellWidth / 2;
        EXPECT_NE(memory.GetPixel(x, cellHeight / 2), memory.GetPixel(x, cellHeight + cellHeight / 2)) << column;
    }
    ::SelectObject(memory.GetSafeHdc(), previous);
}

INSTANTIATE_TEST_SUITE_P(Languages, CameraAddPage, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
