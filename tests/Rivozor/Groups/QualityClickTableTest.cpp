// The camera quality page and its camera picker worked by pointer presses at each control's
// place: each press's request bytes, balloon, popup or state.
#include "CDlgNVRApplyToCamera.h"
#include "CDlgNVRCameraCommonSet.h"
#include "GroupsClickTable.h"
#include "LangText.h"
#include "PageHolder.h"
#include "textkeys/LangKeys.h"

namespace {

using grouptest::ItemAt;
using grouptest::Ticked;
using pagetest::Bytes;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

class QualityClickTable : public grouptest::GroupsClickTable {
protected:
    void TearDown() override
    {
        page.Drop();
        GroupsClickTable::TearDown();
    }

    pagetest::PageHolder<CDlgNVRCameraCommonSet> page;
};

// A stream setting as one word: resolution code in bits 2 to 7, frame rate in bits 9 to 13,
// bit rate in bits 16 to 29.
uint32_t Setting(uint32_t resolution, uint32_t frameRate, uint32_t bitRate)
{
    return (resolution & 0x3F) << 2 | (frameRate & 0x1F) << 9 | (bitRate & 0x3FFF) << 16;
}

// What a stream's controls show: the codes of the chosen entries and the slider's bit rate.
uint32_t Shown(const CDlgNVRCameraCommonSet::Stream& stream)
{
    auto code = [](const CTsWComboBox& box) {
        const int index = box.GetCurSel();
        return index < 0 ? 0u : static_cast<uint32_t>(box.GetItemData(index));
    };
    return Setting(code(stream.resolution), code(stream.frameRate), static_cast<uint32_t>(stream.bitRate.GetPos()));
}

// One camera's record of a configuration write.
struct Written {
    uint32_t camera = 0;
    uint8_t flags = 0;
    uint32_t server = 0, mobile = 0, record = 0;
    uint8_t timeSync = 0, fixedTcp = 2, mode = 0;
};

Bytes WritePayload(const std::vector<Written>& records)
{
    Wire wire;
    wire.U32(static_cast<uint32_t>(records.size()));
    for (const Written& w : records)
        wire.U32(w.camera).U8(w.flags).U32(w.server).U32(w.mobile).U32(w.record).U8(w.timeSync).U8(w.fixedTcp)
            .U8(w.mode).Zeros(10);
    return wire.Get();
}

TEST_F(QualityClickTable, CameraQualityPage)
{
    page.Make(hub, 4);
    Drain();
    CDlgNVRCameraCommonSet& quality = *page;
    const HWND treeWindow = quality.Tree().GetSafeHwnd();
    auto onTree = [treeWindow] { return treeWindow; };
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // The settings on the page as the apply press finds them, kept for the row's bytes.
    Written shown;
    auto keepShown = [&](uint32_t camera, uint8_t flags, uint8_t mode) {
        return [&, camera, flags, mode] {
            shown = {camera, flags, Shown(quality.ServerStream()), Shown(quality.MobileStream()),
                     Shown(quality.RecordStream()), static_cast<uint8_t>(Ticked(quality, 1156) ? 1 : 0),
                     static_cast<uint8_t>(Ticked(quality, 1157) ? 1 : 2), mode};
        };
    };
    // In the camera picker: ticks these items' boxes (a camera's, or a group's for all below it),
    // then presses the button.
    using Ticks = std::vector<std::pair<uint32_t, bool>>;
    auto picker = [](Ticks ticked, int button) {
        return [ticked, button] {
            pagetest::InsidePopup([ticked, button](CDialogPopup& popup) {
                auto& cameras = dynamic_cast<CDlgNVRApplyToCamera&>(popup);
                for (const auto& [id, camera] : ticked) {
                    // The pointer is where it presses: the tree asks for it to find the box.
                    const POINT box = pagetest::TreeCheckPoint(cameras.Tree(), grouptest::FindData(cameras.Tree(), id, camera));
                    POINT screen = box;
                    ::ClientToScreen(cameras.Tree().GetSafeHwnd(), &screen);
                    ::SetCursorPos(screen.x, screen.y);
                    uidrive::Click(cameras.Tree().GetSafeHwnd(), box);
                }
                pagetest::PressInPopup(popup, button);
            });
        };
    };

    std::vector<PressRow> table = {
        {.control = "address camera in the tree", .window = onTree, .at = ItemAt(quality.Tree(), 1001, true),
         .request = 62, .bytes = [] { return Wire().U32(1).U32(1001).Get(); },
         .after = [&] { return quality.Loaded() && quality.SelectedCamera() == 1001; }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    // Another entry of every list than the one the camera shows; each moves its slider.
    for (const int id : {1239, 1238, 1167, 1147, 1173, 1152}) {
        auto& box = dynamic_cast<CTsWComboBox&>(*quality.GetDlgItem(id));
        ASSERT_GT(box.GetCount(), 1) << id;
        const int index = (box.GetCurSel() + 1) % box.GetCount();
        std::vector<PressRow> rows = pagetest::ChooseRows(quality, id, index, [&box, index] { return box.GetCurSel() == index; });
        walk.Run(rows);
        table.insert(table.end(), rows.begin(), rows.end());
    }
    const std::vector<PressRow> rest = {
        {.control = "time synchronisation", .window = ItemOf(quality, 1156),
         .after = [&] { return !Ticked(quality, 1156); }},
        {.control = "fixed TCP", .window = ItemOf(quality, 1157), .after = [&] { return Ticked(quality, 1157); }},
        {.control = "apply", .window = ItemOf(quality, 1134), .before = keepShown(1001, 0x17, 0), .request = 60,
         .bytes = [&] { return WritePayload({shown}); }, .balloon = applied},
        {.control = "apply to another camera", .window = ItemOf(quality, 1133),
         .before = keepShown(1002, 0x17, 0),
         .meanwhile = picker({{1002, true}}, picker::kOk), .request = 60, .bytes = [&] { return WritePayload({shown}); },
         .balloon = applied},
        // An ONVIF target takes the selected camera's stream mode (0): no media-server setting and
        // no other-camera flag.
        {.control = "apply to a group's cameras", .window = ItemOf(quality, 1133), .before = keepShown(1003, 0x12, 0),
         .meanwhile = picker({{2, false}}, picker::kOk), .request = 60, .bytes = [&] { return WritePayload({shown}); },
         .balloon = applied},
        {.control = "apply to, cancelled", .window = ItemOf(quality, 1133), .meanwhile = picker({{1002, true}}, picker::kCancel),
         .after = [] { return CDialogPopup::GetModalCount() == 0; }},
        {.control = "apply to, closed", .window = ItemOf(quality, 1133), .meanwhile = picker({}, picker::kClose),
         .after = [] { return CDialogPopup::GetModalCount() == 0; }},
        {.control = "ONVIF camera in the tree", .window = onTree, .at = ItemAt(quality.Tree(), 1000, true),
         .request = 62, .bytes = [] { return Wire().U32(1).U32(1000).Get(); },
         .after = [&] { return quality.Loaded() && quality.SourceLayout() == 1 && Ticked(quality, 1465); }},
        {.control = "same as the recording", .window = ItemOf(quality, 1466),
         .after = [&] { return Ticked(quality, 1466) && !Ticked(quality, 1465); }},
        {.control = "the NVR's default", .window = ItemOf(quality, 1465),
         .after = [&] { return Ticked(quality, 1465) && !Ticked(quality, 1466); }},
        {.control = "same as the mobile", .window = ItemOf(quality, 1467),
         .after = [&] { return Ticked(quality, 1467) && !Ticked(quality, 1465); }},
        // Stream mode 2: no media-server setting and no other-camera flag; the source in the mode byte.
        {.control = "apply the source", .window = ItemOf(quality, 1134), .before = keepShown(1000, 0x12, 0x20),
         .request = 60, .bytes = [&] { return WritePayload({shown}); }, .balloon = applied},
    };
    walk.Run(rest);
    table.insert(table.end(), rest.begin(), rest.end());
    EXPECT_EQ(walk.Unpressed(quality.GetSafeHwnd()), std::vector<std::string>{});
    Report(table.size());
}

}  // namespace
