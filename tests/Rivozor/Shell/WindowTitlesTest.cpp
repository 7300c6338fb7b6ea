// What the window system calls the shell's windows, each opened as a user opens it (the start
// window, the add-by-address popup, the main window, the language popup, the about box, a
// confirmation and the quit question): the title each draws, in the language in use, never the
// executable's name; and the languages the language popup offers.
#include "CDialogPopup.h"
#include "CDlgAbout.h"
#include "CDlgAddNVR.h"
#include "CDlgMessageBox.h"
#include "CDlgNVRConfig.h"
#include "CDlgNVRConfigDefault.h"
#include "CDlgSelLang.h"
#include "CDlgSelectNVR.h"
#include "CDlgStartup.h"
#include "CSetupDlg.h"
#include "CSuperStaticView.h"
#include "ClickTable.h"
#include "ControlHosts.h"
#include "DroppedList.h"
#include "LangChoice.h"
#include "LangText.h"
#include "ScreenPicture.h"
#include "ShellFixture.h"
#include "language_manager.h"
#include "textkeys/LangKeys.h"
#include "ui/top_level.h"
#include "ui/ui_window.h"

#include <QCoreApplication>

#include <filesystem>
#include <set>

namespace shelltest {
namespace {

constexpr int kAbout = 1104;
constexpr int kQuit = 1105;
constexpr int kLanguage = 1441;

// The languages of the language popup's table, in its order (the skin's pictures 1006, 1007,
// 1008, 1010, 1011 and 1009).
constexpr int kPickerLanguages[] = {2052, 4, 9, 17, 18, 10};

std::filesystem::path ProgramFolder() { return std::filesystem::path(RIVOZOR_SHOT_DIR); }
std::filesystem::path LanguageFolder() { return ProgramFolder() / ".." / "Lang" / "Rivozor"; }

// A language manager of its own over the shipped language list: the text file a language id
// reaches, empty when none.
std::wstring TextFileOf(int language)
{
    vudo::language_manager texts;
    texts.set_folder(LanguageFolder().wstring(), L"Language.xml");
    if (!texts.set_language(language))
        return {};
    const std::wstring path = texts.cover(false, {}).path;
    return path.substr(path.find_last_of(L"\\/") + 1);
}

class WindowTitles : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        StartShell(GetParam());
        // The language comes from the stored choice, as after the language popup, so that the
        // main window offers that popup; the boxes are the program's own.
        App().SetCommandLine(L"");
        ASSERT_TRUE(vudo::SaveLangID(GetParam()));
        InitLanguageId();
        InstallControlHosts();
    }
    void TearDown() override
    {
        startup.reset();
        std::filesystem::remove(ProgramFolder() / "RivozorCfg" / "LangID.ini");
        ShellTest::TearDown();
    }

    // The window draws `caption` and the window system shows the same.
    static void ExpectCalled(CDialogPopup& window, const std::wstring& caption)
    {
        EXPECT_FALSE(caption.empty());
        EXPECT_EQ(window.GetTitle(), caption);
        EXPECT_EQ(platform::ui::WindowSystemTitle(window.GetSafeHwnd()), caption);
    }
    // Every shown top-level window goes by a name of its own; a popup by the title it draws.
    static void ExpectNoneCalledAfterTheExecutable()
    {
        const std::wstring executable = QCoreApplication::applicationName().toStdWString();
        for (HWND window : platform::ui::AllUiWindows()) {
            const std::wstring title = platform::ui::WindowSystemTitle(window);
            if (title.empty())
                continue;
            EXPECT_NE(title, executable);
            if (auto* popup = dynamic_cast<CDialogPopup*>(CWnd::FromHandlePermanent(window))) {
                EXPECT_EQ(title, popup->GetTitle().empty() ? L"Rivozor" : popup->GetTitle());
            }
        }
    }
    // Posts what runs inside the popup the next press opens.
    static void Inside(std::function<void(CDialogPopup&)> act) { pagetest::InsidePopup(std::move(act)); }

    std::unique_ptr<CDlgStartup> startup;
};

TEST_P(WindowTitles, EveryWindowIsCalledWhatItDraws)
{
    const uint16_t port = StartNvr();
    startup = std::make_unique<CDlgStartup>(nullptr);
    App().m_pMainWnd = startup.get();
    ASSERT_TRUE(startup->Create(CDlgStartup::IDD, nullptr));
    startup->ShowWindow(SW_SHOW);
    ExpectCalled(*startup, L"Rivozor");
    CDlgSelectNVR& page = startup->Page();

    // "+": the add-by-address popup, then the NVR added through it.
    bool added = false;
    Inside([&](CDialogPopup& popup) {
        auto* add = dynamic_cast<CDlgAddNVR*>(&popup);
        ASSERT_NE(add, nullptr);
        ExpectCalled(popup, GetLangText(IDS_ADD_NVR_TIP));
        ExpectNoneCalledAfterTheExecutable();
        pagetest::Retype(add->AddressEdit().GetSafeHwnd(), NvrAddressText());
        pagetest::Retype(add->PortEdit().GetSafeHwnd(), std::to_wstring(port));
        pagetest::Retype(add->PasswordEdit().GetSafeHwnd(), L"admin");
        uidrive::Click(add->ConnectButton().GetSafeHwnd());
        added = true;
    });
    uidrive::Click(page.GetDlgItem(1323)->GetSafeHwnd());
    ASSERT_TRUE(added);
    ASSERT_TRUE(Wait([&] { return hub.GetNVRList().size() == 1 && page.ItemOf(hub.GetNVRList().front()) != nullptr; }));

    // A double click on its row: the main window.
    CTreeCtrl& tree = page.Tree();
    const HTREEITEM row = page.ItemOf(hub.GetNVRList().front());
    uidrive::DoubleClick(tree.GetSafeHwnd(), pagetest::TreeItemPoint(tree, row));
    auto& manager = static_cast<CMainWndMgr&>(CMainWndMgr::Instance());
    ASSERT_TRUE(Wait([&] { return manager.GetWindow(0) != nullptr && manager.GetWindow(0)->IsWindowVisible(); }));
    CSetupDlg& window = *manager.GetWindow(0);
    ASSERT_TRUE(Wait([&] { return hub.ActivePage == 18; }));
    ExpectCalled(window, L"Rivozor-" + GetLangText(IDS_CONFIG));
    ExpectNoneCalledAfterTheExecutable();

    // "L": the language popup, its list dropped, then Cancel.
    std::vector<int> offered;
    Inside([&](CDialogPopup& popup) {
        auto* picker = dynamic_cast<CDlgSelLang*>(&popup);
        ASSERT_NE(picker, nullptr);
        ExpectCalled(popup, GetLangText(L"IDS_LANGUAGE_TITLE"));  // a key of the skin layout
        auto& combo = picker->GetCombo();
        for (int i = 0; i < combo.GetCount(); ++i)
            offered.push_back(static_cast<int>(combo.GetItemData(i)));
        RECT client{};
        combo.GetClientRect(&client);
        uidrive::Click(combo.GetSafeHwnd(), POINT{client.right - 6, client.bottom / 2});
        EXPECT_TRUE(uidrive::WaitUntil([&] { return combo.GetDroppedState() != FALSE; }, kWait));
        EXPECT_TRUE(uidrive::SaveScreenPng(popup.GetSafeHwnd(),
                                           (ProgramFolder() / ("199-languages-" + Suffix() + ".png")).string()));
        ExpectNoneCalledAfterTheExecutable();
        uidrive::Click(uidrive::DroppedList(combo), uidrive::DroppedItemPoint(combo, combo.GetCurSel()));
        EXPECT_TRUE(uidrive::WaitUntil([&] { return combo.GetDroppedState() == FALSE; }, kWait));
        pagetest::PressInPopup(popup, IDCANCEL);
    });
    uidrive::Click(window.GetDlgItem(kLanguage)->GetSafeHwnd());
    // Exactly the languages whose texts ship, in the order of the popup's table.
    std::vector<int> withTexts;
    std::set<std::wstring> reached;
    for (int language : kPickerLanguages) {
        if (!TextFileOf(language).empty())
            withTexts.push_back(language);
    }
    for (int language : offered)
        reached.insert(TextFileOf(language));
    EXPECT_EQ(offered, withTexts);
    std::set<std::wstring> shipped;
    for (const auto& file : std::filesystem::directory_iterator(LanguageFolder()))
        if (file.path().extension() == ".txt")
            shipped.insert(file.path().filename().wstring());
    EXPECT_EQ(reached, shipped);

    // "?": the about box.
    Inside([&](CDialogPopup& popup) {
        EXPECT_NE(dynamic_cast<CDlgAbout*>(&popup), nullptr);
        ExpectCalled(popup, GetLangText(IDS_PRODINFO_T));
        pagetest::PressInPopup(popup, IDOK);
    });
    uidrive::Click(window.GetDlgItem(kAbout)->GetSafeHwnd());

    // A confirmation: the system page from the home page's link, then its reboot, not confirmed.
    auto& config = dynamic_cast<CDlgNVRConfig&>(*GetTabPage(kTabConfig));
    auto& home = dynamic_cast<CDlgNVRConfigDefault&>(*config.GetPage(18));
    CSuperStaticView& links = *home.Panel(1303);
    ASSERT_TRUE(links.IsWindowVisible());
    const RECT link = links.GetItems().at(2).rect;
    uidrive::Click(links.GetSafeHwnd(), POINT{(link.left + link.right) / 2, (link.top + link.bottom) / 2});
    ASSERT_TRUE(Wait([&] { return hub.ActivePage == 16 && config.GetPage(16)->IsWindowVisible(); }));
    bool asked = false;
    Inside([&](CDialogPopup& popup) {
        EXPECT_NE(dynamic_cast<CDlgMessageBox*>(&popup), nullptr);
        ExpectCalled(popup, GetLangText(IDS_CONFIRM_TITLE));
        ExpectNoneCalledAfterTheExecutable();
        asked = true;
        pagetest::PressInPopup(popup, IDCANCEL);
    });
    uidrive::Click(config.GetPage(16)->GetDlgItem(1428)->GetSafeHwnd());
    EXPECT_TRUE(asked);

    // "X": the quit question, not confirmed.
    asked = false;
    Inside([&](CDialogPopup& popup) {
        EXPECT_NE(dynamic_cast<CDlgMessageBox*>(&popup), nullptr);
        ExpectCalled(popup, GetLangText(IDS_QUIT));
        asked = true;
        pagetest::PressInPopup(popup, IDCANCEL);
    });
    uidrive::Click(window.GetDlgItem(kQuit)->GetSafeHwnd());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(window.IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTitles, ::testing::Values(1033, 2052),
                         [](const auto& info) { return info.param == 2052 ? std::string("zh") : std::string("en"); });

}  // namespace
}  // namespace shelltest
