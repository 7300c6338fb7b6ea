// Tab through every page of the configuration host as a user does: the stops come in the order
// the host and its page show them and reach every control that takes input.
#include "CDialogChild.h"
#include "ConfigPageFixture.h"
#include "TabOrder.h"
#include "UserInput.h"

#include <string>
#include <vector>

namespace {

class ConfigTabOrder : public pagetest::ConfigPage {};

TEST_F(ConfigTabOrder, EveryPageTabsInTheOrderItShowsAndReachesEveryControl)
{
    struct Row {
        const char* page;
        int type;
        int tab;  // the network page's tab clicked first; 0: none
    };
    const Row rows[] = {
        {"home", 18, 0},          {"NVR settings", 12, 0}, {"network", 15, 1330},
        {"time", 15, 1331},       {"routes", 15, 1332},    {"system information", 16, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        CDialogChild& page = Show<CDialogChild>(row.type);
        if (row.tab != 0) {
            ASSERT_EQ(uidrive::Click(page.GetDlgItem(row.tab)->GetSafeHwnd()), page.GetDlgItem(row.tab)->GetSafeHwnd());
            Drain();
        }
        // Opening the page put the focus on its first stop; the round is read from the host's
        // first, its home button, while that takes the focus.
        const HWND home = host->GetDlgItem(1257)->GetSafeHwnd();
        const std::vector<HWND> round = pagetest::StartingAt(pagetest::TabRound(), home);
        ASSERT_FALSE(round.empty());
        EXPECT_EQ(round.front(), row.type == 18 ? page.GetDlgItem(1303)->GetSafeHwnd() : home);
        EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
        EXPECT_EQ(pagetest::MissedControls(host->GetSafeHwnd(), round), std::vector<int>{});
    }
}

}  // namespace
