// The record pages worked by pointer presses at each control's place: every press's request
// bytes, balloon, popup or state, one table a page.
#include "CDlgNVRApplyToCamera.h"
#include "CDlgNVRCameraRecordSchedule.h"
#include "CDlgNVRCameraRecordSet.h"
#include "CDlgNVRHolidaySet.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CTsWComboBox.h"
#include "LangText.h"
#include "PageFixture.h"
#include "MouseTools.h"
#include "PageTools.h"
#include "PickerLayout.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <chrono>
#include <list>

namespace {

using pagetest::Bytes;
using pagetest::ItemOf;
using pagetest::PageFixture;
using pagetest::PressRow;
using pagetest::Wire;

class RecordsClickTable : public PageFixture {
protected:
    void TearDown() override
    {
        holiday.Drop();
        policy.Drop();
        PageFixture::TearDown();
    }
    // Fails the test with the controls no row pressed.
    void ExpectAllPressed(pagetest::PressWalk& walk, CWnd& page)
    {
        EXPECT_EQ(walk.Unpressed(page.GetSafeHwnd()), std::vector<std::string>{});
    }

    pagetest::PageHolder<CDlgNVRHolidaySet> holiday;
    pagetest::PageHolder<CDlgNVRCameraRecordSet> policy;
};

bool Checked(CWnd& page, int id)
{
    CWnd* w = page.GetDlgItem(id);
    if (auto* radio = dynamic_cast<CExRadio*>(w))
        return radio->GetCheck() == BST_CHECKED;
    return dynamic_cast<CExCheckBox&>(*w).GetCheck() == BST_CHECKED;
}

TEST_F(RecordsClickTable, HolidayPage)
{
    const auto started = std::chrono::steady_clock::now();
    state.settings.holidays = {1225, 101, 501};
    holiday.Make(hub, 14);
    Drain();
    CDlgNVRHolidaySet& page = *holiday;
    using P = CDlgNVRHolidaySet;
    auto month = [&](int i) {
        int m = 0;
        page.Calendar(i).GetMonth(m);
        return m;
    };
    auto rows = [&] {
        std::vector<uint32_t> out;
        for (int i = 0; i < page.List().GetItemCount(); ++i)
            out.push_back(static_cast<uint32_t>(page.List().GetItemData(i)));
        return out;
    };
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    std::vector<PressRow> table = {
        {.control = "10 March in the third calendar",
         .window = [&] { return page.Calendar(2).GetSafeHwnd(); },
         .at = [&] { return recordtest::Centre(page.Calendar(2).DayBox(10)); },
         .after = [&] { return page.Calendar(2).DayState(10) == CMyMonth::kSelected; }},
        {.control = "add", .window = ItemOf(page, P::kAdd),
         .after = [&] { return rows() == std::vector<uint32_t>{101, 310, 501, 1225}; }},
        {.control = "apply", .window = ItemOf(page, P::kApply), .request = 66,
         .bytes = [] { return Wire().U16(4).U16(101).U16(310).U16(501).U16(1225).Get(); }, .balloon = applied},
        {.control = "first row", .window = ItemOf(page, P::kList),
         .at = [&] { return pagetest::RowPoint(page.List(), 0); },
         .after = [&] { return page.List().GetItemState(0, LVIS_SELECTED) == LVIS_SELECTED; }},
        {.control = "delete", .window = ItemOf(page, P::kDelete),
         .after = [&] { return rows() == std::vector<uint32_t>{310, 501, 1225}; }},
        {.control = "apply after delete", .window = ItemOf(page, P::kApply), .request = 66,
         .bytes = [] { return Wire().U16(3).U16(310).U16(501).U16(1225).Get(); }, .balloon = applied},
        {.control = "next months", .window = ItemOf(page, P::kNext), .after = [&] { return month(0) == 5; }},
        {.control = "previous months", .window = ItemOf(page, P::kPrevious), .after = [&] { return month(0) == 1; }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    ExpectAllPressed(walk, page);
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

TEST_F(RecordsClickTable, RecordPolicyPage)
{
    const auto started = std::chrono::steady_clock::now();
    constexpr uint32_t kCamera = 1001;
    constexpr uint32_t kOther = 1002;
    nvrsim::SimPolicy& stored = state.cameras[kCamera].policy;
    stored.retentionDays = 30;
    stored.mode = 1;
    stored.flags = 0x21;  // continuous, audio
    stored.preSeconds = 7;
    stored.postSeconds = 45;
    stored.schedule[0] = 0x01;
    stored.schedule[191] = 0x01;
    const Bytes schedule(stored.schedule.begin(), stored.schedule.end());
    policy.Make(hub, 7);
    Drain();
    CDlgNVRCameraRecordSet& page = *policy;
    using P = CDlgNVRCameraRecordSet;
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // Days, mode, flags, schedule, pre and post seconds of one camera's extended policy.
    auto policyOf = [schedule](uint32_t camera, uint32_t days, uint8_t mode, uint8_t flags, uint8_t pre, uint8_t post) {
        return Wire().U32(camera).U32(days).U8(mode).U8(flags).Raw(schedule).U8(pre).U8(post).Get();
    };
    auto combo = [&](int id) -> CComboBox& { return *dynamic_cast<CComboBox*>(page.GetDlgItem(id)); };
    auto pickOther = [&](bool ok) {
        return [ok] {
            pagetest::InsidePopup([ok](CDialogPopup& popup) {
                auto& picker = dynamic_cast<CDlgNVRApplyToCamera&>(popup);
                if (ok) {
                    HTREEITEM item = grouptest::FindData(picker.Tree(), kOther, true);
                    uidrive::Click(picker.Tree().GetSafeHwnd(), pagetest::TreeCheckPoint(picker.Tree(), item));
                }
                pagetest::PressInPopup(popup, ok ? picker::kOk : picker::kCancel);
            });
        };
    };
    auto scheduleThen = [](int button) {
        return [button] {
            pagetest::InsidePopup([button](CDialogPopup& popup) { pagetest::PressInPopup(popup, button); });
        };
    };

    auto checked = [&](int id) { return [&page, id] { return Checked(page, id); }; };
    std::vector<PressRow> table = {
        {.control = "camera in the tree", .window = ItemOf(page, P::kTree),
         .at = [&] { return pagetest::TreeItemPoint(page.Tree(), recordtest::FindItem(page.Tree(), kCamera, true)); },
         .request = 37, .bytes = [] { return Wire().U32(1).U32(kCamera).U8(1).Get(); },
         .after = [&] { return page.SelectedCamera() == kCamera && Checked(page, P::kAlways) && Checked(page, P::kNormal); }},
        {.control = "event recording", .window = ItemOf(page, P::kEvent),
         .after = [&] { return Checked(page, P::kEvent) && page.GetDlgItem(P::kZone1)->IsWindowEnabled(); }},
        {.control = "zone 1", .window = ItemOf(page, P::kZone1), .after = checked(P::kZone1)},
        {.control = "zone 2", .window = ItemOf(page, P::kZone2), .after = checked(P::kZone2)},
        {.control = "zone 3", .window = ItemOf(page, P::kZone3), .after = checked(P::kZone3)},
        {.control = "digital input", .window = ItemOf(page, P::kDigitalInput), .after = checked(P::kDigitalInput)},
        {.control = "audio off", .window = ItemOf(page, P::kAudio), .after = [&] { return !Checked(page, P::kAudio); }},
    };
    for (PressRow& row : pagetest::ChooseRows(page, P::kPre, 2, [&] { return combo(P::kPre).GetCurSel() == 2; }))
        table.push_back(std::move(row));
    for (PressRow& row : pagetest::ChooseRows(page, P::kPost, 0, [&] { return combo(P::kPost).GetCurSel() == 0; }))
        table.push_back(std::move(row));
    const std::vector<PressRow> rest = {
        {.control = "apply the policy", .window = ItemOf(page, P::kApplyPolicy), .request = 134,
         .bytes = [&] { return Wire().U8(1).U32(1).Raw(policyOf(kCamera, 30, 1, 0x1E, 3, 10)).Get(); },
         .balloon = applied},
        {.control = "cycle when full", .window = ItemOf(page, P::kCycle),
         .after = [&] { return page.GetDlgItem(P::kDays)->GetWindowText() == GetLangText(IDS_RECORD_CYCLE); }},
        {.control = "continuous", .window = ItemOf(page, P::kNormal),
         .after = [&] { return Checked(page, P::kNormal) && !page.GetDlgItem(P::kZone1)->IsWindowEnabled(); }},
        {.control = "by schedule", .window = ItemOf(page, P::kSchedule),
         .after = [&] { return page.GetDlgItem(P::kScheduleButton)->IsWindowEnabled() != FALSE; }},
        {.control = "the schedule, cancelled", .window = ItemOf(page, P::kScheduleButton),
         .meanwhile = scheduleThen(CDlgNVRCameraRecordSchedule::kCancel),
         .after = [] { return CDialogPopup::GetModalCount() == 0; }},
        {.control = "the schedule, kept", .window = ItemOf(page, P::kScheduleButton),
         .meanwhile = scheduleThen(CDlgNVRCameraRecordSchedule::kOk),
         .after = [] { return CDialogPopup::GetModalCount() == 0; }},
        {.control = "apply the policy to another camera", .window = ItemOf(page, P::kApplyPolicyTo),
         .meanwhile = pickOther(true), .request = 134,
         .bytes = [&] { return Wire().U8(1).U32(1).Raw(policyOf(kOther, 1000000, 2, 0x01, 3, 10)).Get(); },
         .balloon = applied},
        {.control = "apply to, cancelled", .window = ItemOf(page, P::kApplyPolicyTo), .meanwhile = pickOther(false)},
        {.control = "always", .window = ItemOf(page, P::kAlways),
         .after = [&] { return Checked(page, P::kAlways) && !Checked(page, P::kSchedule); }},
        {.control = "stop recording", .window = ItemOf(page, P::kStop), .after = checked(P::kStop)},
        {.control = "apply the control", .window = ItemOf(page, P::kApplyControl), .request = 41,
         .bytes = [] { return Wire().U32(1).U32(kCamera).U8(0).Get(); }, .balloon = applied},
        {.control = "start recording", .window = ItemOf(page, P::kStart), .after = checked(P::kStart)},
        {.control = "apply the control to another camera", .window = ItemOf(page, P::kApplyControlTo),
         .meanwhile = pickOther(true), .request = 41, .bytes = [] { return Wire().U32(1).U32(kOther).U8(1).Get(); },
         .balloon = applied},
    };
    table.insert(table.end(), rest.begin(), rest.end());

    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    ExpectAllPressed(walk, page);
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
