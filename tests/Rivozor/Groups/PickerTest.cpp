// The group and camera pickers over the camera model that the hub filled from nvrsim.
#include "CDlgNVRApplyToCamera.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "GroupPageTools.h"
#include "PageFixture.h"
#include "TreeItems.h"

#include <filesystem>
#include <functional>
#include <list>
#include <vector>

namespace {

using grouptest::FindData;
using grouptest::TreeData;
using pagetest::PageFixture;

using grouptest::RunModal;

// The model's groups: nvrsim's group 1 hangs below the root (depth 1), 2 below 1 (depth 2),
// 3 below 2 (depth 3, which an NVR may hold though no client makes it), 4 below the root
// holds the fourth camera.
class Pickers : public PageFixture {
protected:
    // The groups and cameras are put into the simulated NVR's state before PageFixture::SetUp
    // runs, so the base set-up already finds them there. A group added after that call would not
    // be part of what it starts from.
    void SetUp() override
    {
        state.groups[3] = {3, 2, "deep"};
        state.groups[4] = {4, 0, "yard"};
        state.AddSampleCameras(2);
        // Walks backwards from the end of the camera collection: the last camera goes to group 4
        // and, after the pre-increment, the one before it to group 2. Of five cameras, the first
        // three keep the group the samples gave them.
        auto camera = state.cameras.rbegin();
        camera->second.group = 4;
        (++camera)->second.group = 2;
        PageFixture::SetUp();
    }

    // Ids in the collection's own order, so a test can name a camera by its place: with five
    // cameras, ids[3] is the one moved to group 2 and ids[4] the one in group 4.
    std::vector<uint32_t> CameraIds() const
    {
        std::vector<uint32_t> ids;
        for (const auto& [id, camera] : state.cameras)
            ids.push_back(id);
        return ids;
    }
};

TEST_F(Pickers, GroupPickerOffersGroupsDownToItsModesDepth)
{
    struct Case {
        uint32_t mode;
        uint32_t excluded;
        std::vector<uint32_t> offered;  // depth-first
    };
    // Group mode stops at depth 1 and camera mode at depth 2, so group 3 at depth 3 is offered in
    // neither. Leaving out group 1 takes group 2 below it along, which leaves the root and group
    // 4.
    const Case cases[] = {
        {CDlgNVRMoveToGroup::kGroupMode, 0, {0, 1, 4}},
        {CDlgNVRMoveToGroup::kCameraMode, 0, {0, 1, 2, 4}},
        {CDlgNVRMoveToGroup::kGroupMode, 1, {0, 4}},          // the moved group and its sub-tree stay out
        {CDlgNVRMoveToGroup::kCameraMode, 1, {0, 1, 2, 4}},   // only group mode leaves one out
    };
    for (const Case& c : cases) {
        CDlgNVRMoveToGroup picker(c.mode, c.excluded, nullptr);
        std::vector<uint32_t> offered;
        // 99 is none of the offered ids, so reading 0 afterwards shows that the callback ran and
        // found the root selected.
        uint32_t selected = 99;
        EXPECT_EQ(RunModal<CDlgNVRMoveToGroup>(picker,
                                               [&](CDlgNVRMoveToGroup& p) {
                                                   // The tree is read inside the callback, while the
                                                   // dialog's window exists; the results are copied out
                                                   // and compared after it has closed.
                                                   offered = TreeData(p.Tree());
                                                   selected = static_cast<uint32_t>(p.Tree().GetItemData(p.Tree().GetSelectedItem()));
                                                   p.OnOK();
                                               }),
                  IDOK);
        EXPECT_EQ(offered, c.offered) << c.mode << "/" << c.excluded;
        EXPECT_EQ(selected, 0u);  // the root is selected last
        // A chosen root gives 0, the same value a cancelled picker gives. The modal result, IDOK
        // or IDCANCEL, is what tells the two apart.
        EXPECT_EQ(picker.GetChosenGroup(), 0u);
    }
}

TEST_F(Pickers, GroupDepthCountsStepsToTheRoot)
{
    // Group 3 is reached over 2 and 1, three steps from the root. The root itself counts 0, and so
    // does an unknown id, so a depth of 0 alone does not prove that a group is the root.
    EXPECT_EQ(CDlgNVRMoveToGroup::GroupDepth(0), 0u);
    EXPECT_EQ(CDlgNVRMoveToGroup::GroupDepth(1), 1u);
    EXPECT_EQ(CDlgNVRMoveToGroup::GroupDepth(2), 2u);
    EXPECT_EQ(CDlgNVRMoveToGroup::GroupDepth(3), 3u);
    EXPECT_EQ(CDlgNVRMoveToGroup::GroupDepth(777), 0u);  // not in the model
}

TEST_F(Pickers, GroupPickerReturnsTheSelectedGroupAndCancelReturnsNone)
{
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kCameraMode, 0, nullptr);
    EXPECT_EQ(RunModal<CDlgNVRMoveToGroup>(picker,
                                           [](CDlgNVRMoveToGroup& p) {
                                               // The last argument asks for a group's item, not a
                                               // camera's. Group 2 lies at depth 2, which camera
                                               // mode still offers.
                                               p.Tree().SelectItem(FindData(p.Tree(), 2, false));
                                               p.OnOK();
                                           }),
              IDOK);
    EXPECT_EQ(picker.GetChosenGroup(), 2u);

    // Group 1 is selected before the cancel, so the 0 expected below shows that a selection is not
    // taken over without OK.
    CDlgNVRMoveToGroup cancelled(CDlgNVRMoveToGroup::kGroupMode, 0, nullptr);
    EXPECT_EQ(RunModal<CDlgNVRMoveToGroup>(cancelled,
                                           [](CDlgNVRMoveToGroup& p) {
                                               p.Tree().SelectItem(FindData(p.Tree(), 1, false));
                                               p.OnCancel();
                                           }),
              IDCANCEL);
    EXPECT_EQ(cancelled.GetChosenGroup(), 0u);
}

TEST_F(Pickers, GroupPickerInAnUnknownModeEndsAtOnce)
{
    // Mode 2 is neither of the two modes. DoModal is called directly, with no callback to close
    // the dialog, because it has to return IDCANCEL by itself.
    CDlgNVRMoveToGroup picker(2, 0, nullptr);
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_EQ(picker.GetChosenGroup(), 0u);
}

TEST_F(Pickers, CameraPickerReturnsTickedCamerasInTreeOrderAndIgnoresGroupTicks)
{
    const std::vector<uint32_t> ids = CameraIds();
    // An assertion that stops the test, since the cases below index up to ids[4].
    ASSERT_EQ(ids.size(), 5u);  // three in group 1, one in 2, one in 4
    struct Case {
        std::vector<uint32_t> tickedCameras;
        std::vector<uint32_t> tickedGroups;
        std::list<uint32_t> returned;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{ids[4], ids[0]}, {}, {ids[0], ids[4]}},     // tree order, not tick order
        {{ids[3]}, {}, {ids[3]}},                     // below a group left unticked
        {{}, {0, 1, 4}, {}},                          // group ticks alone count for nothing
        {{ids[1], ids[3], ids[4]}, {1}, {ids[1], ids[3], ids[4]}},
    };
    for (const Case& c : cases) {
        CDlgNVRApplyToCamera picker(nullptr);
        // SetCheck marks the item alone here: the case that ticks groups 0, 1 and 4 returns no
        // camera, although cameras lie below them. Cameras are ticked in the order listed, so
        // {ids[4], ids[0]} coming back as {ids[0], ids[4]} proves the order is the tree's.
        EXPECT_EQ(RunModal<CDlgNVRApplyToCamera>(picker,
                                                 [&](CDlgNVRApplyToCamera& p) {
                                                     for (uint32_t id : c.tickedCameras)
                                                         p.Tree().SetCheck(FindData(p.Tree(), id, true));
                                                     for (uint32_t id : c.tickedGroups)
                                                         p.Tree().SetCheck(FindData(p.Tree(), id, false));
                                                     p.OnOK();
                                                 }),
                  IDOK);
        EXPECT_EQ(picker.GetCheckedCameras(), c.returned);
    }
}

TEST_F(Pickers, CameraPickerShowsEveryGroupAndCameraAndCancelReturnsNothing)
{
    CDlgNVRApplyToCamera picker(nullptr);
    std::vector<grouptest::TreeEntry> shown;
    EXPECT_EQ(RunModal<CDlgNVRApplyToCamera>(picker,
                                             [&](CDlgNVRApplyToCamera& p) {
                                                 shown = grouptest::ReadTree(p.Tree());
                                                 // Every box is ticked before the cancel, so the
                                                 // empty result comes from cancelling and not from an
                                                 // empty choice. The item handles belong to this tree
                                                 // and are used while it is still open.
                                                 for (const auto& entry : shown)
                                                     p.Tree().SetCheck(entry.item);
                                                 p.OnCancel();
                                             }),
              IDCANCEL);
    EXPECT_TRUE(picker.GetCheckedCameras().empty());
    const std::vector<uint32_t> ids = CameraIds();
    // Root, group 1 with its three cameras, then group 2 below it with its camera and group 3,
    // then group 4 with its camera.
    std::vector<std::pair<uint32_t, int>> expected{{0, 8},      {1, 8},      {ids[0], 9}, {ids[1], 9}, {ids[2], 9},
                                                   {2, 8},      {ids[3], 9}, {3, 8},      {4, 8},      {ids[4], 9}};
    // Data and image are compared together, because an id by itself does not say whether a row is
    // a group or a camera. Groups are expected with image 8 and cameras with image 9.
    std::vector<std::pair<uint32_t, int>> got;
    for (const auto& entry : shown)
        got.emplace_back(entry.data, entry.image);
    EXPECT_EQ(got, expected);
}

TEST_F(Pickers, PhotographsInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        // The language is set before either picker is built, so both open in it.
        UseLanguage(language);
        CDlgNVRMoveToGroup groups(CDlgNVRMoveToGroup::kCameraMode, 0, nullptr);
        std::string groupShot;
        RunModal<CDlgNVRMoveToGroup>(groups, [&](CDlgNVRMoveToGroup& p) {
            groupShot = Shoot(p, CDlgNVRMoveToGroup::IDD, "groups");
            p.OnCancel();
        });
        EXPECT_TRUE(std::filesystem::exists(groupShot)) << groupShot;
        CDlgNVRApplyToCamera cameras(nullptr);
        std::string cameraShot;
        RunModal<CDlgNVRApplyToCamera>(cameras, [&](CDlgNVRApplyToCamera& p) {
            // One camera is ticked so that the picture shows a ticked box beside the empty ones.
            p.Tree().SetCheck(FindData(p.Tree(), CameraIds()[1], true));
            cameraShot = Shoot(p, CDlgNVRApplyToCamera::IDD, "cameras");
            p.OnCancel();
        });
        EXPECT_TRUE(std::filesystem::exists(cameraShot)) << cameraShot;
    }
}

}  // namespace
