// The configuration host against the hub logged in to nvrsim: pages by type, breadcrumbs, the
// home button, refused types and the layout on size changes.
#include "CDlgNVRConfig.h"
#include "CNVRCommand.h"
#include "CTsStaticText.h"
#include "LangText.h"
#include "PageFixture.h"
#include "TLib/assert_error.h"
#include "textkeys/LangKeys.h"

#include <map>
#include <memory>
#include <set>

namespace {

using pagetest::PageFixture;

// Makes OnShowPage callable without a message, so that an assertion it throws reaches the test's
// catch directly, and reads the host's own controls: 1255 is the breadcrumb and 1257 the home
// button.
class Host : public CDlgNVRConfig {
public:
    using CDlgNVRConfig::OnShowPage;
    std::wstring Breadcrumb() const { return dynamic_cast<CTsStaticText*>(GetDlgItem(1255))->GetText(); }
    bool HomeEnabled() const { return GetDlgItem(1257)->IsWindowEnabled() != FALSE; }
    RECT ChildRect(int id) const { return GetChildRect(GetDlgItem(id)); }
};

// Counts the notifications sent while it exists. It registers itself on construction and
// unregisters on destruction, so it must go out of scope before the hub is torn down.
struct SetActiveCounter : CNVRSetActiveSink {
    SetActiveCounter() { CNVRCommand::Instance().Advise<CNVRSetActiveSink>(this); }
    ~SetActiveCounter() { CNVRCommand::Instance().Unadvise<CNVRSetActiveSink>(this); }
    void OnSetActive() override { ++count; }
    int count = 0;
};

// Gives each test a visible host that has already reached the home page, type 18. The tests then
// change pages with WM_SHOWPAGE and compare the hub's ActivePage, the breadcrumb and the page
// windows, which must agree.
class HostPage : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        host = std::make_unique<Host>();
        ASSERT_TRUE(host->Create(Host::IDD, nullptr));
        host->ShowWindow(SW_SHOW);
        // The home page is shown by a message after creation, so tests must not send their own
        // page change before it has arrived.
        Settle([&] { return hub.ActivePage == 18; });
    }
    void TearDown() override
    {
        // The window is destroyed while its object and the hub still exist; only then does the
        // base fixture take the hub down.
        if (host && IsValidWindow(host.get()))
            host->DestroyWindow();
        host.reset();
        PageFixture::TearDown();
    }

    std::unique_ptr<Host> host;
};

// Builds the expected text from the same language keys as the host, so the comparison holds in
// whichever language is in use.
std::wstring Crumb(const std::wstring& section, const std::wstring& item)
{
    return GetLangText(section) + L">>" + GetLangText(item);
}

TEST_F(HostPage, StartsOnTheHomePageWithTheHomeButtonOff)
{
    EXPECT_EQ(hub.ActivePage, 18);
    EXPECT_FALSE(host->HomeEnabled());
    EXPECT_EQ(host->Breadcrumb(), GetLangText(IDS_NONE));
    ASSERT_NE(host->GetPage(18), nullptr);
    EXPECT_TRUE(host->GetPage(18)->IsWindowVisible());
    EXPECT_TRUE(host->GetInfoStrip()->IsWindowVisible());
}

TEST_F(HostPage, EveryTypeMakesItsWindowOnceAndNamesItInTheBreadcrumb)
{
    // The map is walked in ascending order, so consecutive types differ, even from 18 back to 1 in
    // the second round. No request is therefore skipped as already shown.
    const std::map<int, std::wstring> crumbs = {
        {1, Crumb(IDS_GROUPMGR, IDS_ADD_GROUP)},      {2, Crumb(IDS_GROUPMGR, IDS_CAMERA_ADD)},
        {3, Crumb(IDS_GROUPMGR, IDS_MODIFY_PROP)},    {4, Crumb(IDS_CAM_MGR, IDS_QUAL_SET)},
        {5, Crumb(IDS_CAM_MGR, IDS_PEOPLE_SET)},      {6, GetLangText(IDS_NONE)},
        {7, Crumb(IDS_RECORD_MGR, IDS_RECORDSETTING)}, {8, Crumb(IDS_RECORD_MGR, IDS_RECORD_DETAIL)},
        {9, Crumb(IDS_AUTHMGR, IDS_ADDCAM_ACC)},      {10, Crumb(IDS_AUTHMGR, IDS_GRANT_ASSIGN)},
        {11, Crumb(IDS_AUTHMGR, IDS_ACC_MODIFY)},     {12, Crumb(IDS_SYSTEMSET, IDS_NVR_SET)},
        {13, L""},                                     {14, Crumb(IDS_RECORD_MGR, IDS_HOLIDAY_SET)},
        {15, Crumb(IDS_SYSTEMSET, IDS_NET_MGR)},      {16, Crumb(IDS_SYSTEMSET, IDS_SYSINFO)},
        {17, Crumb(IDS_SYSTEMSET, IDS_DISK_MGR)},     {18, GetLangText(IDS_NONE)},
    };
    // Remembers the first window handle seen for each page object. emplace does not replace an
    // existing entry, so a page that made its window again would show as a different handle.
    std::map<CDialogChild*, HWND> windows;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [type, crumb] : crumbs) {
            SCOPED_TRACE(type);
            EXPECT_EQ(host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, type, 0), 1);
            CDialogChild* page = host->GetPage(type);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(IsValidWindow(page));
            // The same object keeps the same window for every type it serves and every visit.
            const auto [known, added] = windows.emplace(page, page->GetSafeHwnd());
            EXPECT_EQ(known->second, page->GetSafeHwnd());
            EXPECT_EQ(host->Breadcrumb(), crumb);
            EXPECT_EQ(hub.ActivePage, type);
            EXPECT_EQ(host->HomeEnabled(), type != 18);
            // Types 6 and 13 become the active page and own a window, but that window stays
            // hidden.
            const bool shown = type != 6 && type != 13;
            EXPECT_EQ(page->IsWindowVisible() != FALSE, shown);
        }
    }
    // Types 4 and 6 share one object, as do 9, 10 and 11, and 12 has two of its own.
    EXPECT_EQ(host->GetPage(4), host->GetPage(6));
    EXPECT_EQ(host->GetPage(9), host->GetPage(11));
    // 18 types less one for the pair 4 and 6 and two for the trio 9, 10 and 11 leave 15 distinct
    // objects.
    EXPECT_EQ(windows.size(), 15u);
}

TEST_F(HostPage, TheTypeAlreadyShownReachesNoPage)
{
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 16, 0);
    // Created after the first request, so that one is not counted. Asking for 16 again must notify
    // nobody; 17 then brings the count to 1, which proves the counter was listening.
    SetActiveCounter counter;
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 16, 0);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(host->Breadcrumb(), Crumb(IDS_SYSTEMSET, IDS_SYSINFO));
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 17, 0);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(HostPage, TypesOutsideTheTableAssertAndChangeNothing)
{
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 16, 0);
    // The neighbours on both sides of the valid range 1 to 18, and -1, which becomes a very large
    // number once cast to the unsigned WPARAM.
    for (const int type : {0, 19, -1}) {
        SCOPED_TRACE(type);
        try {
            host->OnShowPage(static_cast<WPARAM>(type), 0);
            ADD_FAILURE() << "no assertion";
        } catch (const assert_error& e) {
            EXPECT_NE(std::string(e.what()).find("pDlg && uDlgID!=0"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("273"), std::string::npos) << e.what();
        }
        // The assertion has to come before any state changes: page, breadcrumb and home button
        // still belong to type 16.
        EXPECT_EQ(hub.ActivePage, 16);
        EXPECT_EQ(host->Breadcrumb(), Crumb(IDS_SYSTEMSET, IDS_SYSINFO));
        EXPECT_TRUE(host->HomeEnabled());
    }
}

TEST_F(HostPage, TheHomeButtonGoesBackToTheHomePage)
{
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 7, 0);
    // Sends the notification a button gives its parent when clicked: id and code packed in WPARAM,
    // the button's handle in LPARAM.
    host->SendMessage(WM_COMMAND, MAKEWPARAM(1257, BN_CLICKED), reinterpret_cast<LPARAM>(host->GetDlgItem(1257)->GetSafeHwnd()));
    EXPECT_EQ(hub.ActivePage, 18);
    EXPECT_FALSE(host->HomeEnabled());
    EXPECT_TRUE(host->GetPage(18)->IsWindowVisible());
    EXPECT_FALSE(host->GetPage(7)->IsWindowVisible());
}

TEST_F(HostPage, ANewActiveNvrInModeOneStartsOnTheHomePageOthersDoNot)
{
    // Starts away from the home page, since otherwise a jump to 18 could not be told from staying
    // there.
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 16, 0);
    hub.SetActiveNVR(active, 2, true);
    // There is no event to wait for when nothing should happen, so the queue is emptied before the
    // page is checked. Mode 1 does lead to a change and can be waited for.
    Drain();
    EXPECT_EQ(hub.ActivePage, 16);
    hub.SetActiveNVR(active, 1, true);
    EXPECT_TRUE(Settle([&] { return hub.ActivePage == 18; }));
}

TEST_F(HostPage, ResizingKeepsThePageCentredAndTheStripAtTheBottom)
{
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 16, 0);
    const RECT page = host->ChildRect(1247);
    const RECT home = host->ChildRect(1257);
    const RECT strip = host->ChildRect(1259);
    const RECT crumb = host->ChildRect(1255);
    // Grows the host by 101 and 61 pixels. Centred items move by half, rounded down, which is 50
    // and 30; the home button moves by the full 101; the strip moves down 61 and widens by 101.
    host->MoveWindow(0, 0, 880 + 101, 520 + 61, TRUE);
    Drain();
    const RECT movedPage = host->ChildRect(1247);
    EXPECT_EQ(movedPage.left, page.left + 50);
    EXPECT_EQ(movedPage.top, page.top + 30);
    EXPECT_EQ(host->ChildRect(1257).left, home.left + 101);
    EXPECT_EQ(host->ChildRect(1255).left, crumb.left + 50);
    const RECT movedStrip = host->ChildRect(1259);
    EXPECT_EQ(movedStrip.top, strip.top + 61);
    EXPECT_EQ(movedStrip.right - movedStrip.left, strip.right - strip.left + 101);
    // The shown page and the strip follow their placeholders.
    EXPECT_EQ(host->GetChildRect(host->GetPage(16)).left, movedPage.left);
    EXPECT_EQ(host->GetChildRect(host->GetInfoStrip()).top, movedStrip.top);
}

}  // namespace
