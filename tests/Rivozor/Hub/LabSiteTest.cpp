// The lab's largest site reaches the client whole: 1000 cameras in 50 groups fit in the 255
// segments of 1024 bytes a reply may use, and the camera model holds every one.
#include "ApplySelectionReply.h"
#include "CNVRCameraList.h"
#include "CameraCodecs.h"
#include "FixedFieldFormat.h"
#include "HubLanguage.h"
#include "HubLoopbackFixture.h"
#include "SimLabData.h"

#include <set>

namespace {

using hubtest::HubOnLoopback;

TEST_F(HubOnLoopback, TheLabsLargestSiteFitsInOneReplyAndFillsTheModel)
{
    hubtest::UseLanguage();
    state = nvrsim::LabState(0x0A000000, 2, {1000, 50, 2, 10}, 1700000000);
    ASSERT_EQ(state.cameras.size(), 1000u);
    ASSERT_EQ(state.groups.size(), 50u);
    CNVRCmdIntra* active = AddAndLogIn(StartServer(), state.adminPassword);
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(hub->AdoptUnicast(active, 1), 1);
    hub->SetActiveNVR(active, 1, true);

    CNVRCameraList model;
    SelectionFill fill;
    const EmptyRequest groups{};
    const GetCameraListRequest cameras{3};
    // The values SendCmd returns are matched against the transaction IDs of the replies, so the
    // callback can pass over replies to anything else. A 0 among them fails the test.
    std::set<uint16_t> mine{active->SendCmd(5, &groups, AUTO), active->SendCmd(7, &cameras, AUTO)};
    ASSERT_FALSE(mine.count(0));
    std::set<uint16_t> finished;
    uint32_t most_segments = 0;
    bool applied = true;
    recorder->onReply = [&] {
        const NVRLastReply& r = hub->LastReply;
        if (!mine.count(r.TransactionID))
            return;
        // Because applied is tested first, no further segment is applied after one has failed, and
        // the flag stays false.
        applied = applied && ApplySelectionReply(*hub, model, fill).Status == SelectionReply::Applied;
        most_segments = std::max<uint32_t>(most_segments, r.SegmentTotal);
        // Segments count from 1, so a reply of three segments is finished at index 3.
        if (r.SegmentIndex == r.SegmentTotal)
            finished.insert(r.TransactionID);
    };
    ASSERT_TRUE(Settle([&] { return finished == mine; }));
    EXPECT_TRUE(applied);
    EXPECT_LE(most_segments, 255u);
    // A single segment would meet the upper limit too, but would not show that a split reply fills
    // the model.
    EXPECT_GT(most_segments, 1u);
    for (const auto& [id, camera] : state.cameras) {
        const NVRCameraRecord stored = model.GetCameraById(id);
        // Fatal, so the loop stops at the first camera that is missing instead of reporting up to
        // 1000.
        ASSERT_EQ(stored.ulCameraIDFromNVR, id) << camera.name;
        EXPECT_EQ(stored.GroupID, camera.group);
    }
    for (const auto& [id, group] : state.groups)
        EXPECT_EQ(model.GetGroupById(id).Name, group.name);
}

}  // namespace
