// Tab through the log page, the disk page and the disk question as a user does: the stops come
// in the order the window shows them and reach every control that takes input.
#include "CDlgDiskinitmsg.h"
#include "CDlgNVRDiskMgr.h"
#include "CDlgNVRLog.h"
#include "CWndWaiting.h"
#include "ClickTable.h"
#include "LogPageShown.h"
#include "PageFixture.h"
#include "TabOrder.h"
#include "UserInput.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The rows of the table share these two pages: the disk question works on the disk page that the
// row before it opened, so a row moved or run alone would find that pointer empty.
class LogsTabOrder : public pagetest::PageFixture {
protected:
    LogsTabOrder() { nvr.variant = 1; }  // the disk page asks before it initialises
    void SetUp() override
    {
        state.settings.log.clear();
        state.settings.AddSampleLog(400);
        state.settings.diskLayout = 0;
        PageFixture::SetUp();
    }
    // The windows are destroyed before their objects are freed and before the base fixture takes
    // down what the pages stand on. A test that stopped early may have made neither page, hence
    // the checks for null.
    void TearDown() override
    {
        if (log)
            log->DestroyWindow();
        log.reset();
        if (disks)
            disks->DestroyWindow();
        disks.reset();
        PageFixture::TearDown();
    }

    // Going to page 0 first makes 17 a change of page whatever was active before. Drain then lets
    // the page's requests be answered, so the disk list is filled on return.
    CDlgNVRDiskMgr& OpenDisks()
    {
        disks = std::make_unique<CDlgNVRDiskMgr>();
        EXPECT_TRUE(disks->Create(CDlgNVRDiskMgr::IDD, nullptr));
        hub.SetActivePage(0);
        hub.SetActivePage(17);
        Drain();
        return *disks;
    }

    std::unique_ptr<CDlgNVRLog> log;
    std::unique_ptr<CDlgNVRDiskMgr> disks;
};

TEST_F(LogsTabOrder, EveryWindowTabsInTheOrderItShowsAndReachesEveryControl)
{
    if (std::filesystem::exists(CWndWaiting::GetPicturePath()))
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    struct Row {
        const char* window;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"log page",
         [this] {
             logtest::ShowLogPage(log);
             Drain();
             uidrive::Click(log->GetDlgItem(1403)->GetSafeHwnd());  // a search fills the list and the paging
             Drain();
             pagetest::ExpectClickedRoundFollowsLayout(log->GetSafeHwnd());
         }},
        {"disk page", [this] { pagetest::ExpectClickedRoundFollowsLayout(OpenDisks().GetSafeHwnd()); }},
        {"disk question",
         [this] {
             CDiskInfoCtrl& list = disks->DiskList();
             uidrive::Click(list.CellCheck(1, 3)->GetSafeHwnd());
             Drain();
             // The popup's check is handed over before the click that opens it. The flag proves
             // that it ran: if no popup opened, the expectations inside it would simply be skipped
             // and the row would pass.
             bool checked = false;
             pagetest::InsidePopup([&checked](CDialogPopup& popup) {
                 pagetest::ExpectClickedRoundFollowsLayout(popup.GetSafeHwnd(), CDlgDiskinitmsg::kClose);
                 checked = true;
                 pagetest::PressInPopup(popup, IDCANCEL);
             });
             uidrive::Click(list.InitButton()->GetSafeHwnd());
             Drain();
             EXPECT_TRUE(checked);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        row.check();
    }
}

}  // namespace
