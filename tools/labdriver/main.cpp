// The lab driver: runs the real client offscreen inside the network lab and works it as a
// user would. It waits for the start window to list the simulated NVRs, prints them, takes a
// picture of the start window, double-clicks the first NVR, types the password into the
// password popup, and once the main window shows the NVR takes its picture, visits every page
// (a picture of each), changes a setting on the pages of its table, reads each back after
// re-opening the page (another item chosen first, so that the page asks the NVR again), confirms
// each at the simulated NVR itself, and ends the run. A popup nobody expected is photographed,
// reported and closed. A message box, wherever it opens, is photographed under a name that says
// where ("popup-message-<place>"), answered with OK, and listed at the end; one that stays open
// ends the walk (picture "message-stays", status 1). Every wait has a bound: when one passes,
// the driver says what it waited for, leaves a picture of the screen ("timeout") and exits with
// status 1.
//
//   labdriver [-l<language id>] [--out FOLDER] [--password TEXT] [--expect N] [--fail-fast]
//             [--program-folder FOLDER [--choose-language ID]]
//
// The language (default 1033) is stored as the client's language choice, as the language popup
// stores it, so that the main window shows the popup's button: in a program folder of the walk's
// own (WalkFolder.h), so that walks side by side keep their languages.
// --program-folder runs the client as installed in FOLDER (its executable's folder): the
// driver then stores no language, the client starting with the choice it finds, and takes a
// short walk: the NVRs listed, the log-in, with --choose-language the language popup (that
// language chosen and OK pressed), and the analysis page until the camera's live picture is
// painted.
// N defaults to the number of addresses in RIVOZOR_LAB_PEER_ADDRS. Exit status 0 when every
// step was seen, 1 otherwise; with --fail-fast the first fault ends the walk (picture "failed").
#include "CDlgAddNVR.h"
#include "CDlgGrpMgrMdyGrp.h"
#include "CDlgGrpMgrModify.h"
#include "CDlgNVRBasicSet.h"
#include "CDlgNVRAccountAttrSet.h"
#include "CDlgNVRAccountSet.h"
#include "CDlgNVRCameraModify.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddAccount.h"
#include "CDlgNVRCameraPeopleSet.h"
#include "CDlgNVRCameraRecordSet.h"
#include "CDlgNVRConfig.h"
#include "CDlgLogExport.h"
#include "CDlgMessageBox.h"
#include "CDlgNVRLog.h"
#include "CDlgAddCamWithAccount.h"
#include "CDlgWaiting.h"
#include "CDlgNVRServerSet.h"
#include "CTsCheckBox.h"
#include "CTsRadio.h"
#include "CTsWComboBox.h"
#include "CDlgNVRPassword.h"
#include "CDlgSelLang.h"
#include "CDlgSelectNVR.h"
#include "CDlgStartup.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CodePages.h"
#include "CSetupApp.h"
#include "CSetupDlg.h"
#include "IPv4Text.h"
#include "LangChoice.h"
#include "MainWndMgr.h"
#include "NVRDisplayText.h"
#include "ProcessSetup.h"
#include "ShellMessage.h"
#include "TabPages.h"
#include "CutTexts.h"
#include "Deadline.h"
#include "ReadWorkbook.h"
#include "ScreenPicture.h"
#include "SimControl.h"
#include "WalkFolder.h"
#include "DroppedList.h"
#include "MessageBoxes.h"
#include "LivePicture.h"
#include "UserInput.h"
#include "gdi/fonts.h"
#include "platform/files/files.h"
#include "platform/files/runtime_folder.h"
#include "platform/files/temporary_folder.h"
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/quit_signals.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <typeinfo>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string out = ".";
    std::wstring password = L"admin";
    size_t expect = 0;
    bool fail_fast = false;
    std::string program_folder;  // an installed client's; empty: the driver's own
    int choose_language = 0;
    unsigned hold_analysis_s = 0;  // the installed walk keeps the analysis page open this long
};

Options options;
int failures = 0;
// Set when the walk reached its end: a client that never started it (another copy holds the
// one-copy lock, say) must not pass for a walk without faults.
bool walked = false;
// The runtime folder made for the client, removed however the walk ends.
std::string private_runtime_folder;
// The texts found cut, each once however many pictures show it.
std::set<std::string> cut_texts;
// When the program started: the time to every NVR listed counts from here.
const auto program_start = std::chrono::steady_clock::now();

[[noreturn]] void Stop(const std::string& what, const char* picture);
void Shoot(CWnd& window, const std::string& name);

void Fail(const char* what)
{
    if (options.fail_fast)
        Stop(what, "failed");
    std::fprintf(stderr, "labdriver: %s\n", what);
    ++failures;
}

// Texts are printed as UTF-8 whatever the C locale (the toolkit sets it from an environment
// that the lab leaves bare, where a Chinese text would end the line unprinted). The pointer
// lives until the end of the full expression.
const char* Utf8(const std::wstring& text, std::string&& kept = {}) { return (kept = WideToUtf8(text)).c_str(); }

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

CSetupDlg* MainWindow() { return static_cast<CMainWndMgr&>(CMainWndMgr::Instance()).GetWindow(0); }

// The walk cannot go on: it says why, leaves a picture of the screen with the popup that held
// it, and the process ends at once, from inside whatever popup loop runs.
void Stop(const std::string& what, const char* picture)
{
    std::fprintf(stderr, "labdriver: %s\n", what.c_str());
    CWnd* shown = MainWindow();
    if (shown == nullptr || !shown->IsWindowVisible())
        shown = StartWindow();
    if (shown != nullptr)
        uidrive::SaveScreenPng(shown->GetSafeHwnd(), PngPath(picture));
    std::fflush(stdout);
    std::fflush(stderr);
    // Ended here, past the exit handlers that would remove it.
    std::error_code ignored;
    std::filesystem::remove_all(private_runtime_folder, ignored);
    ::_exit(1);
}

[[noreturn]] void GiveUp(const std::string& what) { Stop("gave up waiting for " + what, "timeout"); }

// How long a step may take before the walk gives up: the lab answers within milliseconds, a
// page settles in well under a second.
constexpr unsigned kStepBound = 20000;

// The address of the NVR logged in to, as the simulator names it.
std::string ActiveAddress()
{
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    return nvr != nullptr ? WideToUtf8(IPToText(nvr->GetIP())) : std::string();
}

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
    Shoot(*popup, "popup-password");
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
    const labdriver::Place here("add-nvr");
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
        Shoot(*popup, "popup-add-nvr");
        uidrive::Click(popup->ConnectButton().GetSafeHwnd());
        typed = true;
    });
    {
        // Returns when the popup has closed.
        labdriver::Deadline bound("the add-by-address popup to close", kStepBound);
        uidrive::Click(::GetDlgItem(page.GetSafeHwnd(), 1323));
    }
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


// Lets the client work for a while: replies arrive, pages fill (the lab answers within
// milliseconds).
constexpr unsigned kPageSettle = 350;
void Settle(unsigned ms) { uidrive::WaitUntil([] { return false; }, ms); }

// Every page of the configuration tab a user reaches from its home page, in the home page's
// order of panels, and the camera-add page's sub-pages (the registration page is never shown).
struct PageVisit {
    int type;
    const char* name;
};
constexpr PageVisit kConfigPages[] = {
    {18, "home"},       {1, "group-add"},   {3, "group-modify"}, {2, "camera-add"},  {9, "account-add"},
    {10, "account-grant"}, {11, "account-modify"}, {7, "record-set"}, {8, "record-detail"}, {14, "holiday"},
    {12, "nvr-set"},    {15, "network"},    {16, "system-info"}, {17, "disks"},      {4, "camera-quality"},
    {5, "analysis"},
};
struct SubPageVisit {
    int subPage;
    const char* name;
};
constexpr SubPageVisit kCameraAddPages[] = {
    {CDlgNVRCameraAdd::kSubPageSearch, "camera-add-search"},
    {CDlgNVRCameraAdd::kSubPageOnvifSearch, "camera-add-onvif-search"},
    {CDlgNVRCameraAdd::kSubPageAccount, "camera-add-account"},
    {CDlgNVRCameraAdd::kSubPageIPPort, "camera-add-ipport"},
    {CDlgNVRCameraAdd::kSubPageOnvifStatic, "camera-add-onvif-static"},
};

// The windows' rectangles were drawn for the program's faces: in other families than those
// made to their metrics a text may not fit, which tells nothing of the program.
bool FacesToCheckCutsIn()
{
    static const bool there = [] {
        const bool all = platform::FontFamilyExists(L"Carlito") && platform::FontFamilyExists(L"Liberation Serif");
        if (!all)
            std::printf("labdriver: Carlito or Liberation Serif is not installed (fonts-crosextra-carlito, "
                        "fonts-liberation2): the pictures are not checked for cut texts\n");
        return all;
    }();
    return there;
}

// Every text the user cannot read whole in a picture is a fault, told with the picture's name.
void Picture(const std::string& name, const std::function<bool(const std::string&)>& save)
{
    bool saved = false;
    if (!FacesToCheckCutsIn()) {
        if (!save(PngPath(name)))
            Fail(("the picture " + name + " was not written").c_str());
        return;
    }
    for (const std::string& cut : uidrive::CutTextsWhile([&] { saved = save(PngPath(name)); })) {
        cut_texts.insert(cut);
        Fail(("a text cut in the picture " + name + ": " + cut).c_str());
    }
    if (!saved)
        Fail(("the picture " + name + " was not written").c_str());
}

void Shoot(CWnd& window, const std::string& name)
{
    Picture(name, [&](const std::string& path) { return uidrive::SaveScreenPng(window.GetSafeHwnd(), path); });
}

// A popup nobody expected: photographed, reported, and closed so the walk goes on.
void CloseStrayPopups(const char* where)
{
    for (std::size_t i = CDialogPopup::GetModalCount(); i-- > 0;) {
        CDialogPopup* popup = CDialogPopup::GetModalAt(static_cast<uint32_t>(i));
        // The start window runs modally for the whole run; the main windows are popups too; a
        // message box is answered by the watch over boxes.
        if (popup == nullptr || popup == StartWindow() || dynamic_cast<CSetupDlg*>(popup) != nullptr ||
            dynamic_cast<CDlgMessageBox*>(popup) != nullptr)
            continue;
        std::fprintf(stderr, "labdriver: a popup \"%s\" opened on %s (%s)\n", Utf8(popup->GetWindowText()), where,
                     typeid(*popup).name());
        Shoot(*popup, std::string("popup-") + where);
        popup->EndDialog(IDCANCEL);
    }
}


// One setting a user changes on a page: the page opened, the page whose window holds the
// controls (13: the basic settings, which the NVR settings page holds), the tree item
// chosen first, the control, how it changes, and the button that applies it. After the apply
// the page is left and opened again, the item chosen again, and the control must show the value.
// NewItem types the text and, after the apply, looks for it among the items of the page's tree;
// the fields are typed before the control. What the NVR then holds is asked of the simulator:
// a text must be there as typed, a new item must exist, any other change must differ from before.
enum class Change { Text, Check, NextChoice, NewItem };
struct Field {
    int id;
    const wchar_t* text;
};
struct AtNvr {
    const char* what;
    const char* name;
};
struct SettingVisit {
    int type;
    int owner;
    const char* name;
    int tree;
    const wchar_t* item;
    int control;
    Change change;
    const wchar_t* text;
    int apply;
    AtNvr at_nvr;
    Field fields[2] = {};
};
constexpr int kAccountAttributes = 101;
constexpr int kGroupEditor = 102;
constexpr int kCameraEditor = 103;
constexpr int kCommonTree = 1253;
const SettingVisit kSettings[] = {
    {12, 12, "nvr-set", 0, nullptr, 1120, Change::Text, L"63", 1135, {"userlimit", nullptr}},
    {12, 13, "nvr-name", 0, nullptr, 1162, Change::Text, L"lab-nvr", 1136, {"name", nullptr}},
    {4, 4, "camera-quality", kCommonTree, L"Gate", 1167, Change::NextChoice, nullptr, 1134, {"resolution", "Gate"}},
    {7, 7, "record-set", CDlgNVRCameraRecordSet::kTree, L"Front door", CDlgNVRCameraRecordSet::kAudio, Change::Check,
     nullptr, CDlgNVRCameraRecordSet::kApplyPolicy, {"recordflags", "Front door"}},
    {5, 5, "analysis", CDlgNVRCameraPeopleSet::kTree, L"Front door", CDlgNVRCameraPeopleSet::kAnalysisOn,
     Change::Check, nullptr, CDlgNVRCameraPeopleSet::kApplySwitch, {"analysis", "Front door"}},
    {1, 1, "group-add", kCommonTree, nullptr, 1275, Change::NewItem, L"Storeroom", 1276, {"group", "Storeroom"}},
    {3, kGroupEditor, "group-rename", kCommonTree, L"Outside", 1275, Change::NewItem, L"Outside yard", 1283,
     {"group", "Outside yard"}},
    {3, kCameraEditor, "camera-rename", kCommonTree, L"Reception", 1162, Change::NewItem, L"Reception desk", 1139,
     {"camera", "Reception desk"}},
    {9, kAccountAttributes, "account-add", 1218, nullptr, 1162, Change::NewItem, L"labuser", 1131,
     {"account", "labuser"}, {{1129, L"lab12345"}, {1197, L"lab12345"}}},
};

// What the NVR holds, asked of the simulator; "?" when it cannot be asked.
std::string AskNvr(const AtNvr& at)
{
    return labdriver::SimQuery(ActiveAddress(), at.what, at.name != nullptr ? at.name : "").value_or("?");
}

// The value the NVR must hold after the change, or empty when it need only differ from before.
std::string WantedAtNvr(const SettingVisit& visit)
{
    switch (visit.change) {
    case Change::Text: return WideToUtf8(visit.text);
    case Change::NewItem: return "1";
    case Change::Check:
    case Change::NextChoice: break;
    }
    return {};
}

HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM item, const wchar_t* text)
{
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == text)
            return item;
        if (HTREEITEM inner = FindItem(tree, tree.GetChildItem(item), text))
            return inner;
    }
    return nullptr;
}

CWnd* OwnerPage(CDlgNVRConfig& config, int owner)
{
    if (owner == kAccountAttributes) {
        auto* accounts = dynamic_cast<CDlgNVRAccountSet*>(config.GetPage(9));
        return accounts != nullptr ? static_cast<CWnd*>(&accounts->Attributes()) : nullptr;
    }
    if (owner == kGroupEditor) {
        auto* groups = dynamic_cast<CDlgGrpMgrModify*>(config.GetPage(3));
        return groups != nullptr ? static_cast<CWnd*>(&groups->GroupEditor()) : nullptr;
    }
    if (owner == kCameraEditor) {
        auto* groups = dynamic_cast<CDlgGrpMgrModify*>(config.GetPage(3));
        return groups != nullptr ? static_cast<CWnd*>(&groups->CameraChild()) : nullptr;
    }
    if (owner != 13)
        return config.GetPage(owner);
    auto* server = dynamic_cast<CDlgNVRServerSet*>(config.GetPage(12));
    return server != nullptr ? static_cast<CWnd*>(server->GetBasicPage()) : nullptr;
}

// The skinned boxes and radios keep their state themselves.
int CheckOf(CWnd& control)
{
    if (auto* box = dynamic_cast<CTsCheckBox*>(&control))
        return box->GetCheck();
    if (auto* radio = dynamic_cast<CTsRadio*>(&control))
        return radio->GetCheck();
    return static_cast<CButton&>(control).GetCheck();
}

CWnd* Control(CWnd& owner, int id) { return CWnd::FromHandlePermanent(::GetDlgItem(owner.GetSafeHwnd(), id)); }

// The tree belongs to the page opened.
CTreeCtrl* PageTree(CDlgNVRConfig& config, const SettingVisit& visit)
{
    CWnd* page = config.GetPage(visit.type);
    return page != nullptr && visit.tree != 0 ? dynamic_cast<CTreeCtrl*>(Control(*page, visit.tree)) : nullptr;
}

// A page asks the NVR again only when the chosen item changes: to read back what the NVR now
// holds, a neighbour of the item is chosen first.
bool ChooseItem(CDlgNVRConfig& config, const SettingVisit& visit, bool fresh)
{
    if (visit.item == nullptr)
        return true;
    CTreeCtrl* tree = PageTree(config, visit);
    HTREEITEM item = tree != nullptr ? FindItem(*tree, tree->GetRootItem(), visit.item) : nullptr;
    if (item == nullptr)
        return false;
    if (fresh) {
        HTREEITEM neighbour = tree->GetNextSiblingItem(item);
        if (neighbour == nullptr)
            neighbour = tree->GetPrevSiblingItem(item);
        if (neighbour == nullptr)
            return false;
        tree->SelectItem(neighbour);
        Settle(kPageSettle);
    }
    tree->SelectItem(item);
    Settle(kPageSettle);
    return true;
}

// The control's value as the user reads it.
std::wstring ValueOf(CWnd& control, Change change)
{
    switch (change) {
    case Change::Text:
    case Change::NewItem: return control.GetWindowText();
    case Change::Check: return std::to_wstring(CheckOf(control));
    case Change::NextChoice: {
        // The pages' lists keep their texts in the control object.
        auto& combo = static_cast<CTsWComboBox&>(control);
        const int at = combo.GetCurSel();
        std::wstring text;
        if (at >= 0)
            combo.GetLBText(at, text);
        return text;
    }
    }
    return {};
}

// Changes the control as a user does; returns the value it must read back.
std::wstring ChangeControl(CWnd& control, const SettingVisit& visit)
{
    switch (visit.change) {
    case Change::Text:
    case Change::NewItem:
        control.SetWindowText(L"");
        uidrive::Type(control.GetSafeHwnd(), visit.text);
        return visit.text;
    case Change::Check: {
        const int before = CheckOf(control);
        uidrive::Click(control.GetSafeHwnd());
        // A radio button stays on; a box turns over.
        return std::to_wstring(dynamic_cast<CTsRadio*>(&control) != nullptr ? 1 : 1 - before);
    }
    case Change::NextChoice: {
        auto& combo = static_cast<CTsWComboBox&>(control);
        const int count = combo.GetCount();
        if (count < 2)
            return ValueOf(control, visit.change);
        combo.SetCurSel((combo.GetCurSel() + 1) % count);
        control.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(visit.control, CBN_SELCHANGE),
                                         reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
        return ValueOf(control, visit.change);
    }
    }
    return {};
}

// The analysis page shows the camera's live picture while analysis is started for it, seconds
// after the page opens. Leaving the page sooner ends it all before it starts, so the page is
// photographed only once a decoded picture is painted.
void AwaitLivePicture(CDlgNVRConfig& config, const std::string& where)
{
    auto* page = dynamic_cast<CDlgNVRCameraPeopleSet*>(config.GetPage(5));
    if (page == nullptr || !page->IsWindowVisible())
        return;
    CDlgAnalyzeVideo& video = page->Video();
    CWnd* started = Control(*page, CDlgNVRCameraPeopleSet::kAnalysisOn);
    if (video.GetCamera() == 0 || started == nullptr || CheckOf(*started) == 0)
        return;
    const labdriver::LivePictureWait wait = labdriver::AwaitLivePicture(video);
    if (!wait.painted) {
        Fail(("no live picture on the analysis page (" + where + "): " + wait.why).c_str());
        return;
    }
    Settle(50);  // the painted picture reaches the screen
    std::printf("labdriver: live picture on the analysis page (%s) after %lld ms, %u frames\n", where.c_str(),
                wait.ms, wait.frames);
}

void ChangeSetting(CDlgNVRConfig& config, CWnd& main_window, const SettingVisit& visit)
{
    auto open = [&] {
        config.SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 18, 0);
        Settle(kPageSettle);
        config.SendMessage(CDlgNVRConfig::WM_SHOWPAGE, static_cast<WPARAM>(visit.type), 0);
        Settle(kPageSettle);
    };
    const labdriver::Place here(std::string("change-") + visit.name);
    labdriver::Deadline bound(std::string("the setting on ") + visit.name + " to be changed and read back", kStepBound);
    open();
    CWnd* owner = OwnerPage(config, visit.owner);
    const std::string what = std::string("setting on ") + visit.name + ": ";
    if (owner == nullptr || !ChooseItem(config, visit, false)) {
        Fail((what + "the page or its item is missing").c_str());
        return;
    }
    CWnd* control = Control(*owner, visit.control);
    CWnd* apply = Control(*owner, visit.apply);
    if (control == nullptr || apply == nullptr || !control->IsWindowEnabled() || !apply->IsWindowVisible()) {
        Shoot(main_window, std::string("157-") + visit.name + "-missing");
        Fail((what + "the control or its apply button is missing or disabled").c_str());
        return;
    }
    const std::wstring before = ValueOf(*control, visit.change);
    const std::string before_at_nvr = AskNvr(visit.at_nvr);
    for (const Field& field : visit.fields) {
        if (CWnd* edit = field.text != nullptr ? Control(*owner, field.id) : nullptr) {
            edit->SetWindowText(L"");
            uidrive::Type(edit->GetSafeHwnd(), field.text);
        }
    }
    const std::wstring wanted = ChangeControl(*control, visit);
    uidrive::Click(apply->GetSafeHwnd());
    Settle(kPageSettle);
    CloseStrayPopups(visit.name);
    AwaitLivePicture(config, std::string(visit.name) + " applied");
    Shoot(main_window, std::string("157-") + visit.name + "-applied");
    open();
    if (visit.change != Change::NewItem && !ChooseItem(config, visit, true))
        Fail((what + "the item could not be chosen again after a neighbour").c_str());
    std::wstring read = ValueOf(*control, visit.change);
    if (visit.change == Change::NewItem) {
        CTreeCtrl* tree = PageTree(config, visit);
        read = tree != nullptr && FindItem(*tree, tree->GetRootItem(), visit.text) != nullptr ? visit.text : L"";
    }
    AwaitLivePicture(config, std::string(visit.name) + " read back");
    Shoot(main_window, std::string("157-") + visit.name + "-read");
    std::printf("labdriver: %s: \"%s\" -> \"%s\", read back \"%s\"\n", visit.name, Utf8(before),
                Utf8(wanted), Utf8(read));
    if (read != wanted || wanted == before)
        Fail((what + "the new value did not read back").c_str());
    const std::string at_nvr = AskNvr(visit.at_nvr);
    const std::string wanted_at_nvr = WantedAtNvr(visit);
    std::printf("labdriver: %s at the NVR: %s -> %s\n", visit.name, before_at_nvr.c_str(), at_nvr.c_str());
    if (at_nvr == "?" || (wanted_at_nvr.empty() ? at_nvr == before_at_nvr : at_nvr != wanted_at_nvr))
        Fail((what + "the NVR does not hold the new value").c_str());
}

// The log's days to keep: changed, applied, and read again after a visit to the other tab.
void ChangeReserveDays(CSetupDlg& main_window)
{
    auto* log = dynamic_cast<CDlgNVRLog*>(GetTabPage(kTabLog));
    if (log == nullptr) {
        Fail("no log page");
        return;
    }
    const labdriver::Place here("change-log-days");
    labdriver::Deadline bound("the log's days to be changed and read back", kStepBound);
    const std::wstring before = log->ReserveBox().GetWindowText();
    const std::wstring wanted = before == L"31" ? L"30" : L"31";
    log->ReserveBox().SetWindowText(L"");
    uidrive::Type(log->ReserveBox().GetSafeHwnd(), wanted);
    uidrive::Click(::GetDlgItem(log->GetSafeHwnd(), 1424));
    Settle(kPageSettle);
    CloseStrayPopups("log");
    main_window.SetActiveTab(kTabConfig);
    Settle(kPageSettle);
    main_window.SetActiveTab(kTabLog);
    Settle(kPageSettle);
    const std::wstring read = log->ReserveBox().GetWindowText();
    Shoot(main_window, "102-log-read");
    std::printf("labdriver: log days: \"%s\" -> \"%s\", read back \"%s\"\n", Utf8(before), Utf8(wanted), Utf8(read));
    if (read != wanted)
        Fail("setting on log: the new value did not read back");
    const std::string at_nvr = AskNvr({"logdays", nullptr});
    std::printf("labdriver: log days at the NVR: %s\n", at_nvr.c_str());
    if (at_nvr != WideToUtf8(wanted))
        Fail("setting on log: the NVR does not hold the new value");
}

// The popup opened on top of the `before` modal popups once it shows, or null after 5 s. A
// message box it opens (a picture of it that is damaged) is the watch's, not this popup.
CDialogPopup* AwaitNewPopup(std::size_t before)
{
    CDialogPopup* popup = nullptr;
    uidrive::WaitUntil(
        [&] {
            popup = nullptr;
            for (std::size_t i = CDialogPopup::GetModalCount(); popup == nullptr && i-- > before;)
                if (CDialogPopup* above = CDialogPopup::GetModalAt(static_cast<uint32_t>(i));
                    dynamic_cast<CDlgMessageBox*>(above) == nullptr)
                    popup = above;
            return popup != nullptr && popup->IsWindowVisible();
        },
        5000);
    return popup != nullptr && popup->IsWindowVisible() ? popup : nullptr;
}

// A popup that a button opens: photographed over the main window, then closed as its Cancel
// would close it.
void ShootPopup(CWnd& main_window, HWND button, const std::string& name)
{
    const std::size_t before = CDialogPopup::GetModalCount();
    bool shot = false;
    platform::PostToUiThread([&main_window, &shot, before, name] {
        CDialogPopup* popup = AwaitNewPopup(before);
        if (popup == nullptr)
            return;
        Settle(kPageSettle);
        Shoot(main_window, "popup-" + name);
        shot = true;
        popup->EndDialog(IDCANCEL);
    });
    {
        const labdriver::Place here(name);
        labdriver::Deadline bound("the popup " + name + " to close", kStepBound);
        uidrive::Click(button);
    }
    if (!shot) {
        Settle(kPageSettle);  // the posted look ends without a popup
        Fail(("the button did not open the popup " + name).c_str());
    }
}

// A click on a tree's item as a user gives it. A tree of many selections follows a press in a
// loop of its own until the button comes up: the release is posted first, to end that loop.
bool ClickItem(CTreeCtrl* tree, const wchar_t* text)
{
    HTREEITEM item = tree != nullptr ? FindItem(*tree, tree->GetRootItem(), text) : nullptr;
    RECT place{};
    if (item == nullptr || !tree->GetItemRect(item, &place, TRUE))
        return false;
    const HWND window = tree->GetSafeHwnd();
    const POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    platform::PostToUiThread([window, at] { uidrive::Release(window, at); });
    uidrive::Press(window, at);
    Settle(kPageSettle);
    return true;
}

// The pages that show a camera's settings are photographed with one chosen, as a user sees them.
constexpr const wchar_t* kShownCamera = L"Front door";
void ChooseShownCamera(CDlgNVRConfig& config, int type)
{
    if (type != 4 && type != 5 && type != 7 && type != 8)
        return;
    if (!ClickItem(dynamic_cast<CTreeCtrl*>(Control(*config.GetPage(type), kCommonTree)), kShownCamera))
        Fail("the camera to show is not in the page's tree");
}

// Whether a modal popup of the class is shown, and which.
template <class Popup>
Popup* ShownPopup()
{
    for (std::size_t i = 0; i < CDialogPopup::GetModalCount(); ++i)
        if (auto* found = dynamic_cast<Popup*>(CDialogPopup::GetModalAt(static_cast<uint32_t>(i))))
            return found->IsWindowVisible() ? found : nullptr;
    return nullptr;
}

// How far the log's export came.
struct ExportSeen {
    bool answered = false;  // the file chooser took the name
    bool shot = false;      // the export popup was photographed
    bool over = false;      // the press on Export has returned
};

// The export popup opens only when the file chooser has closed, in a loop of its own: it is
// looked for from a timer, which runs in whichever loop runs then. Once photographed, the NVR
// answers again and the export runs to its end.
void LookForExportPopup(CWnd* main_window, std::shared_ptr<ExportSeen> seen, std::string hold, unsigned left)
{
    if (seen->over)
        return;
    if (ShownPopup<CDlgLogExport>() == nullptr) {
        if (left > 0)
            platform::ScheduleTimerAfter(20, [=] { LookForExportPopup(main_window, seen, hold, left - 1); });
        return;
    }
    Settle(kPageSettle);
    Shoot(*main_window, "popup-log-export");
    seen->shot = true;
    labdriver::SimCommand(hold + " off");
}

// The workbook holds, under its header, one row for each entry of the NVR's log (the page asks
// for every day the NVR has), with the entry's date and time, in the NVR's order.
void CheckExportedRows(const std::string& path)
{
    const recordstest::Workbook book = recordstest::ReadWorkbook(path);
    std::istringstream held(labdriver::SimQuery(ActiveAddress(), "logtimes").value_or(""));
    std::vector<std::string> expected;
    for (std::string time; held >> time;)
        expected.push_back(time.substr(0, 4) + "-" + time.substr(4, 2) + "-" + time.substr(6, 2) + " " +
                           time.substr(8, 2) + ":" + time.substr(10, 2) + ":" + time.substr(12, 2));
    std::vector<std::string> rows;
    for (int row = 2; book.cells.count({row, 1}) != 0; ++row)
        rows.push_back(book.cells.at({row, 1}) + " " + (book.cells.count({row, 2}) ? book.cells.at({row, 2}) : ""));
    std::printf("labdriver: the workbook holds %zu rows of the NVR's %zu log entries\n", rows.size(), expected.size());
    if (!book.opened)
        Fail("the exported workbook does not open");
    else if (expected.empty() || rows != expected)
        Fail("the exported workbook's rows are not the NVR's log entries");
}

// The log's export as a user works it: Export, the file chooser answered by keys with a file in
// the pictures' folder, then the export popup. The NVR keeps its answers back until the popup
// is photographed, so that it is seen at work.
void ExportLog(CSetupDlg& main_window, CDlgNVRLog& log)
{
    const labdriver::Place here("log-export");
    const std::string path = options.out + "/log-export-" + LanguageSuffix() + ".xlsx";
    std::error_code error;
    std::filesystem::remove(path, error);
    const std::string hold = "hold " + ActiveAddress();
    if (!labdriver::SimCommand(hold + " on")) {
        Fail("the NVR did not keep its answers back for the log export's picture");
        return;
    }
    auto seen = std::make_shared<ExportSeen>();
    platform::PostToUiThread([window = static_cast<CWnd*>(&main_window), seen, hold, path] {
        if (!uidrive::WaitUntil(&uidrive::FileChooserShown, 5000))
            return;
        LookForExportPopup(window, seen, hold, kStepBound / 20);
        seen->answered = uidrive::AnswerFileChooser(std::wstring(path.begin(), path.end()));
    });
    {
        labdriver::Deadline bound("the log export to end", kStepBound);
        uidrive::Click(::GetDlgItem(log.GetSafeHwnd(), 1151));
    }
    seen->over = true;
    labdriver::SimCommand(hold + " off");
    const auto size = std::filesystem::file_size(path, error);
    std::printf("labdriver: log exported to %s (%lld bytes)\n", path.c_str(), error ? -1LL : static_cast<long long>(size));
    if (!seen->answered)
        Fail("the log export's file chooser did not open or take the file's name");
    else if (!seen->shot)
        Fail("the log export popup was not seen");
    else if (error || size == 0)
        Fail("the log export wrote no workbook");
    else
        CheckExportedRows(path);
}

// The wait box of the camera-add page's account sub-page: an account on a directory server
// that does not answer (an address of the lab that nobody holds), the box photographed and
// cancelled as a user cancels it.
void ShootWaitBox(CWnd& main_window, CDlgNVRCameraAdd& add)
{
    const char* subnet = std::getenv("RIVOZOR_LAB_SUBNET");
    std::string server = subnet != nullptr ? subnet : "";
    server = server.substr(0, server.rfind('.') + 1) + "254";
    // Shared with the posted answer, which may run after this returns when no popup opened.
    auto typed = std::make_shared<bool>(false);
    platform::PostToUiThread([&main_window, typed, server] {
        CDlgAddCamWithAccount* popup = nullptr;
        if (!uidrive::WaitUntil([&] { return (popup = ShownPopup<CDlgAddCamWithAccount>()) != nullptr; }, 5000))
            return;
        uidrive::Type(popup->AccountEdit().GetSafeHwnd(), L"lab-account");
        uidrive::Type(popup->PasswordEdit().GetSafeHwnd(), L"lab-pass");
        popup->ServerBox().SetWindowText(L"");
        uidrive::Type(popup->ServerBox().GetSafeHwnd(), std::wstring(server.begin(), server.end()));
        Shoot(main_window, "popup-camera-account");
        *typed = true;
        uidrive::Click(popup->AddButton().GetSafeHwnd());
    });
    const labdriver::Place here("camera-account");
    labdriver::Deadline bound("the wait box to show and to close", kStepBound);
    uidrive::Click(add.AccountPage().AddButton().GetSafeHwnd());
    if (!*typed || !uidrive::WaitUntil([] { return GetWaitingBox() != nullptr && GetWaitingBox()->IsWindowVisible(); }, 5000)) {
        Fail("the account popup did not lead to the wait box");
        return;
    }
    Shoot(main_window, "popup-wait");
    uidrive::Click(::GetDlgItem(GetWaitingBox()->GetSafeHwnd(), CDlgWaiting::kCancel));
    if (!uidrive::WaitUntil([] { return GetWaitingBox() == nullptr; }, 5000))
        Fail("the wait box stayed after its Cancel");
}

// The rename popup, which the camera editor of the group page opens for a camera's first
// streaming entry.
void ShootRename(CDlgNVRConfig& config, CWnd& main_window)
{
    auto* groups = dynamic_cast<CDlgGrpMgrModify*>(config.GetPage(3));
    if (groups == nullptr || !ClickItem(dynamic_cast<CTreeCtrl*>(Control(*groups, kCommonTree)), kShownCamera)) {
        Fail("the camera to rename a streaming entry of is not in the group page's tree");
        return;
    }
    Shoot(main_window, "157-camera-modify");
    HWND button = ::GetDlgItem(groups->CameraChild().GetSafeHwnd(), 1473);
    if (!::IsWindowVisible(button)) {
        Fail("the camera editor shows no streaming entry to rename");
        return;
    }
    ShootPopup(main_window, button, "rename");
}

void WalkPages(CSetupDlg& main_window)
{
    ShootPopup(main_window, ::GetDlgItem(main_window.GetSafeHwnd(), 1104), "about");
    if (HWND language = ::GetDlgItem(main_window.GetSafeHwnd(), 1441); ::IsWindowVisible(language))
        ShootPopup(main_window, language, "language");
    else
        Fail("the main window shows no language button");
    {
        const labdriver::Place here("log");
        main_window.SetActiveTab(kTabLog);
        Settle(kPageSettle);
        Shoot(main_window, "102-log");
    }
    if (auto* log = dynamic_cast<CDlgNVRLog*>(GetTabPage(kTabLog)))
        ExportLog(main_window, *log);
    ChangeReserveDays(main_window);
    main_window.SetActiveTab(kTabConfig);
    auto* config = dynamic_cast<CDlgNVRConfig*>(GetTabPage(kTabConfig));
    if (config == nullptr) {
        Fail("no configuration page");
        return;
    }
    for (const PageVisit& visit : kConfigPages) {
        const labdriver::Place here(visit.name);
        labdriver::Deadline bound(std::string("the page ") + visit.name + " to be visited", kStepBound);
        std::printf("labdriver: page %d (%s)\n", visit.type, visit.name);
        std::fflush(stdout);
        platform::PostToUiThread([name = visit.name] { CloseStrayPopups(name); });
        config->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, static_cast<WPARAM>(visit.type), 0);
        Settle(kPageSettle);
        CloseStrayPopups(visit.name);
        ChooseShownCamera(*config, visit.type);
        Shoot(main_window, std::string("157-") + visit.name);
        if (visit.type == 7)
            ShootPopup(main_window, ::GetDlgItem(config->GetPage(7)->GetSafeHwnd(), CDlgNVRCameraRecordSet::kScheduleButton),
                       "week-schedule");
        if (visit.type == 3)
            ShootRename(*config, main_window);
        if (visit.type == 16)
            ShootPopup(main_window, ::GetDlgItem(config->GetPage(16)->GetSafeHwnd(), 1429), "firmware-update");
        if (visit.type == 15) {
            const labdriver::Deadline::Hold page_bound_waits;
            for (const auto& [button, name] : {std::pair{1331, "network-time"}, std::pair{1332, "network-routes"}}) {
                const labdriver::Place tab(name);
                const labdriver::Deadline tab_bound(std::string("the tab ") + name + " to be visited", kStepBound);
                uidrive::Click(::GetDlgItem(config->GetPage(15)->GetSafeHwnd(), button));
                Settle(kPageSettle);
                CloseStrayPopups(name);
                Shoot(main_window, std::string("157-") + name);
            }
        }
        if (visit.type != 2)
            continue;
        auto* add = dynamic_cast<CDlgNVRCameraAdd*>(config->GetPage(2));
        if (add == nullptr) {
            Fail("no camera-add page");
            continue;
        }
        // Each sub-page (and each tab of the network page above) is a step of its own, bounded
        // alone: the page's bound stands still while they are visited, so that a loaded
        // machine's slower pictures of five sub-pages do not add up against one step's time.
        const labdriver::Deadline::Hold page_bound_waits;
        for (const SubPageVisit& sub : kCameraAddPages) {
            const labdriver::Place sub_page(sub.name);
            const labdriver::Deadline sub_bound(std::string("the sub-page ") + sub.name + " to be visited", kStepBound);
            std::printf("labdriver: camera-add sub-page %d (%s)\n", sub.subPage, sub.name);
            std::fflush(stdout);
            uidrive::Click(add->SubPageButton(sub.subPage).GetSafeHwnd());
            Settle(kPageSettle);
            CloseStrayPopups(sub.name);
            Shoot(main_window, std::string("157-") + sub.name);
            if (sub.subPage == CDlgNVRCameraAdd::kSubPageAccount)
                ShootWaitBox(main_window, *add);
        }
    }
    for (const SettingVisit& visit : kSettings)
        ChangeSetting(*config, main_window, visit);
}

// The language popup as a user works it: a press on its box, one on the language's item in
// the list that opens, then OK; the choice is stored for the next start.
void ChooseLanguage(CSetupDlg& main_window, int language)
{
    const std::size_t before = CDialogPopup::GetModalCount();
    bool chosen = false;
    platform::PostToUiThread([&main_window, &chosen, before, language] {
        auto* picker = dynamic_cast<CDlgSelLang*>(AwaitNewPopup(before));
        if (picker == nullptr)
            return;
        CTsPicComboBox& combo = picker->GetCombo();
        int index = -1;
        for (int i = 0; i < combo.GetCount(); ++i)
            index = static_cast<int>(combo.GetItemData(i)) == language ? i : index;
        RECT client{};
        combo.GetClientRect(&client);
        uidrive::Click(combo.GetSafeHwnd(), POINT{client.right - 6, client.bottom / 2});
        if (index >= 0 && uidrive::WaitUntil([&] { return combo.GetDroppedState() != FALSE; }, 5000))
            uidrive::Click(uidrive::DroppedList(combo), uidrive::DroppedItemPoint(combo, index));
        Settle(kPageSettle);
        Shoot(main_window, "popup-language-chosen");
        chosen = combo.GetCurSel() >= 0 && static_cast<int>(combo.GetItemData(combo.GetCurSel())) == language;
        uidrive::Click(::GetDlgItem(picker->GetSafeHwnd(), chosen ? IDOK : IDCANCEL));
    });
    {
        const labdriver::Place here("language-choice");
        labdriver::Deadline bound("the language popup to close", kStepBound);
        uidrive::Click(::GetDlgItem(main_window.GetSafeHwnd(), 1441));
    }
    const int stored = vudo::LoadLangID();
    std::printf("labdriver: language %d chosen in the popup, %d stored\n", language, stored);
    if (!chosen || stored != language)
        Fail("the language chosen in the popup was not stored");
}

// The bytes this process has written so far: to the disk (write_bytes) and through write
// calls of any kind (wchar); -1 where the kernel does not say.
std::pair<long long, long long> WrittenBytes()
{
    std::ifstream io("/proc/self/io");
    long long disk = -1;
    long long calls = -1;
    for (std::string name; io >> name;) {
        long long value = 0;
        io >> value;
        if (name == "write_bytes:")
            disk = value;
        else if (name == "wchar:")
            calls = value;
    }
    return {disk, calls};
}

// Keeps the analysis page open with its live picture, as a user watching it does, and says
// what the process wrote meanwhile and how many pictures were painted.
void HoldAnalysisPage(CDlgAnalyzeVideo& video, unsigned seconds)
{
    const labdriver::Deadline::Hold hold;
    const auto before = WrittenBytes();
    HBITMAP shown = video.GetBackground();
    unsigned pictures = 0;
    uidrive::WaitUntil(
        [&] {
            if (video.GetBackground() != shown && video.GetBackground() != nullptr)
                ++pictures;
            shown = video.GetBackground();
            return false;
        },
        seconds * 1000);
    const auto after = WrittenBytes();
    std::printf("labdriver: the analysis page open %u s: %u pictures painted, %lld bytes written to the disk, "
                "%lld bytes through write calls\n",
                seconds, pictures, after.first - before.first, after.second - before.second);
}

// An installed client's walk: the language popup when asked, then the analysis page until the
// camera's live picture is painted (and, when asked, for a while after).
void WalkInstalled(CSetupDlg& main_window)
{
    if (options.choose_language != 0)
        ChooseLanguage(main_window, options.choose_language);
    main_window.SetActiveTab(kTabConfig);
    auto* config = dynamic_cast<CDlgNVRConfig*>(GetTabPage(kTabConfig));
    if (config == nullptr) {
        Fail("no configuration page");
        return;
    }
    const labdriver::Place here("analysis");
    labdriver::Deadline bound("the analysis page's live picture", kStepBound);
    config->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 5, 0);
    Settle(kPageSettle);
    CloseStrayPopups("analysis");
    ChooseShownCamera(*config, 5);
    auto* page = dynamic_cast<CDlgNVRCameraPeopleSet*>(config->GetPage(5));
    CWnd* start = page != nullptr ? Control(*page, CDlgNVRCameraPeopleSet::kAnalysisOn) : nullptr;
    if (start != nullptr && CheckOf(*start) == 0) {
        // The picture shows while analysis runs: started as a user starts it.
        uidrive::Click(start->GetSafeHwnd());
        uidrive::Click(::GetDlgItem(page->GetSafeHwnd(), CDlgNVRCameraPeopleSet::kApplySwitch));
        Settle(kPageSettle);
        CloseStrayPopups("analysis");
    }
    AwaitLivePicture(*config, "installed");
    if (page == nullptr || page->Video().GetBackground() == nullptr)
        Fail("the analysis page painted no live picture");
    else if (options.hold_analysis_s > 0)
        HoldAnalysisPage(page->Video(), options.hold_analysis_s);
    Shoot(main_window, "157-analysis");
}

void Drive()
{
    labdriver::Deadline::SetExpiry(&GiveUp);
    if (!labdriver::SimReachable())
        Fail("the lab names no simulator to confirm changes with (run inside scripts/netlab demo)");
    CDlgStartup* startup = StartWindow();
    if (startup == nullptr) {
        Fail("no start window");
        return;
    }
    std::printf("labdriver: the client started in language %d\n", GetCurrentLangID());
    CTreeCtrl& tree = startup->Page().Tree();
    const size_t expect = options.expect != 0 ? options.expect : std::max<size_t>(PeerCount(), 1);
    // A box is photographed over the window it opened over, as the user sees it.
    labdriver::WatchMessages(
        [startup](CWnd& box, const std::string& name) {
            CWnd* under = MainWindow();
            if (under == nullptr || !under->IsWindowVisible())
                under = startup->IsWindowVisible() ? startup : &box;
            Shoot(*under, name);
        },
        [](const std::string& what) { Stop(what, "message-stays"); });
    {
        // A box at start holds this wait in its loop until it is answered.
        const labdriver::Place here("start");
        labdriver::Deadline bound("every NVR to be listed", kStepBound);
        if (!uidrive::WaitUntil([&] { return tree.GetCount() >= expect; }, 15000))
            GiveUp("every NVR to be listed");
    }
    const auto listed = std::chrono::steady_clock::now();
    std::printf("labdriver: %u NVRs listed %lld ms after the start\n", tree.GetCount(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(listed - program_start).count()));
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        auto* intra = reinterpret_cast<CNVRCmdIntra*>(tree.GetItemData(item));
        std::printf("  %s  %s\n", Utf8(tree.GetItemText(item)),
                    intra != nullptr ? Utf8(IPToText(intra->GetIP())) : "?");
    }
    std::fflush(stdout);
    Picture("159-nvrs", [&](const std::string& path) { return uidrive::SavePng(startup->GetSafeHwnd(), path); });

    AddByAddress(startup->Page());

    HTREEITEM first = tree.GetRootItem();
    if (first == nullptr) {
        Fail("nothing to log in to");
        return;
    }
    RECT place{};
    tree.SelectItem(first);
    tree.GetItemRect(first, &place, TRUE);
    CNVRCommand& hub = CNVRCommand::Instance();
    CSetupDlg* main_window = MainWindow();
    bool opened = false;
    {
        const labdriver::Place here("login");
        platform::PostToUiThread(&AnswerPasswordPopup);
        {
            labdriver::Deadline bound("the password popup to close after the login", kStepBound);
            uidrive::DoubleClick(tree.GetSafeHwnd(), POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        }
        opened = uidrive::WaitUntil(
            [&] { return main_window->IsWindowVisible() && hub.ActiveNVR != nullptr && !hub.NVRAbility.SerialNumber.empty(); },
            10000);
    }
    const labdriver::Place here("main");
    if (!opened) {
        Fail("the main window did not open with the NVR's information");
    } else {
        std::printf("labdriver: logged in to %s, serial %s, %u cameras in use; main window \"%s\"\n",
                    Utf8(NVRDisplayText(*hub.ActiveNVR->GetRecord())), hub.NVRAbility.SerialNumber.c_str(),
                    hub.NVRAbility.CamerasInUse, Utf8(main_window->GetWindowText()));
        Picture("102-config",
                [&](const std::string& path) { return uidrive::SavePng(main_window->GetSafeHwnd(), path); });
        if (options.program_folder.empty())
            WalkPages(*main_window);
        else
            WalkInstalled(*main_window);
    }
    const std::vector<std::string> boxes = labdriver::EndMessages();
    std::string names;
    for (const std::string& name : boxes)
        names += " " + name;
    std::printf("labdriver: %zu message boxes answered%s%s\n", boxes.size(), boxes.empty() ? "" : ":", names.c_str());
    std::printf("labdriver: %zu texts cut in the pictures\n", cut_texts.size());
    walked = true;
    std::fflush(stdout);
    PostShellMessage(nullptr, kShellEndProgram);
}

class DriverApp : public CSetupApp {
protected:
    // A walk cut short by its user (Ctrl+C) or by the lab ending it fails as one that gave up.
    void OnQuitSignal() override { Stop("ended by a signal before the walk did", "signal"); }

public:
    BOOL InitInstance() override
    {
        platform::PostToUiThread(&Drive);
        return CSetupApp::InitInstance();
    }
    int ExitInstance() override
    {
        CSetupApp::ExitInstance();
        if (!walked)
            std::fprintf(stderr, "labdriver: the client ended before the walk did\n");
        return failures == 0 && walked ? 0 : 1;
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
        else if (word == "--program-folder")
            options.program_folder = argv[++i];
        else if (word == "--choose-language")
            options.choose_language = std::atoi(argv[++i]);
        else if (word == "--hold-analysis")
            options.hold_analysis_s = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    }
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--fail-fast")
            options.fail_fast = true;
    }
    // The walk's language reaches the client as the choice a user made earlier in the language
    // popup, not on its command line, which would hide the popup's button.
    int language = 1033;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (i > 0 && word.size() > 2 && word[0] == '-' && (word[1] == 'l' || word[1] == 'L'))
            language = std::atoi(word.c_str() + 2);
        else
            arguments.push_back(argv[i]);
    }
    // As the client does: a signal, from here on, ends the walk and removes what it made.
    platform::CatchQuitSignals();
    // The lab has no session of its own: a folder for the lock file and the toolkit, where no
    // other user can swap it for one of theirs.
    if (const std::optional<std::string> problem = platform::UsePrivateRuntimeFolder()) {
        std::fprintf(stderr, "labdriver: cannot make the client's runtime folder in %s: %s\n",
                     platform::TemporaryFolder().c_str(), problem->c_str());
        return 1;
    }
    private_runtime_folder = std::getenv("XDG_RUNTIME_DIR");
    if (!options.program_folder.empty()) {
        platform::SetProgramFolder(options.program_folder);
    } else {
        std::string problem;
        std::error_code ignored;
        const std::optional<std::string> walk = labdriver::MakeWalkFolder(
            std::filesystem::read_symlink("/proc/self/exe", ignored).string(), private_runtime_folder, &problem);
        if (!walk) {
            std::fprintf(stderr, "labdriver: cannot make the walk's program folder in %s: %s\n",
                         private_runtime_folder.c_str(), problem.c_str());
            return 1;
        }
        platform::SetProgramFolder(*walk);
        if (!vudo::SaveLangID(language)) {
            std::fprintf(stderr, "labdriver: the language choice could not be stored in %s\n", walk->c_str());
            return 1;
        }
    }
    return RunWinApp(static_cast<int>(arguments.size()), arguments.data());
}
