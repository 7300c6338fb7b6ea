// Tab through every record page and the schedule popup as a user does: the stops come in the
// order the page shows them and reach every control that takes input.
#include "CDlgNVRCameraRecordSchedule.h"
#include "CDlgNVRCameraRecordSet.h"
#include "CDlgNVRHolidaySet.h"
#include "CDlgRecordDetail.h"
#include "ClickTable.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "PageRound.h"
#include "PageTools.h"
#include "TabOrder.h"
#include "UserInput.h"

#include <functional>

namespace {

constexpr uint32_t kCamera = 1001;

class RecordsTabOrder : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        nvrsim::SimPolicy& stored = state.cameras[kCamera].policy;
        stored.retentionDays = 30;
        stored.mode = 2;  // by schedule: every control of the page is open to input
        PageFixture::SetUp();
    }

public:
    // The page of this type, with what the user chose on it before tabbing (prepare).
    template <class Page>
    void CheckPage(int type, const std::function<void(Page&)>& prepare)
    {
        pagetest::CheckPageRound<Page>(hub, type, [this] { Drain(); }, prepare);
    }
};

void SelectCamera(CDlgNVRCameraRecordSet& page)
{
    const HWND tree = page.Tree().GetSafeHwnd();
    const POINT camera = pagetest::TreeItemPoint(page.Tree(), recordtest::FindItem(page.Tree(), kCamera, true));
    ASSERT_EQ(uidrive::Click(tree, camera), tree);
}

TEST_F(RecordsTabOrder, EveryPageTabsInTheOrderItShowsAndReachesEveryControl)
{
    const auto schedulePopup = [this] {
        using Popup = CDlgNVRCameraRecordSchedule;
        pagetest::PageHolder<CDlgNVRCameraRecordSet> page;
        page.Make(hub, 7);
        Drain();
        SelectCamera(*page);
        Drain();
        bool checked = false;
        pagetest::InsidePopup([&checked](CDialogPopup& popup) {
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(popup.GetSafeHwnd(), Popup::kNormal));
            // The week grid, drawn on a static, is worked by keys too.
            pagetest::ExpectClickedRoundFollowsLayout(popup.GetSafeHwnd(), Popup::kClose, {Popup::kGrid});
            checked = true;
            pagetest::PressInPopup(popup, Popup::kCancel);
        });
        uidrive::Click(page->GetDlgItem(CDlgNVRCameraRecordSet::kScheduleButton)->GetSafeHwnd());
        Drain();
        EXPECT_TRUE(checked);
        page.Drop();
    };
    struct Row {
        const char* page;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"record settings", [this] { CheckPage<CDlgNVRCameraRecordSet>(7, SelectCamera); }},
        // Always, on events: the modes and the triggers open, the schedule button closed.
        {"record settings, always on events",
         [this] {
             nvrsim::SimPolicy& stored = state.cameras[kCamera].policy;
             const nvrsim::SimPolicy kept = stored;
             stored.mode = 1;
             stored.flags = 0x02;
             CheckPage<CDlgNVRCameraRecordSet>(7, SelectCamera);
             stored = kept;
         }},
        {"schedule popup", schedulePopup},
        {"holidays", [this] { CheckPage<CDlgNVRHolidaySet>(14, nullptr); }},
        {"record details", [this] { CheckPage<CDlgRecordDetail>(8, nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        row.check();
    }
}

}  // namespace
