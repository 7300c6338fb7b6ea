// Tab through every page of the configuration host as a user does: opening a page puts the
// focus on its first stop, and the stops come in the order the host and its page show them and
// reach every control that takes input.
#include "CDialogChild.h"
#include "CDlgNVRAccountAssign.h"
#include "CDlgNVRAccountSet.h"
#include "CDlgNVRNTPSet.h"
#include "CDlgNVRNetWorkMgr.h"
#include "CDlgNVRNetworkSet.h"
#include "CDlgNVRRouteSet.h"
#include "CDlgSuseNetMgr.h"
#include "CDlgUpdateNVR.h"
#include "ConfigPageFixture.h"
#include "FirmwareImage.h"
#include "FocusRound.h"
#include "TLib/Base64.h"
#include "TabOrder.h"
#include "TempFolder.h"
#include "UserInput.h"
#include "ui/file_dialogs.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kHomeButton = 1257;

struct TabOrderRow {
    const char* page;
    int type;
    int tab = 0;  // the network page's tab clicked first; 0: none
    // What the NVR holds for this row, set before the page asks for it.
    std::function<void(nvrsim::SimNvrState&)> nvrHolds = {};
    // The window whose first stop takes the focus when the row's page opens: the page itself,
    // or the page under the network page's tab shown.
    std::function<CWnd*(CDialogChild&)> opened = {};
    // Controls drawn on statics that take input: a link.
    std::vector<int> also = {};
    // What the user chose on the page before tabbing.
    std::function<void(CDialogChild&)> prepare = {};
    // Trees inside statics (a tree with columns), which the round must reach too.
    std::function<std::vector<HWND>(CDialogChild&)> inside = {};
};

class ConfigTabOrder : public pagetest::ConfigPage {
protected:
    void SetUp() override
    {
        nvr.variant = variant;
        nvrsim::SimAccount user;
        user.name = "user";
        user.password = Base64EncodeString("pw_user");
        state.settings.accounts[20] = user;
        state.settings.nextAccountId = 21;
        ConfigPage::SetUp();
    }

    void Check(const TabOrderRow& row)
    {
        SCOPED_TRACE(row.page);
        if (row.nvrHolds)
            row.nvrHolds(state);
        CDialogChild& page = Show<CDialogChild>(row.type);
        if (row.tab != 0) {
            ASSERT_EQ(uidrive::Click(page.GetDlgItem(row.tab)->GetSafeHwnd()), page.GetDlgItem(row.tab)->GetSafeHwnd());
            Drain();
        }
        const HWND focus = ::GetFocus();
        if (row.prepare) {
            row.prepare(page);
            Drain();
        }
        // The round is read from the host's first stop, its home button (none on the home page).
        const HWND home = host->GetDlgItem(kHomeButton)->GetSafeHwnd();
        const std::vector<HWND> round = pagetest::StartingAt(uidrive::TabRound(), home);
        ASSERT_FALSE(round.empty());
        // The page's first stop is the one Tab reaches it by, from a stop outside it.
        const HWND opened = row.opened ? row.opened(page)->GetSafeHwnd() : page.GetSafeHwnd();
        const auto inPage = [opened](HWND stop) { return ::IsChild(opened, stop) != FALSE; };
        HWND first = nullptr;
        for (size_t i = 0; i < round.size() && first == nullptr; ++i)
            if (inPage(round[i]) && !inPage(round[(i + round.size() - 1) % round.size()]))
                first = round[i];
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(focus, first) << "the focus is on " << ::GetDlgCtrlID(focus) << ", the first stop is "
                                << ::GetDlgCtrlID(first);
        EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
        EXPECT_EQ(pagetest::MissedControls(host->GetSafeHwnd(), round, row.also), std::vector<int>{});
        EXPECT_EQ(pagetest::RadioGroupFaults(round), std::vector<std::string>{});
        for (HWND tree : row.inside ? row.inside(page) : std::vector<HWND>{})
            EXPECT_NE(std::find(round.begin(), round.end(), tree), round.end()) << "tree " << ::GetDlgCtrlID(::GetParent(tree));
    }

    // 1: an NVR whose network settings the client's own pages change.
    uint8_t variant = 1;
};

CWnd* InterfacesPage(CDialogChild& page) { return dynamic_cast<CDlgNVRNetWorkMgr&>(page).NetworkPage(); }
CWnd* TimePage(CDialogChild& page) { return dynamic_cast<CDlgNVRNetWorkMgr&>(page).TimePage(); }
CWnd* RoutesPage(CDialogChild& page) { return dynamic_cast<CDlgNVRNetWorkMgr&>(page).RoutePage(); }
CWnd* LinkPage(CDialogChild& page) { return dynamic_cast<CDlgNVRNetWorkMgr&>(page).LinkPage(); }

// The item of the tree whose data is this, or null.
HTREEITEM ItemWithData(CTreeCtrl& tree, HTREEITEM first, DWORD_PTR data)
{
    for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemData(item) == data)
            return item;
        if (const HTREEITEM below = ItemWithData(tree, tree.GetChildItem(item), data))
            return below;
    }
    return nullptr;
}

void ClickItem(CTreeCtrl& tree, DWORD_PTR data)
{
    const HTREEITEM item = ItemWithData(tree, tree.GetRootItem(), data);
    ASSERT_NE(item, nullptr) << data;
    ASSERT_EQ(uidrive::Click(tree.GetSafeHwnd(), pagetest::TreeItemPoint(tree, item)), tree.GetSafeHwnd());
}

// An account chosen, then a camera in its rights tree: the right boxes take input.
void ChooseAccountAndCamera(CDialogChild& page)
{
    auto& accounts = dynamic_cast<CDlgNVRAccountSet&>(page);
    ClickItem(accounts.Tree(), 20);
    ClickItem(accounts.Rights().Tree().GetTreeCtrl(), 1001);
}

std::vector<HWND> RightsTree(CDialogChild& page)
{
    return {dynamic_cast<CDlgNVRAccountSet&>(page).Rights().Tree().GetTreeCtrl().GetSafeHwnd()};
}

void ServesDirectoryAndOwnWebPort(nvrsim::SimNvrState& held)
{
    held.system.dsvrSwitch = 1;
    held.system.featureWord = 0x10000 | 8080;
}

TEST_F(ConfigTabOrder, EveryPageTabsInTheOrderItShowsAndReachesEveryControl)
{
    const TabOrderRow rows[] = {
        {"home", 18},
        {"NVR settings", 12},
        {.page = "network interfaces", .type = 15, .opened = InterfacesPage},
        {.page = "time", .type = 15, .tab = 1331, .opened = TimePage},
        {.page = "routes", .type = 15, .tab = 1332, .opened = RoutesPage},
        {"system information", 16},
        {.page = "NVR settings with the directory server and a web port of its own", .type = 12,
         .nvrHolds = ServesDirectoryAndOwnWebPort},
        {"disks", 17},
        {"video analysis", 5},
        {.page = "account rights", .type = 10, .prepare = ChooseAccountAndCamera, .inside = RightsTree},
    };
    for (const TabOrderRow& row : rows)
        Check(row);
}

// The network fields and the time servers' and zones' fields: Tab after a capital typed there
// goes on to the next stop, as after any other letter, and Shift+Tab comes back.
TEST_F(ConfigTabOrder, TabAfterACapitalGoesOnFromEveryField)
{
    struct Row {
        const char* page;
        int tab;  // the network page's tab clicked first; 0: none
        CWnd* (*opened)(CDialogChild&);
        std::vector<std::pair<int, int>> fields;  // each field and the stop after it
    };
    const Row rows[] = {
        {"network interfaces", 0, InterfacesPage, {{1332, 1337}, {1337, 1339}, {1348, 1349}, {1349, 1135}}},
        {"time", 1331, TimePage, {{1370, 1414}, {1412, 1411}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        CDialogChild& page = Show<CDialogChild>(15);
        if (row.tab != 0) {
            ASSERT_EQ(uidrive::Click(page.GetDlgItem(row.tab)->GetSafeHwnd()), page.GetDlgItem(row.tab)->GetSafeHwnd());
            Drain();
        }
        CWnd& fields = *row.opened(page);
        for (const auto& [field, next] : row.fields)
            pagetest::ExpectTabGoesOnAfterACapital(fields.GetDlgItem(field)->GetSafeHwnd(), fields.GetDlgItem(next)->GetSafeHwnd());
    }
}

// The firmware window, opened by keys from the system page, with an image chosen: the NVR list
// and the buttons under it take input too.
TEST_F(ConfigTabOrder, TheFirmwareWindowOpensOnTheFolderChoiceAndTabsInTheOrderItShows)
{
    constexpr int kUpdate = 1429;
    constexpr int kClose = 1105;
    constexpr int kBrowse = 1108;
    constexpr int kOk = 1106;
    vudo::test::TempFolder folder;
    const std::vector<uint8_t> image = pagetest::MakeImage(100, "V9.1");
    folder.write("vudo.nvr.image", std::string(image.begin(), image.end()));
    SetFileDialogAnswerer([&folder](const FileDialogQuestion&) -> std::optional<std::wstring> { return folder.wide(); });
    CDialogChild& page = Show<CDialogChild>(16);
    bool checked = false;
    pagetest::InsidePopup([&checked](CDialogPopup& popup) {
        auto& window = dynamic_cast<CDlgUpdateNVR&>(popup);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(window.GetSafeHwnd(), kBrowse));
        uidrive::PressKey(uidrive::Key::space);
        ASSERT_TRUE(window.GetDlgItem(kUpdate)->IsWindowEnabled());
        pagetest::ExpectClickedRoundFollowsLayout(window.GetSafeHwnd(), kClose);
        // The list is a static holding the tree: the round must reach the tree itself.
        const std::vector<HWND> round = uidrive::TabRound();
        EXPECT_NE(std::find(round.begin(), round.end(), window.Tree().GetTreeCtrl().GetSafeHwnd()), round.end());
        checked = true;
        pagetest::PressInPopup(window, kOk);
    });
    const HWND update = page.GetDlgItem(kUpdate)->GetSafeHwnd();
    for (int press = 0; press < 20 && ::GetFocus() != update; ++press)
        uidrive::PressKey(uidrive::Key::tab);
    ASSERT_EQ(::GetFocus(), update);
    uidrive::PressKey(uidrive::Key::enter);
    Drain();
    EXPECT_TRUE(checked);
    SetFileDialogAnswerer({});
}

// An NVR whose network settings live in its own web pages and that keeps its records in paths:
// the network and routes tabs show the link to those pages, which a key reaches and follows as
// a click does, and the disk page lists the paths with their own buttons.
class ConfigTabOrderOfLinkedNvr : public ConfigTabOrder {
protected:
    void SetUp() override
    {
        variant = 2;
        ConfigTabOrder::SetUp();
    }
};

TEST_F(ConfigTabOrderOfLinkedNvr, TheLinkPageAndTheDiskPathsAreReached)
{
    constexpr int kLink = 1443;
    const TabOrderRow rows[] = {
        {.page = "network", .type = 15, .opened = LinkPage, .also = {kLink}},
        {.page = "routes", .type = 15, .tab = 1332, .opened = LinkPage, .also = {kLink}},
        {"disks with record paths", 17},
    };
    for (const TabOrderRow& row : rows)
        Check(row);
    // The link with the focus, as the keyboard shows it.
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        MakeHost(language);
        CWnd& links = *LinkPage(Show<CDialogChild>(15));
        // Tab and back: the keyboard in use, its cues shown.
        uidrive::PressKey(uidrive::Key::tab);
        uidrive::PressKey(uidrive::Key::tab, uidrive::kShift);
        ASSERT_EQ(::GetFocus(), links.GetDlgItem(kLink)->GetSafeHwnd());
        EXPECT_FALSE(Shoot(links, CDlgSuseNetMgr::IDD, "link-focused").empty());
    }
}

}  // namespace
