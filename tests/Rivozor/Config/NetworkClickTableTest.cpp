// The network management page worked by pointer presses at each control's place: its three
// tabs, the interfaces, time and routes pages they show, and the web-management link shown in
// their place for NVRs managed through their own web interface.
#include "CDlgNVRNTPSet.h"
#include "CDlgNVRNetWorkMgr.h"
#include "CDlgNVRNetworkSet.h"
#include "CDlgNVRRouteSet.h"
#include "CDlgSuseNetMgr.h"
#include "ConfigClickTools.h"
#include "ConfigPageFixture.h"
#include "LangText.h"
#include "platform/files/spawn.h"
#include "textkeys/LangKeys.h"
#include "ui/CComboBox.h"
#include "ui/CListCtrl.h"
#include "ui/CTreeCtrl.h"

#include <chrono>
#include <ctime>

namespace {

using pagetest::Bytes;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Retyping;
using pagetest::Wire;

// The first octet lands in the top byte, so Ip(127, 0, 10, 2) is 0x7F000A02; an octet above 255
// would spill into the one before it.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

// Each walk function builds a table of presses with the request, payload, balloon and end state
// each should bring, and hands it to Run. The rows share one live page, so a row starts from what
// the rows before it left, and moving or dropping one changes what later rows meet. A derived
// fixture sets `variant` before SetUp copies it to the NVR.
class NetworkClickTable : public pagetest::ConfigPage {
protected:
    void SetUp() override
    {
        nvr.variant = variant;
        ConfigPage::SetUp();
        manager = &Show<CDlgNVRNetWorkMgr>(15);
    }
    // A request of 0 stands for a press that should ask nothing, so that row gets an empty
    // function in place of a payload check; any other code must go out with an empty payload.
    // TabRow(1331, 94, ...) thus expects request 94 without bytes, and TabRow(1330, 0, ...)
    // expects no request.
    PressRow TabRow(int button, uint16_t request, std::function<bool()> after) const
    {
        return {.control = "tab " + std::to_string(button), .window = ItemOf(*manager, button), .request = request,
                .bytes = request == 0 ? std::function<Bytes()>{} : [] { return Bytes{}; }, .after = std::move(after)};
    }
    static void Append(std::vector<PressRow>& table, std::vector<PressRow> rows)
    {
        table.insert(table.end(), rows.begin(), rows.end());
    }
    // Walks the rows; then no control of the page is left that no row pressed.
    void Run(const std::vector<PressRow>& table, const CWnd& page)
    {
        pagetest::PressWalk walk = Walk();
        walk.Run(table);
        EXPECT_EQ(walk.Unpressed(page.GetSafeHwnd()), std::vector<std::string>{});
        rows += table.size();
    }
    void WalkInterfacesPage();
    void WalkTimePage();
    void WalkRoutesPage();

    uint8_t variant = 1;
    CDlgNVRNetWorkMgr* manager = nullptr;
    size_t rows = 0;
};

// The middle of the expand button in front of an item of a tree without check boxes or
// pictures: one indent wide, right before the item's text.
POINT TreeButtonPoint(const CTreeCtrl& tree, HTREEITEM item)
{
    RECT rect{};
    tree.GetItemRect(item, &rect, TRUE);
    // Half an indent left of the text: with the text at x = 60 and an indent of 20, the press goes
    // to x = 50. The cast keeps the arithmetic signed.
    return POINT{rect.left - static_cast<int>(tree.GetIndent()) / 2, (rect.top + rect.bottom) / 2};
}

bool Expanded(const CTreeCtrl& tree, HTREEITEM item)
{
    return item != nullptr && (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// The child of `parent` (a root when null) whose text begins with this text.
HTREEITEM FindChild(const CTreeCtrl& tree, HTREEITEM parent, const std::wstring& text)
{
    // A null parent means the roots, also when it comes from a lookup that found nothing. rfind
    // from position 0 can match only at the start of the text, and the first sibling that matches
    // wins.
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item != nullptr;
         item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item).rfind(text, 0) == 0)
            return item;
    return nullptr;
}

// The tabs are pressed in a round that ends on the network tab, whose buttons the later rows need.
// The accepted apply comes last, because it changes the gateway that the earlier checks count on.
void NetworkClickTable::WalkInterfacesPage()
{
    CDlgNVRNetWorkMgr& m = *manager;
    CDlgNVRNetworkSet& page = *m.NetworkPage();
    auto gatewayShows = [&page](const std::wstring& text) {
        return [&page, text] { return page.GetDlgItem(1348)->GetWindowText() == text; };
    };
    // Both ports as the NVR reports them, the new gateway, DNS 1 kept and DNS 2 empty.
    auto setNet = [] {
        // A count of ports, then for each its number, address, mask and two zeros, then the
        // gateway and the two name servers. A port takes 17 bytes, so the payload is 4 + 2 * 17 +
        // 12 = 50 bytes.
        return Wire()
            .U32(2)
            .U8(1).U32(Ip(127, 0, 10, 2)).U32(0xFFFFFF00).U32(0).U32(0)
            .U8(2).U32(Ip(127, 0, 11, 2)).U32(0xFFFFFF00).U32(0).U32(0)
            .U32(Ip(127, 0, 10, 254)).U32(Ip(127, 0, 10, 53)).U32(0)
            .Get();
    };
    // The first three rows check both that the new page shows and that the one before it is gone.
    // With masks of 0xFFFFFF00 the third octet decides the gateway rows: 12 matches neither port,
    // 11 matches port 2, which is not connected, and 10 matches port 1, so that one goes out.
    std::vector<PressRow> table = {
        TabRow(1331, 94, [&m] { return m.TimePage()->IsWindowVisible() && !m.NetworkPage()->IsWindowVisible(); }),
        TabRow(1332, 96, [&m] { return m.RoutePage()->IsWindowVisible() && !m.TimePage()->IsWindowVisible(); }),
        TabRow(1330, 68, [&m] { return m.NetworkPage()->IsWindowVisible() && !m.RoutePage()->IsWindowVisible(); }),
        // The tab already shown asks nothing again.
        TabRow(1330, 0, [&m] { return m.CurrentTab() == CDlgNVRNetWorkMgr::kNetworkTab; }),
        {.control = "refresh", .window = ItemOf(page, 1135), .request = 68, .bytes = [] { return Bytes{}; },
         .after = gatewayShows(L"127.0.10.1")},
        {.control = "apply, nothing changed", .window = ItemOf(page, 1134), .balloon = GetLangText(IDS_NO_MODIFY)},
        // Port 1 is the connected one: a gateway outside its subnet is refused.
        {.control = "apply, gateway in no port's subnet", .window = ItemOf(page, 1134),
         .before = Retyping(page, 1348, L"127.0.12.1"), .balloon = GetLangText(IDS_NETWORK_SEGMT_SANE)},
        {.control = "apply, gateway of port 2 only", .window = ItemOf(page, 1134),
         .before = Retyping(page, 1348, L"127.0.11.1"), .balloon = GetLangText(IDS_NETWORK_SEGMT_SANE)},
        {.control = "apply", .window = ItemOf(page, 1134), .before = Retyping(page, 1348, L"127.0.10.254"),
         .request = 70, .bytes = setNet,
         .balloon = GetLangText(IDS_APPLY_SUCCESS), .after = gatewayShows(L"127.0.10.254")},
    };
    Run(table, m);
}

// The rows pick a zone and apply it with the server as it was, then choose another server and
// apply that with the zone kept. The apply with nothing changed has to follow them: it shows that
// the page takes what was last applied as its new starting point.
void NetworkClickTable::WalkTimePage()
{
    CDlgNVRNTPSet& page = *manager->TimePage();
    auto& tree = *dynamic_cast<CTreeCtrl*>(page.GetDlgItem(1411));
    auto& servers = *dynamic_cast<CComboBox*>(page.GetDlgItem(1370));
    // The server box below is set to the same index, 3; the two must stay alike, or the expected
    // payload names another server than the one picked.
    const std::string builtIn = CDlgNVRNTPSet::BuiltInServers()[3];
    auto setServer = [](const std::string& server, const std::string& zone) {
        return [server, zone] {
            return Wire().U8(static_cast<uint32_t>(server.size())).Text(server).U8(static_cast<uint32_t>(zone.size())).Text(zone).Get();
        };
    };
    // These look their items up on each call. The table is built before the tab is even pressed,
    // so a handle taken here would be from before the search changed the tree.
    auto europe = [&tree] { return FindChild(tree, nullptr, L"Europe"); };
    auto france = [&tree, europe] { return FindChild(tree, europe(), L"France"); };
    auto paris = [&tree, france] { return FindChild(tree, france(), L"Paris"); };
    // The lower bound for the clock sent at the end. It is taken before the walk, so the 10
    // seconds allowed there must cover all the rows up to that press.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    std::vector<PressRow> table = {
        TabRow(1331, 94, [&page] { return page.IsWindowVisible() != FALSE; }),
        // The search narrows the tree to the region of the city typed; Enter starts it.
        {.control = "Europe's button after a search", .window = ItemOf(page, 1411),
         .at = [&tree, europe] { return TreeButtonPoint(tree, europe()); },
         .before = [&page] {
             // Typed key by key: Enter searches only while the box has the keyboard focus.
             pagetest::ActivateWindowOf(pagetest::Item(page, 1412));
             pagetest::Retype(pagetest::Item(page, 1412), L"Paris");
             // The search runs before the row's own press, which then goes to Europe's button.
             // That button toggles, so the press expands Europe only if the search left it
             // collapsed.
             uidrive::PressKey(uidrive::Key::enter);
         },
         .after = [&tree, europe] { return Expanded(tree, europe()) && tree.GetNextSiblingItem(europe()) == nullptr; }},
        {.control = "France's button", .window = ItemOf(page, 1411),
         .at = [&tree, france] { return TreeButtonPoint(tree, france()); },
         .after = [&tree, france] { return Expanded(tree, france()); }},
        {.control = "Paris", .window = ItemOf(page, 1411), .at = [&tree, paris] { return pagetest::TreeItemPoint(tree, paris()); },
         .after = [&tree, paris] { return tree.GetSelectedItem() == paris(); }},
        // The server as the box shows it (the NVR's, no built-in one), the city's zone.
        {.control = "apply the zone", .window = ItemOf(page, 1134), .request = 74,
         .bytes = setServer("pool.ntp.invalid", "Europe/Paris"), .balloon = GetLangText(IDS_APPLY_SUCCESS),
         .after = [&page] { return page.GetDlgItem(1414)->GetWindowText() == L"Europe - France - Paris"; }},
    };
    Append(table, pagetest::ChooseRows(page, 1370, 3, [&servers] { return servers.GetCurSel() == 3; }));
    Append(table, {
        {.control = "apply the server", .window = ItemOf(page, 1134), .request = 74,
         .bytes = setServer(builtIn, "Europe/Paris"), .balloon = GetLangText(IDS_APPLY_SUCCESS)},
        {.control = "apply, nothing changed", .window = ItemOf(page, 1134), .balloon = GetLangText(IDS_NO_MODIFY)},
        // The computer's clock now, in seconds and microseconds.
        {.control = "set the NVR's clock", .window = ItemOf(page, 1366), .request = 100,
         .balloon = GetLangText(IDS_APPLY_SUCCESS),
         .after = [this, before] {
             const Bytes& sent = nvr.lastPayloads[100];
             if (sent.size() != 8)
                 return false;
             const uint32_t seconds = static_cast<uint32_t>(sent[0] << 24 | sent[1] << 16 | sent[2] << 8 | sent[3]);
             const uint32_t micros = static_cast<uint32_t>(sent[4] << 24 | sent[5] << 16 | sent[6] << 8 | sent[7]);
             // The microseconds must be whole milliseconds within one second: 250000 passes,
             // 250001 and 1000000 do not.
             return seconds >= before && seconds <= before + 10 && micros % 1000 == 0 && micros < 1000000;
         }},
    });
    Run(table, page);
}

void NetworkClickTable::WalkRoutesPage()
{
    CDlgNVRRouteSet& page = *manager->RoutePage();
    auto& list = *dynamic_cast<CListCtrl*>(page.GetDlgItem(1355));
    auto& ports = *dynamic_cast<CComboBox*>(page.GetDlgItem(1361));
    auto route = [](uint8_t operation) {
        return [operation] { return Wire().U8(operation).U8(1).U32(Ip(127, 0, 20, 0)).U32(0xFFFFFF00).Get(); };
    };
    // The press on the fixed route fills the fields that the next two rows use. Adding at once is
    // refused as the same network; then only the network is retyped, so port 1 and the mask in the
    // payload are those taken over from the fixed route.
    std::vector<PressRow> table = {
        TabRow(1332, 96, [&list] { return list.GetItemCount() == 1; }),
        // The NVR's fixed route: its values come into the fields, and it cannot be deleted.
        {.control = "fixed route", .window = ItemOf(page, 1355), .at = [&list] { return pagetest::RowPoint(list, 0); },
         .after = [&] {
             return page.GetDlgItem(1127)->GetWindowText() == L"127.0.10.0" && ports.GetCurSel() == 0 &&
                    !Enabled(page, 1357);
         }},
        {.control = "add the same network", .window = ItemOf(page, 1356), .balloon = GetLangText(IDS_ROUTE_SEGMT_UNSANE)},
        {.control = "add", .window = ItemOf(page, 1356), .before = Retyping(page, 1127, L"127.0.20.0"), .request = 72,
         .bytes = route(1), .balloon = GetLangText(IDS_APPLY_SUCCESS),
         .after = [&] { return list.GetItemCount() == 2 && ports.GetCurSel() == -1 && page.GetDlgItem(1127)->GetWindowText().empty(); }},
        {.control = "added route", .window = ItemOf(page, 1355), .at = [&list] { return pagetest::RowPoint(list, 1); },
         .after = [&] { return page.GetDlgItem(1127)->GetWindowText() == L"127.0.20.0" && Enabled(page, 1357); }},
    };
    // A deletion names the route's own port, whatever the list shows.
    Append(table, pagetest::ChooseRows(page, 1361, 1, [&ports] { return ports.GetCurSel() == 1; }));
    // The port box now stands on index 1, which is port 2, while the payload expected still has
    // port 1. The cancelled press comes first and must leave both routes, so that the second still
    // has one to delete.
    Append(table, {
        {.control = "delete, not confirmed", .window = ItemOf(page, 1357), .before = [this] { messages.answers = {IDCANCEL}; },
         .message = GetLangText(IDS_CONFIRM_DEL), .after = [&list] { return list.GetItemCount() == 2; }},
        {.control = "delete", .window = ItemOf(page, 1357), .before = [this] { messages.answers = {IDOK}; }, .request = 72,
         .bytes = route(2), .balloon = GetLangText(IDS_APPLY_SUCCESS), .message = GetLangText(IDS_CONFIRM_DEL),
         .after = [&list] { return list.GetItemCount() == 1; }},
    });
    Run(table, page);
}

// The tabs, then each page they show, the network tab's first; each walk ends with every
// control of its page pressed.
TEST_F(NetworkClickTable, TabsAndTheirPages)
{
    const auto started = std::chrono::steady_clock::now();
    // The first walk ends on the network tab and the second on the routes tab, so the press that
    // opens the next walk meets a tab not yet shown and sends its query.
    WalkInterfacesPage();
    WalkRoutesPage();
    WalkTimePage();
    pagetest::RecordWalk(rows, started);
}

class WebManagedClickTable : public NetworkClickTable {
protected:
    void SetUp() override
    {
        variant = 2;
        NetworkClickTable::SetUp();
    }
};

TEST_F(WebManagedClickTable, TheLinkInPlaceOfTheNetworkAndRoutesPages)
{
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::vector<std::string>> opened;
    // The hook keeps each command line for the check of the link's row. It holds a reference to
    // `opened`, so it has to be removed before this test ends.
    platform::SetSpawnHook([&opened](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    CDlgNVRNetWorkMgr& m = *manager;
    CDlgSuseNetMgr& link = *m.LinkPage();
    const uint32_t a = address;
    const std::string url = "https://" + std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." +
                            std::to_string((a >> 8) & 0xFF) + "." + std::to_string(a & 0xFF) + ":2004";
    // The link is pressed first because the page opens on the network tab, where it already shows.
    // The last row comes from the time tab, which hid the link, so it proves that the link comes
    // back.
    const std::vector<PressRow> table = {
        {.control = "the link", .window = [&link] { return link.Link().GetSafeHwnd(); },
         .after = [&opened, url] { return opened.size() == 1 && opened[0] == std::vector<std::string>{"xdg-open", url}; }},
        TabRow(1332, 0, [&m] { return m.LinkPage()->IsWindowVisible() && !m.RoutePage()->IsWindowVisible(); }),
        TabRow(1331, 94, [&m] { return m.TimePage()->IsWindowVisible() && !m.LinkPage()->IsWindowVisible(); }),
        TabRow(1330, 0, [&m] { return m.LinkPage()->IsWindowVisible() && !m.NetworkPage()->IsWindowVisible(); }),
    };
    Run(table, m);
    platform::SetSpawnHook(nullptr);
    pagetest::RecordWalk(rows, started);
}

}  // namespace
