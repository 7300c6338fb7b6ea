// The configuration host and its home page worked by pointer presses at each control's place:
// every link shows its page, the home button comes back.
#include "CDlgNVRConfigDefault.h"
#include "ConfigPageFixture.h"
#include "HomeLinks.h"

#include <chrono>

namespace {

using pagetest::PressRow;

class ConfigClickTable : public pagetest::ConfigPage {};

TEST_F(ConfigClickTable, HomeLinksAndTheHomeButton)
{
    const auto started = std::chrono::steady_clock::now();
    auto& home = *dynamic_cast<CDlgNVRConfigDefault*>(host->GetPage(18));
    std::vector<PressRow> table;
    for (const auto& l : configtest::kHomeLinks) {
        const std::string name = "link " + std::to_string(l.link) + " of panel " + std::to_string(l.panel);
        table.push_back({.control = name,
                         .window = [&home, panel = l.panel] { return home.Panel(panel)->GetSafeHwnd(); },
                         .at = [&home, panel = l.panel, link = l.link] {
                             const RECT r = home.Panel(panel)->GetItems().at(link).rect;
                             return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                         },
                         .request = pagetest::kAnyRequests,
                         .after = [this, type = l.type] { return hub.ActivePage == type && host->GetPage(type)->IsWindowVisible(); }});
        table.push_back({.control = "home after " + name, .window = pagetest::ItemOf(*host, 1257),
                         .request = pagetest::kAnyRequests,
                         .after = [this] { return hub.ActivePage == 18 && !host->GetDlgItem(1257)->IsWindowEnabled(); }});
    }
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    EXPECT_EQ(walk.Unpressed(home.GetSafeHwnd()), std::vector<std::string>{});
    // The host's own controls and the NVR strip's: the pages it holds have tables of their own.
    EXPECT_EQ(walk.Unpressed(host->GetSafeHwnd(), false), std::vector<std::string>{});
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
