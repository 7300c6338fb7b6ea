// The configuration host and its home page worked by pointer presses at each control's place:
// every link shows its page, the home button comes back.
#include "CDlgNVRConfigDefault.h"
#include "ConfigPageFixture.h"

#include <chrono>

namespace {

using pagetest::PressRow;

class ConfigClickTable : public pagetest::ConfigPage {};

TEST_F(ConfigClickTable, HomeLinksAndTheHomeButton)
{
    const auto started = std::chrono::steady_clock::now();
    auto& home = *dynamic_cast<CDlgNVRConfigDefault*>(host->GetPage(18));
    const struct {
        int panel;
        size_t link;
        int type;
    } links[] = {
        {1260, 0, 1},  {1260, 1, 3},  {1260, 2, 2},  {1263, 0, 9},  {1263, 1, 10}, {1263, 2, 11},
        {1261, 0, 7},  {1261, 1, 8},  {1261, 2, 14}, {1303, 0, 12}, {1303, 1, 15}, {1303, 2, 16},
        {1303, 3, 17}, {1262, 0, 4},  {1262, 1, 5},
    };
    std::vector<PressRow> table;
    for (const auto& l : links) {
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
