// The lab driver: runs the real client offscreen inside the network lab and works it as a
// user would. It waits for the start window to list the simulated NVRs, prints them, takes a
// picture of the start window, double-clicks the first NVR, types the password into the
// password popup, and once the main window shows the NVR takes its picture and ends the run.
//
//   labdriver [-l<language id>] [--out FOLDER] [--password TEXT] [--expect N]
//
// N defaults to the number of addresses in RIVOZOR_LAB_PEER_ADDRS. Exit status 0 when every
// step was seen, 1 otherwise.
#include "CDlgAddNVR.h"
#include "CDlgNVRPassword.h"
#include "CDlgSelectNVR.h"
#include "CDlgStartup.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CSetupApp.h"
#include "CSetupDlg.h"
#include "IPv4Text.h"
#include "MainWndMgr.h"
#include "NVRDisplayText.h"
#include "ProcessSetup.h"
#include "ShellMessage.h"
#include "UserInput.h"
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

struct Options {
    std::string out = ".";
    std::wstring password = L"admin";
    size_t expect = 0;
};

Options options;
int failures = 0;
// When the program started: the time to every NVR listed counts from here.
const auto program_start = std::chrono::steady_clock::now();

void Fail(const char* what)
{
    std::fprintf(stderr, "labdriver: %s\n", what);
    ++failures;
}

std::string LanguageSuffix() { return (GetCurrentLangID() & 0x3FF) == 4 ? "zh" : "en"; }

std::string PngPath(const std::string& name) { return options.out + "/" + name + "-" + LanguageSuffix() + ".png"; }

size_t PeerCount()
{
    const char* peers = std::getenv("RIVOZOR_LAB_PEER_ADDRS");
    std::istringstream words(peers != nullptr ? peers : "");
    size_t count = 0;
    for (std::string word; words >> word;)
        ++count;
    return count;
}

CDlgStartup* StartWindow() { return dynamic_cast<CDlgStartup*>(AfxGetMainWnd()); }

// Types the password into the popup the double click opens, then presses its OK button.
void AnswerPasswordPopup()
{
    CDlgNVRPassword* popup = nullptr;
    const bool shown = uidrive::WaitUntil(
        [&] {
            for (std::size_t i = 0; i < CDialogPopup::GetModalCount(); ++i)
                if (auto* found = dynamic_cast<CDlgNVRPassword*>(CDialogPopup::GetModalAt(static_cast<uint32_t>(i))))
                    popup = found;
            return popup != nullptr && popup->IsWindowVisible();
        },
        5000);
    if (!shown) {
        Fail("no password popup after the double click");
        return;
    }
    uidrive::Type(popup->PasswordEdit().GetSafeHwnd(), options.password);
    uidrive::Click(popup->OkButton().GetSafeHwnd());
}

// "+" as a user presses it: the popup adds the last simulated NVR by its address (the hub
// keeps it listed once) and closes.
void AddByAddress(CDlgSelectNVR& page)
{
    const char* peers = std::getenv("RIVOZOR_LAB_PEER_ADDRS");
    std::istringstream words(peers != nullptr ? peers : "");
    std::string address;
    for (std::string word; words >> word;)
        address = word;
    if (address.empty())
        return;
    bool typed = false;
    platform::PostToUiThread([&] {
        CDlgAddNVR* popup = nullptr;
        uidrive::WaitUntil(
            [&] {
                for (std::size_t i = 0; i < CDialogPopup::GetModalCount(); ++i)
                    if (auto* found = dynamic_cast<CDlgAddNVR*>(CDialogPopup::GetModalAt(static_cast<uint32_t>(i))))
                        popup = found;
                return popup != nullptr;
            },
            5000);
        if (popup == nullptr)
            return;
        uidrive::Type(popup->AddressEdit().GetSafeHwnd(), std::wstring(address.begin(), address.end()));
        popup->PortEdit().SetWindowText(L"");
        uidrive::Type(popup->PortEdit().GetSafeHwnd(), L"8080");
        uidrive::Type(popup->PasswordEdit().GetSafeHwnd(), options.password);
        uidrive::Click(popup->ConnectButton().GetSafeHwnd());
        typed = true;
    });
    // Returns when the popup has closed.
    uidrive::Click(::GetDlgItem(page.GetSafeHwnd(), 1323));
    CNVRCommand& hub = CNVRCommand::Instance();
    const uint32_t wanted = TextToIP(std::wstring(address.begin(), address.end()));
    size_t listed = 0;
    for (CNVRCmdIntra* intra : hub.GetNVRList())
        listed += intra->GetIP() == wanted ? 1 : 0;
    if (!typed || hub.GetUnicastNVR() != nullptr || listed != 1)
        Fail("adding an NVR by address did not end with it listed once");
    else
        std::printf("labdriver: added %s by address (listed once)\n", address.c_str());
}

void Drive()
{
    CDlgStartup* startup = StartWindow();
    if (startup == nullptr) {
        Fail("no start window");
        return;
    }
    CTreeCtrl& tree = startup->Page().Tree();
    const size_t expect = options.expect != 0 ? options.expect : std::max<size_t>(PeerCount(), 1);
    if (!uidrive::WaitUntil([&] { return tree.GetCount() >= expect; }, 30000))
        Fail("not every NVR was listed");
    const auto listed = std::chrono::steady_clock::now();
    std::printf("labdriver: %u NVRs listed %lld ms after the start\n", tree.GetCount(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(listed - program_start).count()));
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        auto* intra = reinterpret_cast<CNVRCmdIntra*>(tree.GetItemData(item));
        std::printf("  %ls  %ls\n", tree.GetItemText(item).c_str(),
                    intra != nullptr ? IPToText(intra->GetIP()).c_str() : L"?");
    }
    std::fflush(stdout);
    if (!uidrive::SavePng(startup->GetSafeHwnd(), PngPath("159-nvrs")))
        Fail("the start window's picture was not written");

    AddByAddress(startup->Page());

    HTREEITEM first = tree.GetRootItem();
    if (first == nullptr) {
        Fail("nothing to log in to");
        return;
    }
    RECT place{};
    tree.SelectItem(first);
    tree.GetItemRect(first, &place, TRUE);
    platform::PostToUiThread(&AnswerPasswordPopup);
    uidrive::DoubleClick(tree.GetSafeHwnd(), POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});

    CNVRCommand& hub = CNVRCommand::Instance();
    auto* main_window = static_cast<CMainWndMgr&>(CMainWndMgr::Instance()).GetWindow(0);
    const bool opened = uidrive::WaitUntil(
        [&] { return main_window->IsWindowVisible() && hub.ActiveNVR != nullptr && !hub.NVRAbility.SerialNumber.empty(); },
        10000);
    if (!opened) {
        Fail("the main window did not open with the NVR's information");
    } else {
        std::printf("labdriver: logged in to %ls, serial %s, %u cameras in use; main window \"%ls\"\n",
                    NVRDisplayText(*hub.ActiveNVR->GetRecord()).c_str(), hub.NVRAbility.SerialNumber.c_str(),
                    hub.NVRAbility.CamerasInUse, main_window->GetWindowText().c_str());
        if (!uidrive::SavePng(main_window->GetSafeHwnd(), PngPath("102-config")))
            Fail("the main window's picture was not written");
    }
    std::fflush(stdout);
    PostShellMessage(nullptr, kShellEndProgram);
}

class DriverApp : public CSetupApp {
public:
    BOOL InitInstance() override
    {
        platform::PostToUiThread(&Drive);
        return CSetupApp::InitInstance();
    }
    int ExitInstance() override
    {
        CSetupApp::ExitInstance();
        return failures == 0 ? 0 : 1;
    }
};

DriverApp the_app;

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--out")
            options.out = argv[++i];
        else if (word == "--password")
            options.password = std::wstring(argv[i + 1], argv[i + 1] + std::string(argv[i + 1]).size()), ++i;
        else if (word == "--expect")
            options.expect = std::strtoul(argv[++i], nullptr, 10);
    }
    return RunWinApp(argc, argv);
}
