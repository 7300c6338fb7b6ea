// The network management page and its tabs against nvrsim over TCP: which page each tab shows
// by device variant, the interfaces page's checks and round trips, and the routes page.
#include "CDlgNVRNTPSet.h"
#include "CDlgNVRNetWorkMgr.h"
#include "CDlgNVRNetworkSet.h"
#include "CDlgNVRRouteSet.h"
#include "CDlgSuseNetMgr.h"
#include "ConfigPageFixture.h"
#include "TabOrder.h"
#include "UserInput.h"
#include "platform/files/spawn.h"
#include "textkeys/LangKeys.h"

#include <string>
#include <vector>

namespace {

using pagetest::ConfigPage;

// The first octet lands in the top byte: Ip(10, 0, 0, 5) is 0x0A000005.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

// The tests work the pages through their methods, messages and input, then compare what the page
// shows, how many requests of a code were sent, and what `state.settings` of the simulated NVR
// holds. Manager() has to come first, as it shows the page; after a step that sends something,
// Drain() has to run before its effects are read. Derived fixtures change `variant` before SetUp
// copies it to the NVR.
class NetworkPages : public ConfigPage {
protected:
    void SetUp() override
    {
        nvr.variant = variant;
        ConfigPage::SetUp();
    }
    CDlgNVRNetWorkMgr& Manager() { return Show<CDlgNVRNetWorkMgr>(15); }
    void Tab(CDlgNVRNetWorkMgr& manager, int button)
    {
        Click(manager, button);
        Drain();
    }

    uint8_t variant = 1;
};

TEST_F(NetworkPages, OwnPagesQueryOnEveryNewTabAndTheShownTabSendsNothing)
{
    CDlgNVRNetWorkMgr& manager = Manager();
    EXPECT_EQ(manager.CurrentTab(), CDlgNVRNetWorkMgr::kNetworkTab);
    EXPECT_TRUE(manager.NetworkPage()->IsWindowVisible());
    EXPECT_FALSE(manager.LinkPage()->IsWindowVisible());
    EXPECT_EQ(Sent(68), 1u);
    Tab(manager, 1330);
    EXPECT_EQ(Sent(68), 1u);
    Tab(manager, 1332);
    EXPECT_TRUE(manager.RoutePage()->IsWindowVisible());
    EXPECT_FALSE(manager.NetworkPage()->IsWindowVisible());
    EXPECT_EQ(Sent(96), 1u);
    Tab(manager, 1331);
    EXPECT_TRUE(manager.TimePage()->IsWindowVisible());
    EXPECT_EQ(Sent(102), 1u);
    EXPECT_EQ(Sent(94), 1u);
    // The clocks run while the time tab shows, and stop with another tab or another page.
    Advance(3000);
    // One query when the tab opened and one for each of the 3 seconds since.
    EXPECT_EQ(Sent(102), 4u);
    Tab(manager, 1332);
    Advance(3000);
    EXPECT_EQ(Sent(102), 4u);
    Tab(manager, 1331);
    // The page is replaced while its time tab is the one shown, so it is the page going, not a
    // change of tab, that has to stop the clock.
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 16, 0);
    Drain();
    EXPECT_FALSE(manager.IsWindowVisible());
    // Counts restart at zero here, so the 0 below covers only the time the page was hidden, and
    // the 1 after coming back is a new query.
    ForgetRequests();
    Advance(3000);
    EXPECT_EQ(Sent(102), 0u);
    // Coming back starts on the network tab with a new query.
    Show<CDlgNVRNetWorkMgr>(15);
    EXPECT_EQ(manager.CurrentTab(), CDlgNVRNetWorkMgr::kNetworkTab);
    EXPECT_EQ(Sent(68), 1u);
}

// The tabs go by the arrows as a tab control's do: whenever the chosen page's readings come
// back refused, after the key, and whenever the time page's clock asks again, the keys stay on
// the tab chosen. What the user does in a page still leads the keys to the field at fault.
TEST_F(NetworkPages, ATabChosenByTheArrowsKeepsTheKeysWhateverItsPageHears)
{
    // Set before the page is shown, so its very first query is refused too.
    for (const uint16_t code : {68, 94, 96, 102})
        nvr.knobs[code].refuseWith = 1;
    CDlgNVRNetWorkMgr& manager = Manager();
    const auto focus = [] { return ::GetDlgCtrlID(::GetFocus()); };
    const HWND first = manager.GetDlgItem(1330)->GetSafeHwnd();
    ASSERT_EQ(uidrive::Click(first), first);
    Drain();
    ASSERT_EQ(focus(), 1330);
    // The keys go to the routes tab and back, so the time tab is entered from both sides, and the
    // walk ends on the network tab that the second half of the test needs.
    const std::pair<uidrive::Key, int> steps[] = {
        {uidrive::Key::right, 1331}, {uidrive::Key::right, 1332}, {uidrive::Key::left, 1331}, {uidrive::Key::left, 1330}};
    for (const auto& [key, tab] : steps) {
        SCOPED_TRACE(tab);
        balloons.shown.clear();
        // Holding the replies splits the step in two: first the key alone must have moved the
        // focus, with a query known to be under way; then the refusal arrives and must not move
        // it.
        server->holdReplies = true;
        uidrive::PressKey(key);
        EXPECT_EQ(focus(), tab);
        ASSERT_GT(server->HeldReplies(), 0u);
        // Lifted before the release, so that later replies, such as those to the clock's queries,
        // come through without being held.
        server->holdReplies = false;
        server->ReleaseHeld(false);
        Drain();
        EXPECT_FALSE(balloons.shown.empty()) << "the refusal is told";
        EXPECT_EQ(focus(), tab);
        Advance(1000);
        EXPECT_EQ(focus(), tab);
    }

    nvr.knobs.clear();
    CDlgNVRNetworkSet& page = *manager.NetworkPage();
    // The page has had nothing but refusals so far; with the knobs cleared this fills it, and the
    // gateway typed next is then a change to check.
    page.Refresh();
    Drain();
    Type(page, 1348, L"192.168.1.0");
    const HWND apply = page.GetDlgItem(1134)->GetSafeHwnd();
    // The button gets the focus by the keyboard and is pressed with Space, so the focus starts on
    // the button and the jump to the gateway field can come only from the refused check.
    ASSERT_EQ(pagetest::TabInto({apply}), apply);
    uidrive::PressKey(uidrive::Key::space);
    EXPECT_EQ(Balloon(), GetLangText(IDS_IP_INVALID));
    EXPECT_EQ(focus(), 1348);
}

class WebManagedNvr : public NetworkPages {
protected:
    void SetUp() override
    {
        variant = 2;
        NetworkPages::SetUp();
    }
};

TEST_F(WebManagedNvr, NetworkAndRoutesShowTheLinkWhichHandsTheNvrsAddressToTheOpener)
{
    std::vector<std::vector<std::string>> opened;
    platform::SetSpawnHook([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    CDlgNVRNetWorkMgr& manager = Manager();
    EXPECT_TRUE(manager.LinkPage()->IsWindowVisible());
    Tab(manager, 1332);
    EXPECT_TRUE(manager.LinkPage()->IsWindowVisible());
    EXPECT_FALSE(manager.RoutePage()->IsWindowVisible());
    EXPECT_EQ(Sent(68) + Sent(96), 0u);
    const std::wstring url = manager.LinkPage()->Link().GetURL();
    const uint32_t a = address;
    EXPECT_EQ(url, L"https://" + std::to_wstring(a >> 24) + L"." + std::to_wstring((a >> 16) & 0xFF) + L"." +
                       std::to_wstring((a >> 8) & 0xFF) + L"." + std::to_wstring(a & 0xFF) + L":2004");
    CTsHyperLink& link = manager.LinkPage()->Link();
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // Removed before the assertion below: that one leaves the test when it fails, and the hook
    // would be left holding a reference to a local vector that is gone.
    platform::SetSpawnHook(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    // Only the last argument is compared; the program named before it is not looked at here. The
    // URL holds plain ASCII, so it can be narrowed character by character.
    EXPECT_EQ(opened[0].back(), std::string(url.begin(), url.end()));
    Tab(manager, 1331);
    EXPECT_TRUE(manager.TimePage()->IsWindowVisible());
    EXPECT_FALSE(manager.LinkPage()->IsWindowVisible());
}

TEST_F(WebManagedNvr, PhotographsOfTheLinkInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        MakeHost(language);
        CDlgNVRNetWorkMgr& manager = Manager();
        Shoot(*manager.LinkPage(), 200, "link");
    }
}

// Variant 5 is neither 1, which has its own pages, nor 2, which has the link. It shows that the
// manager falls back to neither of them for a value it does not know.
class UnknownVariantNvr : public NetworkPages {
protected:
    void SetUp() override
    {
        variant = 5;
        NetworkPages::SetUp();
    }
};

TEST_F(UnknownVariantNvr, NetworkAndRoutesStayEmptyWhileTimeWorks)
{
    CDlgNVRNetWorkMgr& manager = Manager();
    for (const int tab : {1330, 1332}) {
        Tab(manager, tab);
        EXPECT_FALSE(manager.NetworkPage()->IsWindowVisible());
        EXPECT_FALSE(manager.RoutePage()->IsWindowVisible());
        EXPECT_FALSE(manager.LinkPage()->IsWindowVisible());
    }
    EXPECT_EQ(Sent(68) + Sent(96), 0u);
    Tab(manager, 1331);
    EXPECT_TRUE(manager.TimePage()->IsWindowVisible());
    EXPECT_EQ(Text(*manager.TimePage(), 1363), L"2012-12-21 00:00:00");
}

// --- network interfaces ---

TEST_F(NetworkPages, InterfacesShowWhatTheNvrReports)
{
    CDlgNVRNetworkSet& page = *Manager().NetworkPage();
    EXPECT_EQ(Text(page, 1332), L"127.0.10.2");
    EXPECT_EQ(Text(page, 1337), L"255.255.255.0");
    EXPECT_EQ(Text(page, 1339), L"00:1A:2B:3C:4D:01");
    EXPECT_EQ(Text(page, 1343), L"00:1A:2B:3C:4D:02");
    EXPECT_EQ(Label(page, 1345), GetLangText(IDS_NETWORK_CONNECT));
    EXPECT_EQ(Label(page, 1347), GetLangText(IDS_NETWORK_DISCONNECT));
    // Colours are stored as 0x00BBGGRR: 0xC800 is a green of 200, 0xFF is full red.
    EXPECT_EQ(Colour(page, 1345), 0xC800u);
    EXPECT_EQ(Colour(page, 1347), 0xFFu);
    EXPECT_EQ(Text(page, 1348), L"127.0.10.1");
    EXPECT_EQ(Text(page, 1349), L"127.0.10.53");
    EXPECT_FALSE(Enabled(page, 1350));  // no second name server
}

TEST_F(NetworkPages, ThreePortsAreIgnoredAndAPortOtherThanOneOrTwoFillsNothing)
{
    CDlgNVRNetworkSet& page = *Manager().NetworkPage();
    // The third entry makes the report longer than the page's two ports. The whole of it is passed
    // over, gateway included, and without a balloon.
    state.settings.interfaces.push_back({3, 1, {}, Ip(127, 0, 12, 2), 0xFFFFFF00, 0, 0});
    page.Refresh();
    Drain();
    EXPECT_FALSE(Enabled(page, 1332));
    EXPECT_EQ(Text(page, 1348), L"");
    EXPECT_EQ(Label(page, 1345), GetLangText(IDS_NONE));
    EXPECT_TRUE(balloons.shown.empty());

    // One port, but numbered 7: the port fields stay empty, while the gateway, which belongs to no
    // single port, still shows.
    state.settings.interfaces = {{7, 1, {1, 2, 3, 4, 5, 6}, Ip(127, 0, 12, 2), 0xFFFFFF00, 0, 0}};
    page.Refresh();
    Drain();
    EXPECT_FALSE(Enabled(page, 1332));
    EXPECT_FALSE(Enabled(page, 1131));
    EXPECT_EQ(Text(page, 1339), L"");
    EXPECT_EQ(Text(page, 1348), L"127.0.10.1");
    // Applied, the unknown port goes back with what it reported.
    Type(page, 1348, L"127.0.12.1");
    // The new gateway lies in port 7's own subnet, third octet 12, and so passes the check though
    // the page shows nothing of that port.
    page.OnApply();
    Drain();
    EXPECT_EQ(state.settings.gateway, Ip(127, 0, 12, 1));
    EXPECT_EQ(state.settings.interfaces[0].address, Ip(127, 0, 12, 2));
}

struct SegmentCase {
    const char* name;
    std::vector<nvrsim::SimInterface> ports;
    std::wstring gateway;
    std::wstring expected;  // the balloon's key text, or empty when the setting goes out
};

TEST_F(NetworkPages, SegmentChecksRefuseGatewaysAndSubnetsThatCannotWork)
{
    CDlgNVRNetworkSet& page = *Manager().NetworkPage();
    // The second value is the link: 1 is connected, 2 is not.
    const nvrsim::SimInterface up1{1, 1, {}, Ip(192, 168, 1, 10), 0xFFFFFF00, 0, 0};
    const nvrsim::SimInterface wide1{1, 1, {}, Ip(10, 0, 0, 5), 0xFF000000, 0, 0};
    const nvrsim::SimInterface down1{1, 2, {}, Ip(192, 168, 1, 10), 0xFFFFFF00, 0, 0};
    const nvrsim::SimInterface up2{2, 1, {}, Ip(192, 168, 2, 10), 0xFFFFFF00, 0, 0};
    const nvrsim::SimInterface down2{2, 2, {}, Ip(192, 168, 2, 10), 0xFFFFFF00, 0, 0};
    const nvrsim::SimInterface sameNet2{2, 2, {}, Ip(192, 168, 1, 20), 0xFFFFFF00, 0, 0};
    // Under 0xFFFFFF00 the third octet names the subnet. Two ports in subnet 1 are refused even
    // with port 2 down. With only port 2 up, a gateway in subnet 1 is refused and one in subnet 2
    // passes; with neither up, a match with port 2 is enough. `wide1` has the mask 0xFF000000, so
    // there the first octets decide: 192 against 10.
    const SegmentCase cases[] = {
        {"gateway ending in 0", {up1}, L"192.168.1.0", GetLangText(IDS_IP_INVALID)},
        {"one port, gateway in its subnet", {up1}, L"192.168.1.1", L""},
        {"one port, gateway outside", {wide1}, L"192.168.1.1", GetLangText(IDS_NETWORK_SEGMT_SANE)},
        {"two ports in one subnet", {up1, sameNet2}, L"192.168.1.1", GetLangText(IDS_NETWORK_SEGMT_UNSANE)},
        {"gateway in neither", {up1, up2}, L"192.168.3.1", GetLangText(IDS_NETWORK_SEGMT_SANE)},
        {"only port 2 up, gateway in port 1's subnet", {down1, up2}, L"192.168.1.1", GetLangText(IDS_NETWORK_SEGMT_SANE)},
        {"only port 2 up, gateway in its subnet", {down1, up2}, L"192.168.2.1", L""},
        {"neither up, gateway in port 2's subnet", {down1, down2}, L"192.168.2.1", L""},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.settings.interfaces = c.ports;
        state.settings.gateway = Ip(192, 168, 9, 9);  // so that every gateway typed is a change
        page.Refresh();
        Drain();
        Type(page, 1348, c.gateway);
        // Cleared after the refresh, so the requests and balloons judged below come from this
        // apply alone.
        ForgetRequests();
        balloons.shown.clear();
        page.OnApply();
        Drain();
        if (c.expected.empty()) {
            EXPECT_EQ(Sent(70), 1u);
            // front() on an empty list would be undefined, so no balloon reads as empty text and
            // fails the comparison.
            EXPECT_EQ(balloons.shown.empty() ? L"" : balloons.Texts().front(), GetLangText(IDS_APPLY_SUCCESS));
        } else {
            EXPECT_EQ(Sent(70), 0u);
            EXPECT_EQ(Balloon(), c.expected);
        }
    }
}

TEST_F(NetworkPages, ApplyingSendsEmptyNameServersAsZeroAndTheNextQueryShowsTheNvrsValues)
{
    CDlgNVRNetworkSet& page = *Manager().NetworkPage();
    page.OnApply();
    EXPECT_EQ(Balloon(), GetLangText(IDS_NO_MODIFY));
    EXPECT_EQ(Sent(70), 0u);

    Type(page, 1349, L"not an address");
    page.OnApply();
    EXPECT_EQ(Balloon(), GetLangText(IDS_IP_INVALID));

    // Two changes go out in one apply. The gateway still lies in port 1's subnet under the new
    // address, so the subnet check passes.
    Type(page, 1332, L"127.0.10.7");
    Type(page, 1349, L"");
    page.OnApply();
    Drain();
    EXPECT_EQ(Balloon(), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_EQ(state.settings.interfaces[0].address, Ip(127, 0, 10, 7));
    EXPECT_EQ(state.settings.nameServer1, 0u);
    EXPECT_EQ(Sent(68), 2u);  // the tab's query and the one after the change
    EXPECT_EQ(Text(page, 1332), L"127.0.10.7");
    EXPECT_FALSE(Enabled(page, 1349));
}

// --- routes ---

TEST_F(NetworkPages, RoutesRefuseBadInputAndKeepFixedRoutes)
{
    CDlgNVRNetWorkMgr& manager = Manager();
    Tab(manager, 1332);
    CDlgNVRRouteSet& page = *manager.RoutePage();
    CListCtrl& list = *dynamic_cast<CListCtrl*>(page.GetDlgItem(1355));
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 3), GetLangText(IDS_DEL_DENY));
    struct Case {
        const wchar_t* address;
        const wchar_t* mask;
        int port;  // index in the port list, -1 none
        std::wstring expected;
    } const cases[] = {
        {L"0.0.0.0", L"255.255.255.0", 0, GetLangText(IDS_IP_INVALID)},
        {L"255.255.255.255", L"255.255.255.0", 0, GetLangText(IDS_IP_INVALID)},
        {L"10.1.0.0", L"255.0.255.0", 0, GetLangText(IDS_MASK_INVALID)},
        {L"127.0.10.9", L"255.255.255.0", 1, GetLangText(IDS_ROUTE_SEGMT_UNSANE)},  // the fixed route's network, other port
        {L"10.1.0.0", L"255.255.0.0", -1, L""},                                      // no port: nothing at all
    };
    // The third mask is refused because its ones have a gap: 0xFF00FF00. The fourth address masked
    // with 0xFFFFFF00 loses its 9 and becomes the fixed route's network, and choosing the other
    // port does not help.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address, c.address + wcslen(c.address)));
        Type(page, 1127, c.address);
        Type(page, 1128, c.mask);
        dynamic_cast<CComboBox*>(page.GetDlgItem(1361))->SetCurSel(c.port);
        balloons.shown.clear();
        page.OnAdd();
        Drain();
        EXPECT_EQ(balloons.Last(), c.expected);
        EXPECT_EQ(Sent(72), 0u);
    }

    // A deletable route added, shown after the NVR's answer, then deleted.
    Type(page, 1127, L"10.1.0.0");
    Type(page, 1128, L"255.255.0.0");
    // Index 1 in the port list is port 2, which is what the NVR must hold afterwards.
    dynamic_cast<CComboBox*>(page.GetDlgItem(1361))->SetCurSel(1);
    page.OnAdd();
    Drain();
    EXPECT_EQ(Balloon(), GetLangText(IDS_APPLY_SUCCESS));
    ASSERT_EQ(state.settings.routes.size(), 2u);
    EXPECT_EQ(state.settings.routes[1].port, 2);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 3), GetLangText(IDS_DEL_ALLOW));

    // The fixed route: its click disables delete, and delete refuses it.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The notice names the list and the click but no row, so the selection set just before is what
    // tells the page which route is meant.
    NMHDR click{list.GetSafeHwnd(), 1355, NM_CLICK};
    page.SendMessage(WM_NOTIFY, 1355, reinterpret_cast<LPARAM>(&click));
    EXPECT_FALSE(Enabled(page, 1357));
    EXPECT_EQ(Text(page, 1127), L"127.0.10.0");
    // With an OK waiting as the answer, the refusal can't come from a question left unconfirmed.
    messages.answers = {IDOK};
    page.OnDelete();
    EXPECT_EQ(Balloon(), GetLangText(IDS_DEL_DENY));

    // The first row is deselected by hand, so that the second is the only one selected.
    list.SetItemState(0, 0, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    page.SendMessage(WM_NOTIFY, 1355, reinterpret_cast<LPARAM>(&click));
    EXPECT_TRUE(Enabled(page, 1357));
    page.OnDelete();  // cancelled
    Drain();
    // Still the 1 from the addition: neither the refused deletion nor the cancelled one sent
    // anything.
    EXPECT_EQ(Sent(72), 1u);
    messages.answers = {IDOK};
    page.OnDelete();
    Drain();
    EXPECT_EQ(state.settings.routes.size(), 1u);
    EXPECT_EQ(list.GetItemCount(), 1);
}

// --- photographs ---

TEST_F(NetworkPages, PhotographsOfEveryTabInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        MakeHost(language);
        CDlgNVRNetWorkMgr& manager = Manager();
        EXPECT_TRUE(manager.NetworkPage()->IsWindowVisible());
        EXPECT_EQ(Text(*manager.NetworkPage(), 1332), L"127.0.10.2");
        Shoot(manager, 188, "network");
        Shoot(*manager.NetworkPage(), 189, "interfaces");
        Tab(manager, 1331);
        Shoot(manager, 188, "time");
        Shoot(*manager.TimePage(), 191, "clock");
        Tab(manager, 1332);
        EXPECT_EQ(dynamic_cast<CListCtrl*>(manager.RoutePage()->GetDlgItem(1355))->GetItemCount(), 1);
        Shoot(manager, 188, "routes");
        Shoot(*manager.RoutePage(), 190, "routes");
    }
}

}  // namespace
