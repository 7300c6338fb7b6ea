// The shell's windows worked by pointer presses at each control's place: the start window
// with its selection page, the main window with its tabs, its NVR list and its popups, the
// add-by-address, password and conflicts popups; what each press checks, sends and shows.
#include "CDlgAbout.h"
#include "CDlgAddNVR.h"
#include "CDlgConflictNVR.h"
#include "CDlgNVRList.h"
#include "CDlgNVRPassword.h"
#include "CDlgSelLang.h"
#include "CDlgSelectNVR.h"
#include "CDlgStartup.h"
#include "CSetupDlg.h"
#include "CfgErrorText.h"
#include "ClickTable.h"
#include "LangChoice.h"
#include "LangText.h"
#include "ShellFixture.h"
#include "textkeys/LangKeys.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>

namespace shelltest {
namespace {

using pagetest::Bytes;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

// Makes the comparison of control names independent of the order in which a walk reports them.
// Equal names collapse into one.
std::set<std::string> AsSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

// Fixture that ties a press walk to what the shell fixture holds: the simulated NVR, the balloons
// shown and the messages asked. Tests build their own rows and run them through one walk, so that
// it can also tell which controls were left unpressed.
class ShellClickTable : public ShellTest {
protected:
    // Each callback reads the fixture at the moment it is called, and the balloon and message
    // lists are handed over as copies, so a later press cannot alter a list already taken. The
    // callbacks hold `this`, so a walk must not outlive its fixture.
    pagetest::PressWalk Walk()
    {
        pagetest::PressWatch watch;
        watch.nvr = &nvr;
        watch.balloons = [this] { return balloons.texts; };
        watch.messages = [this] { return messages.asked; };
        watch.settle = [this] { Rest(); };
        return pagetest::PressWalk(std::move(watch));
    }
};

// Tries one popup three times, with the refused entries first: the press that succeeds hides the
// popup and lists the NVR, after which the `!listed()` checks could no longer hold. The time taken
// and the number of rows are recorded as test properties.
TEST_F(ShellClickTable, AddByAddressPopup)
{
    const auto started = std::chrono::steady_clock::now();
    const uint16_t port = StartNvr();
    auto popup = std::make_unique<CDlgAddNVR>(nullptr);
    ASSERT_TRUE(popup->Create(CDlgAddNVR::IDD, nullptr));
    popup->ShowWindow(SW_SHOW);
    CDlgAddNVR& p = *popup;
    // Returns a closure that types the three fields when it is run, not when the table is built.
    // The texts are copied into it, while the popup is held by reference and has to stay alive
    // until the walk ends.
    auto fill = [&p](std::wstring address, std::wstring port_text, std::wstring password) {
        return [&p, address, port_text, password] {
            pagetest::Retype(p.AddressEdit().GetSafeHwnd(), address);
            pagetest::Retype(p.PortEdit().GetSafeHwnd(), port_text);
            pagetest::Retype(p.PasswordEdit().GetSafeHwnd(), password);
        };
    };
    auto connect = [&p] { return p.ConnectButton().GetSafeHwnd(); };
    // Matches by address alone, so an entry with this test's address counts whatever its port is.
    auto listed = [this] {
        for (CNVRCmdIntra* n : hub.GetNVRList())
            if (n->GetIP() == NvrAddress())
                return true;
        return false;
    };
    // Port 0 and the octet 300, which is above 255, must each bring their own balloon and leave
    // the list without the NVR. Only the last row uses the port the simulated NVR really listens
    // on, and it waits because the popup hides only after the exchange with the NVR.
    const std::vector<PressRow> table = {
        {.control = "connect, port 0", .window = connect, .before = fill(NvrAddressText(), L"0", L"admin"),
         .balloon = GetLangText(IDS_PORT_INVALID), .after = [&] { return !listed(); }},
        {.control = "connect, address out of range", .window = connect, .before = fill(L"300.1.1.1", L"9800", L"admin"),
         .balloon = GetLangText(IDS_IP_INVALID), .after = [&] { return !listed(); }},
        {.control = "connect", .window = connect, .before = fill(NvrAddressText(), std::to_wstring(port), L"admin"),
         .request = pagetest::kAnyRequests,
         .after = [&] { return Wait([&] { return !p.IsWindowVisible(); }) && listed(); }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);

    // A second popup closed with its close button.
    auto second = std::make_unique<CDlgAddNVR>(nullptr);
    ASSERT_TRUE(second->Create(CDlgAddNVR::IDD, nullptr));
    second->ShowWindow(SW_SHOW);
    CDlgAddNVR& s = *second;
    constexpr int kClose = 1105;
    walk.Run({{.control = "close", .window = [&s] { return s.GetDlgItem(kClose)->GetSafeHwnd(); },
               .after = [&s] { return !s.IsWindowVisible(); }}});
    // The close row is run apart from the table, hence the one added: 3 + 1 = 4.
    RecordProperty("rows", static_cast<int>(table.size() + 1));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// The ways to the shell's windows a user takes, shared by the tables below.
class ShellWindowsClickTable : public ShellClickTable {
protected:
    // The start window goes before the base class stops the hub and releases the window manager.
    // Removing the language file keeps a language stored by one test from reaching the next; a
    // file that is not there is no error for `remove`, so tests that store nothing pass here too.
    void TearDown() override
    {
        startup.reset();
        std::filesystem::remove(std::filesystem::path(RIVOZOR_SHOT_DIR) / "RivozorCfg" / "LangID.ini");
        ShellClickTable::TearDown();
    }
    // The start window as the application opens it, not modal: the test drives it.
    void OpenStartWindow()
    {
        // Kept in the fixture because AddThroughPopup types it later, when its closure runs.
        port = StartNvr();
        startup = std::make_unique<CDlgStartup>(nullptr);
        App().m_pMainWnd = startup.get();
        ASSERT_TRUE(startup->Create(CDlgStartup::IDD, nullptr));
        startup->ShowWindow(SW_SHOW);
    }
    // Valid only after OpenStartWindow, since `startup` is null until then.
    CDlgSelectNVR& Page() { return startup->Page(); }
    // Searches the hub's list on each call and returns null until the NVR has been added. Checks
    // call it late for that reason instead of keeping a pointer from the start.
    CNVRCmdIntra* Listed() const
    {
        for (CNVRCmdIntra* n : CNVRCommand::Instance().GetNVRList())
            if (n->GetIP() == NvrAddress())
                return n;
        return nullptr;
    }
    // Inside the add-by-address popup "+" opened: the simulated NVR's address, port and password,
    // then Connect.
    std::function<void()> AddThroughPopup()
    {
        // Meant as the `meanwhile` of a "+" press: the popup is modal, so it has to be filled in
        // while that press is still under way. The port is read through `this` at that time, after
        // OpenStartWindow has set it.
        return [this] {
            pagetest::InsidePopup([this](CDialogPopup& popup) {
                auto* add = dynamic_cast<CDlgAddNVR*>(&popup);
                ASSERT_NE(add, nullptr);
                pagetest::Retype(add->AddressEdit().GetSafeHwnd(), NvrAddressText());
                pagetest::Retype(add->PortEdit().GetSafeHwnd(), std::to_wstring(port));
                pagetest::Retype(add->PasswordEdit().GetSafeHwnd(), L"admin");
                uidrive::Click(add->ConnectButton().GetSafeHwnd());
            });
        };
    }
    // A press on the NVR's row in a selection page's tree (single or double click); `activates`:
    // it makes the NVR the active one, which asks for its cameras (among others).
    PressRow RowOfNvr(std::string name, CDlgSelectNVR& page, bool twice, bool activates, std::function<bool()> after)
    {
        // The point to press is worked out only when the row runs, so this row may stand in the
        // same table as the "+" row that adds the NVR. With `activates` the press must send
        // request 7 with the single byte 3; otherwise the code is 0, for a press that asks for
        // nothing.
        return {.control = std::move(name), .window = [&page] { return page.Tree().GetSafeHwnd(); },
                .at = [this, &page] { return pagetest::TreeItemPoint(page.Tree(), page.ItemOf(Listed())); },
                .twice = twice, .request = static_cast<uint16_t>(activates ? 7 : 0),
                .bytes = [] { return Wire().U8(3).Get(); }, .after = std::move(after)};
    }
    // Activation asks the NVR for its groups, cameras, their states and its system information.
    bool AskedForTheSite() const
    {
        // A code that was never received yields the single byte 0xEE, which equals none of the
        // payloads expected below. An empty result would not do, because requests 5 and 50 are
        // expected to be empty and would then pass without having been sent.
        const auto payload = [this](uint16_t code) {
            const auto found = nvr.lastPayloads.find(code);
            return found != nvr.lastPayloads.end() ? found->second : Bytes{0xEE};
        };
        return payload(5).empty() && payload(7) == Wire().U8(3).Get() && payload(80) == Wire().U32(0).Get() &&
               payload(50).empty();
    }

    uint16_t port = 0;
    // Owned here, while the application's `m_pMainWnd` points to the same window.
    std::unique_ptr<CDlgStartup> startup;
};

// A sweep packet of the LAN search arriving at another address of this test's /24.
class SweepListener {
public:
    // Takes the address in host byte order. The socket does not block, so Drain can empty it and
    // return at once. A failed bind is not an error here: it leaves `bound_` false, and the caller
    // moves on to another address.
    explicit SweepListener(uint32_t neighbour) : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0))
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(8151);
        at.sin_addr.s_addr = htonl(neighbour);
        bound_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    ~SweepListener()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    bool Bound() const { return bound_; }
    // How many packets came since the last call.
    int Drain() const
    {
        int count = 0;
        char buffer[2048];
        // Ends when recv returns -1, which on this socket is also the answer to an empty queue. A
        // datagram of zero length returns 0 and is still counted, and one longer than the buffer
        // is cut short but counts once.
        while (::recv(socket_, buffer, sizeof buffer, 0) >= 0)
            ++count;
        return count;
    }

private:
    int socket_;
    bool bound_ = false;
};

// Takes the start window from a fresh search to a listed but not yet active NVR. The popup is
// closed without adding first, while the list must still be empty, and the row is pressed last,
// once there is one.
TEST_F(ShellWindowsClickTable, StartWindow)
{
    OpenStartWindow();
    CDlgSelectNVR& page = Page();
    // One of the first addresses the sweep of this test's /24 reaches, held by no other test.
    std::unique_ptr<SweepListener> sweep;
    for (uint32_t host = 1; host < 8 && (sweep == nullptr || !sweep->Bound()); ++host)
        sweep = std::make_unique<SweepListener>((NvrAddress() & 0xFFFFFF00u) | host);
    ASSERT_TRUE(sweep->Bound());
    // The search the window started has passed it before "R" asks for another.
    ASSERT_TRUE(Wait([&] { return hub.GetSearch() != nullptr && hub.GetSearch()->GetProgress() >= 5; }));
    // Throws away the packets of the first search, so that the count checked after "R" can come
    // only from packets that arrive later.
    sweep->Drain();
    pagetest::PressWalk walk = Walk();
    // Drain consumes what it counts, so the wait after "R" ends at the first poll that finds a
    // packet. A single press on the NVR's row selects it and must leave `ActiveNVR` null; only the
    // double press in the next test activates it.
    walk.Run({
        {.control = "R", .window = ItemOf(page, 1251), .after = [&] { return Wait([&] { return sweep->Drain() > 0; }); }},
        {.control = "+, closed", .window = ItemOf(page, 1323),
         .meanwhile = [] { pagetest::InsidePopup([](CDialogPopup& popup) { pagetest::PressInPopup(popup, 1105); }); },
         .after = [&] { return Listed() == nullptr && CMainWndMgr::Instance().GetBusy() == 0; }},
        {.control = "+, an NVR by its address", .window = ItemOf(page, 1323), .meanwhile = AddThroughPopup(),
         .request = pagetest::kAnyRequests,
         .after = [&] { return Listed() != nullptr && page.ItemOf(Listed()) != nullptr && CMainWndMgr::Instance().GetBusy() == 0; }},
        RowOfNvr("the NVR's row", page, false, false,
                 [&] { return page.Tree().GetSelectedItem() == page.ItemOf(Listed()) && hub.ActiveNVR == nullptr; }),
    });
    // "!" shows only while two NVRs found by the search share an address: the lab's table.
    EXPECT_EQ(walk.Unpressed(startup->GetSafeHwnd()), std::vector<std::string>{"button 1105"});
    Shot(startup->GetSafeHwnd(), "159-added");
    // Pressed last because it hides the window the other rows and the picture need.
    walk.Run({{.control = "X", .window = ItemOf(*startup, 1105), .after = [&] { return !startup->IsWindowVisible(); }}});
}

// Follows one session from the added NVR to the confirmed exit: the double press opens the main
// window, then come its tabs, language picker, about popup and NVR list. Each table leaves the
// state the next one starts from, so the tables cannot be reordered freely.
TEST_F(ShellWindowsClickTable, MainWindowAndItsNVRList)
{
    // Without a language on the command line the window offers "L".
    App().SetCommandLine(L"");
    // Settles the language again now that the command line is empty, before any window is created
    // from it. StartShell puts an -l option there.
    InitLanguageId();
    OpenStartWindow();
    CDlgSelectNVR& start = Page();
    pagetest::PressWalk walk = Walk();
    CMainWndMgr& manager = static_cast<CMainWndMgr&>(CMainWndMgr::Instance());
    // Looked up on each call, as the main window comes up only through the double press below.
    // That row's check tests the active NVR and the hidden start window first and reaches this
    // lookup after them.
    auto mainWindow = [&manager]() -> CSetupDlg& { return *manager.GetWindow(0); };
    walk.Run({
        {.control = "+", .window = ItemOf(start, 1323), .meanwhile = AddThroughPopup(), .request = pagetest::kAnyRequests,
         .after = [&] { return Listed() != nullptr && start.ItemOf(Listed()) != nullptr; }},
        RowOfNvr("the NVR's row, twice", start, true, true, [&] {
            return hub.ActiveNVR == Listed() && !startup->IsWindowVisible() && mainWindow().IsWindowVisible() &&
                   mainWindow().GetActiveTab() == kTabConfig && AskedForTheSite();
        }),
    });
    CSetupDlg& window = mainWindow();
    Shot(window.GetSafeHwnd(), "102-config");
    // The language stored before the picker is used, against which the Cancel and close rows are
    // checked.
    const int stored = vudo::LoadLangID();
    auto popupWalk = [&walk](std::function<std::vector<PressRow>(CDialogPopup&)> rows) {
        // Runs further rows on the same walk while the outer press is still held by the modal
        // popup. The rows are built by a callback because their controls exist only once the popup
        // is open.
        return [&walk, rows] { pagetest::InsidePopup([&walk, rows](CDialogPopup& popup) { walk.Run(rows(popup)); }); };
    };
    // The picker: Chinese (its first item) chosen when `choose`, then the popup ended by the
    // button `end`.
    auto languageRows = [&](std::string name, int end, bool choose) {
        return popupWalk([name, end, choose](CDialogPopup& popup) {
            // An expectation and not an assertion, because this lambda returns a value and gtest's
            // ASSERT macros need a void function. It does not stop on a wrong popup, which is why
            // the check below tests `picker` for null again.
            auto* picker = dynamic_cast<CDlgSelLang*>(&popup);
            EXPECT_NE(picker, nullptr);
            std::vector<PressRow> rows;
            if (choose)
                rows = pagetest::ChooseRows(popup, CDlgSelLang::kCombo, 0, [picker] {
                    // Compares the language number attached to the selected item, so the check
                    // does not depend on the text the list shows.
                    return picker != nullptr && picker->GetCombo().GetItemData(picker->GetCombo().GetCurSel()) == 2052;
                });
            // Added after the choice, since this button ends the popup. Without `choose` it is the
            // only row and the list is left alone.
            rows.push_back({.control = name, .window = pagetest::ItemOf(popup, end)});
            return rows;
        });
    };
    auto closed = [] { return CDialogPopup::GetModalCount() == 0; };
    CDlgNVRList& list = *window.GetNVRList();
    // LOG is pressed between the two CONFIG rows, so the second one has a real change of tab to
    // show in the title. Both picker rows that keep the language come before the OK row, which
    // overwrites the stored value with 2052. "N" is last and leaves the list open for the next
    // table.
    walk.Run({
        {.control = "CONFIG, the active tab", .window = ItemOf(window, 1246), .after = [&] { return window.GetActiveTab() == kTabConfig; }},
        {.control = "LOG", .window = ItemOf(window, 1248), .request = pagetest::kAnyRequests,
         .after = [&] { return window.GetActiveTab() == kTabLog && window.GetWindowText() == L"Rivozor-" + GetLangText(IDS_LOG); }},
        {.control = "CONFIG", .window = ItemOf(window, 1246), .request = pagetest::kAnyRequests,
         .after = [&] { return window.GetActiveTab() == kTabConfig && window.GetWindowText() == L"Rivozor-" + GetLangText(IDS_CONFIG); }},
        // The picker ended by Cancel and by its close button keeps the stored language; by OK it
        // stores the one chosen.
        {.control = "L, a language then Cancel", .window = ItemOf(window, 1441),
         .meanwhile = languageRows("Cancel", IDCANCEL, true), .after = [&] { return closed() && vudo::LoadLangID() == stored; }},
        {.control = "L, closed", .window = ItemOf(window, 1441), .meanwhile = languageRows("close", CDlgSelLang::kClose, false),
         .after = [&] { return closed() && vudo::LoadLangID() == stored; }},
        {.control = "L, a language then OK", .window = ItemOf(window, 1441), .meanwhile = languageRows("OK", IDOK, true),
         .after = [&] { return closed() && vudo::LoadLangID() == 2052; }},
        {.control = "?, OK", .window = ItemOf(window, 1104),
         .meanwhile = popupWalk([](CDialogPopup& about) {
             EXPECT_NE(dynamic_cast<CDlgAbout*>(&about), nullptr);
             return std::vector<PressRow>{{.control = "OK", .window = pagetest::ItemOf(about, IDOK)}};
         }),
         .after = closed},
        {.control = "?, closed", .window = ItemOf(window, 1104),
         .meanwhile = popupWalk([](CDialogPopup& about) {
             return std::vector<PressRow>{{.control = "close", .window = pagetest::ItemOf(about, CDlgAbout::kClose)}};
         }),
         .after = closed},
        {.control = "N", .window = ItemOf(window, 1106),
         .after = [&] {
             // The list has to open exactly at the place the main window names for it.
             // GetWindowRect gives screen coordinates, so that place must be in screen coordinates
             // as well.
             CRect place;
             list.GetWindowRect(&place);
             return list.IsWindowVisible() && place.TopLeft() == window.NVRListPlace() && list.Page().ItemOf(Listed()) != nullptr;
         }},
    });
    // This is another page than the start window's, with a tree of its own. The NVR from the hub
    // is the same, but its tree item must be asked of this page.
    CDlgSelectNVR& listed = list.Page();
    Shot(list.GetSafeHwnd(), "178-list");
    // The double press hides the list, so "N again" brings it back for the check and the "<<"
    // press that follow.
    walk.Run({
        {.control = "list: R", .window = ItemOf(listed, 1251)},
        {.control = "list: +, closed", .window = ItemOf(listed, 1323),
         .meanwhile = [] { pagetest::InsidePopup([](CDialogPopup& popup) { pagetest::PressInPopup(popup, 1105); }); },
         .after = [&] { return CMainWndMgr::Instance().GetBusy() == 0; }},
        RowOfNvr("list: the NVR's row", listed, false, false, [&] { return listed.Tree().GetSelectedItem() == listed.ItemOf(Listed()); }),
        // The active NVR chosen again in the list: the popup hides, the main window stays, and
        // nothing is asked again.
        RowOfNvr("list: the NVR's row, twice", listed, true, false, [&] {
            return !list.IsWindowVisible() && window.IsWindowVisible() && hub.ActiveNVR == Listed();
        }),
        {.control = "N again", .window = ItemOf(window, 1106), .after = [&] { return list.IsWindowVisible(); }},
    });
    // Only "<<" may be left over at this point; it is pressed afterwards because it hides the
    // list.
    EXPECT_EQ(walk.Unpressed(list.GetSafeHwnd()), std::vector<std::string>{"button 1299"});
    walk.Run({{.control = "list: <<", .window = ItemOf(list, 1299), .after = [&] { return !list.IsWindowVisible(); }}});

    // The real-time and playback tabs stay hidden.
    EXPECT_EQ(AsSet(walk.Unpressed(window.GetSafeHwnd(), false)), (std::set<std::string>{"button 1103", "button 1105"}));
    // `messages.answer` has not been changed yet, and with that answer the window must keep all
    // its tabs. The minimized window is restored afterwards so that X can be pressed once more.
    walk.Run({
        {.control = "X, not confirmed", .window = ItemOf(window, 1105), .message = GetLangText(IDS_QUIT_CONFIRM),
         .after = [&] { return window.GetTabs() == CSetupDlg::TAB_ALL && window.IsWindowVisible(); }},
        {.control = "-", .window = ItemOf(window, 1103), .after = [&] { return window.IsIconic() != FALSE; }},
    });
    ::ShowWindow(window.GetSafeHwnd(), SW_RESTORE);
    // From here on the question is answered with OK, so the same button now ends the window.
    messages.answer = IDOK;
    walk.Run({{.control = "X, confirmed", .window = ItemOf(window, 1105), .message = GetLangText(IDS_QUIT_CONFIRM),
               .after = [&] { return window.GetTabs() == 0 && Wait([&] { return !::IsWindow(window.GetSafeHwnd()); }); }}});
}

// Shows the three ways the password popup ends: Cancel, X and an accepted password. An NVR is
// added first because the popup is made for a listed one.
TEST_F(ShellWindowsClickTable, PasswordPopup)
{
    OpenStartWindow();
    pagetest::PressWalk walk = Walk();
    walk.Run({{.control = "+", .window = ItemOf(Page(), 1323), .meanwhile = AddThroughPopup(),
               .request = pagetest::kAnyRequests, .after = [&] { return Listed() != nullptr; }}});
    // Every end hides its popup, so each one gets a fresh popup from here. The caller owns it and
    // must keep it while rows refer to its controls.
    auto open = [this] {
        auto popup = std::make_unique<CDlgNVRPassword>(Listed(), false, nullptr);
        EXPECT_TRUE(popup->Create(CDlgNVRPassword::IDD, nullptr));
        popup->ShowWindow(SW_SHOW);
        return popup;
    };
    auto popup = open();
    CDlgNVRPassword& p = *popup;
    auto typed = [&p](std::wstring password) { return [&p, password] { pagetest::Retype(p.PasswordEdit().GetSafeHwnd(), password); }; };
    // The balloon expected for a wrong password: the text of error 1004 placed inside the general
    // "apply failed" text, in the current language.
    const std::wstring refused = FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(1004));
    // The forgotten-password request carries "admin" followed by 15 zero bytes. The code field
    // appears only after the NVR has answered, so the check waits until it is visible and holds 8
    // characters. A refused password must leave the popup open.
    walk.Run({
        {.control = "forgotten password", .window = ItemOf(p, 1319), .request = 92,
         .bytes = [] { return Wire().Text("admin").Zeros(15).Get(); },
         .after = [&] { return Wait([&] { return p.CodeEdit().IsWindowVisible() && p.CodeEdit().GetWindowText().size() == 8; }); }},
        {.control = "OK, a wrong password", .window = ItemOf(p, IDOK), .before = typed(L"wrong"),
         .request = pagetest::kAnyRequests, .balloon = refused, .after = [&] { return p.IsWindowVisible(); }},
    });
    // Cancel and X end a popup each, below.
    EXPECT_EQ(AsSet(walk.Unpressed(p.GetSafeHwnd())), (std::set<std::string>{"button 2", "button 1105"}));
    // IDCANCEL is 2, the "button 2" in the set above.
    walk.Run({
        {.control = "Cancel", .window = ItemOf(p, IDCANCEL), .after = [&] { return !p.IsWindowVisible(); }},
    });
    auto second = open();
    CDlgNVRPassword& s = *second;
    walk.Run({{.control = "X", .window = ItemOf(s, 1105), .after = [&] { return !s.IsWindowVisible(); }}});
    auto third = open();
    CDlgNVRPassword& t = *third;
    // Types through its own closure, since `typed` is bound to the first popup.
    walk.Run({{.control = "OK, the right password", .window = ItemOf(t, IDOK),
               .before = [&t] { pagetest::Retype(t.PasswordEdit().GetSafeHwnd(), L"admin"); },
               .request = pagetest::kAnyRequests, .after = [&] { return Wait([&] { return !t.IsWindowVisible(); }); }}});
}

// Starts the shell in the language given as the test parameter, so the same walk runs once for
// each language.
class ConflictsClickTable : public ShellClickTable, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { StartShell(GetParam()); }
};

TEST_P(ConflictsClickTable, ConflictsPopup)
{
    CDlgConflictNVR popup(nullptr);
    popup.m_addresses = {{0xC0A80114, {L"hall", L"hall"}}, {0x0A000009, {L"gate", L"yard"}}};
    ASSERT_TRUE(popup.Create(CDlgConflictNVR::IDD, nullptr));
    popup.ShowWindow(SW_SHOW);
    CTreeCtrl& tree = popup.Tree();
    const HTREEITEM first = tree.GetRootItem();
    ASSERT_NE(first, nullptr);
    const HTREEITEM second = tree.GetNextSiblingItem(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tree.GetItemText(first), L"10.0.0.9");
    EXPECT_EQ(tree.GetItemText(second), L"192.168.1.20");
    Shot(popup.GetSafeHwnd(), "201-conflicts");
    const HWND treeWindow = tree.GetSafeHwnd();
    std::vector<PressRow> rows;
    for (HTREEITEM address = first; address != nullptr; address = tree.GetNextSiblingItem(address)) {
        for (HTREEITEM item = address; item != nullptr;
             item = item == address ? tree.GetChildItem(address) : tree.GetNextSiblingItem(item)) {
            // The item is captured by value because the loop variable moves on before the row is
            // run. The names count up from "tree item 0" to "tree item 5".
            rows.push_back({.control = "tree item " + std::to_string(rows.size()), .window = [treeWindow] { return treeWindow; },
                            .at = [&tree, item] { return pagetest::TreeItemPoint(tree, item); },
                            .after = [&tree, item] { return tree.GetSelectedItem() == item; }});
        }
    }
    // Two addresses with two names each: 2 + 2 * 2 = 6. A merged "hall" would give 5.
    ASSERT_EQ(rows.size(), 6u);
    rows.push_back({.control = "Cancel", .window = ItemOf(popup, IDCANCEL), .after = [&] { return !popup.IsWindowVisible(); }});
    pagetest::PressWalk walk = Walk();
    walk.Run(rows);
}

// Names the two runs "en" for 1033 and "zh" for 2052, so the test output shows the language.
INSTANTIATE_TEST_SUITE_P(Languages, ConflictsClickTable, ::testing::Values(1033, 2052),
                         [](const auto& info) { return info.param == 2052 ? std::string("zh") : std::string("en"); });

}  // namespace
}  // namespace shelltest
