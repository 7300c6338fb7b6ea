// The configuration home page inside the host: links to page types, the analysis link, the
// reachability question; photographs of the configuration tab on its home page.
#include "CDlgNVRConfig.h"
#include "CDlgNVRConfigDefault.h"
#include "CNVRCommand.h"
#include "HomeLinks.h"
#include "LangText.h"
#include "PageTestTools.h"
#include "SystemCodecs.h"
#include "gdi/text_fit.h"
#include "textkeys/LangKeys.h"
#include "ui/qt_windows.h"

#include <QImage>

#include <memory>
#include <vector>
#include <tuple>

namespace {

using pagetest::PageFixture;

class HomePage : public PageFixture {
protected:
    void TearDown() override
    {
        CloseHost();
        PageFixture::TearDown();
    }

    CDlgNVRConfigDefault& OpenHost()
    {
        host = std::make_unique<CDlgNVRConfig>();
        EXPECT_TRUE(host->Create(CDlgNVRConfig::IDD, nullptr));
        host->ShowWindow(SW_SHOW);
        EXPECT_TRUE(Settle([&] { return hub.ActivePage == 18; }));
        return *static_cast<CDlgNVRConfigDefault*>(host->GetPage(18));
    }
    void CloseHost()
    {
        if (host && IsValidWindow(host.get()))
            host->DestroyWindow();
        host.reset();
    }

    // Presses the link of a panel and reports the panel's click, as the pointer does.
    void ClickLink(CDlgNVRConfigDefault& home, int panel_id, size_t index)
    {
        CSuperStaticView* panel = home.Panel(panel_id);
        ASSERT_NE(panel, nullptr);
        ASSERT_LT(index, panel->GetItems().size());
        const RECT rect = panel->GetItems()[index].rect;
        panel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                           MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        home.SendMessage(WM_COMMAND, MAKEWPARAM(panel_id, STN_CLICKED),
                         reinterpret_cast<LPARAM>(panel->GetSafeHwnd()));
    }

    std::unique_ptr<CDlgNVRConfig> host;
};

TEST_F(HomePage, EachLinkShowsItsPage)
{
    CDlgNVRConfigDefault& home = OpenHost();
    for (const auto& l : configtest::kHomeLinks) {
        SCOPED_TRACE(testing::Message() << l.panel << " link " << l.link);
        host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 18, 0);
        ClickLink(home, l.panel, l.link);
        EXPECT_EQ(hub.ActivePage, l.type);
        EXPECT_TRUE(host->GetPage(l.type)->IsWindowVisible());
        EXPECT_FALSE(home.IsWindowVisible());
    }
    // The forwarding link opens nothing and leaves no pressed mark behind.
    host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 18, 0);
    ClickLink(home, 1265, 0);
    EXPECT_EQ(hub.ActivePage, 18);
    EXPECT_EQ(home.Panel(1265)->GetClickedItem(), -1);
}

TEST_F(HomePage, TheAnalysisLinkFollowsTheNvrsCapability)
{
    ASSERT_NE(hub.NVRAbility.Capabilities & kCapVideoAnalysis, 0u);
    CDlgNVRConfigDefault& home = OpenHost();
    CSuperStaticView& cameras = *home.Panel(1262);
    EXPECT_EQ(cameras.GetItems().size(), 2u);
    for (const auto& [capabilities, analysisCameras, links] :
         {std::tuple{0x21u, 4u, size_t{1}}, std::tuple{0x25u, 0u, size_t{1}}, std::tuple{0x25u, 2u, size_t{2}}}) {
        SCOPED_TRACE(testing::Message() << capabilities << "/" << analysisCameras);
        hub.NVRAbility.Capabilities = capabilities;
        hub.NVRAbility.AnalysisCameras = analysisCameras;
        hub.NotifySystemInfo();
        ASSERT_EQ(cameras.GetItems().size(), links);
        EXPECT_EQ(cameras.GetItems()[0].text, GetLangText(IDS_QUAL_SET));
        if (links == 2) {
            EXPECT_EQ(cameras.GetItems()[1].text, GetLangText(IDS_PEOPLE_SET));
        }
    }
    // A capability lost after the links were built: the analysis link opens nothing.
    hub.NVRAbility.Capabilities = 0x21;
    ClickLink(home, 1262, 1);
    EXPECT_EQ(hub.ActivePage, 18);
}

TEST_F(HomePage, AnNvrAddedByAddressIsNotAskedAboutReachability)
{
    OpenHost();
    Drain();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(HomePage, APanelTitlesDescendersAreDrawnWhole)
{
    CDlgNVRConfigDefault& home = OpenHost();
    Drain();
    CSuperStaticView* groups = home.Panel(1260);
    ASSERT_NE(groups, nullptr);
    // "Groups": the p's tail may reach below the title's box (rows 25 to 54) in a face with a
    // taller line, above the links; the title and the links are drawn, and none is cut.
    platform::WatchCutTexts(true);
    const QImage shot = platform::ui::GrabWindow(groups->GetSafeHwnd());
    const std::vector<platform::CutText> cuts = platform::TakeCutTexts();
    platform::WatchCutTexts(false);
    bool title = false;
    for (int y = 25; y < 60 && !title; ++y)
        for (int x = 80; x < 280 && !title; ++x)
            title = shot.pixelColor(x, y).lightness() < 80;
    EXPECT_TRUE(title);
    for (const platform::CutText& cut : cuts)
        ADD_FAILURE() << "cut: glyphs to row " << cut.ink.bottom << " in rows " << cut.rect.top << " to "
                      << cut.rect.bottom;
}

TEST_F(HomePage, PhotographsInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        OpenHost();
        hub.SetActiveNVR(active, 1, false);
        Advance(1000);
        Shoot(*host, CDlgNVRConfig::IDD, "home");
        CloseHost();
        hub.SetActivePage(0);
    }
}

}  // namespace
