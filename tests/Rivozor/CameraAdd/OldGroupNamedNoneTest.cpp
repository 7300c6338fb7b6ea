// An NVR's group may be named anything, the program's word for none too. A camera the NVR holds
// in such a group is on the NVR all the same, on every camera-add sub-page that lists cameras, in
// English and Chinese: its row has the on-NVR colour, sorting by old group puts it among the named
// groups, and adding it to another group moves it, so that nvrsim holds it once, there. A camera
// the NVR lacks is still added. Worked by presses over nvrsim.
#include "CAddCameraByOnvif.h"
#include "CDialogPopup.h"
#include "CDlgAddCamWithAccount.h"
#include "CDlgAddCamWithIP.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddAccount.h"
#include "CDlgNVRCameraAddIPPort.h"
#include "CDlgNVRCameraAddOnvifSearch.h"
#include "CDlgNVRCameraAddOnvifStatic.h"
#include "CDlgNVRCameraAddSearch.h"
#include "CDlgWaiting.h"
#include "DSimServer.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "loopback.h"
#include "platform/net/Network.h"
#include "platform/windows/event_loop.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using pagetest::Item;
using pagetest::Language;
using pagetest::PressInPopup;
using pagetest::Retype;

// The word for none as each language's text file has it.
struct Word {
    Language language;
    std::string none;
};
const Word kWords[] = {{Language::English, "None"}, {Language::Chinese, "\xE6\x97\xA0"}};  // U+65E0
void PrintTo(const Word& word, std::ostream* out) { *out << pagetest::LanguageSuffix(word.language); }

enum class Sub { Search, OnvifSearch, Account, IPPort, OnvifStatic };
struct SubCase {
    Sub sub;
    const char* name;
    const char* shot;  // the state part of its photograph's name
    int subPage;
    bool byUrl;  // the page knows its cameras by URL, else by serial
    uint8_t kind;
};
void PrintTo(const SubCase& sub, std::ostream* out) { *out << sub.name; }
const SubCase kSubs[] = {
    {Sub::Search, "Search", "lan", CDlgNVRCameraAdd::kSubPageSearch, false, 8},
    {Sub::OnvifSearch, "OnvifSearch", "onvif-search", CDlgNVRCameraAdd::kSubPageOnvifSearch, true, 16},
    {Sub::Account, "Account", "account", CDlgNVRCameraAdd::kSubPageAccount, false, 2},
    {Sub::IPPort, "IPPort", "ipport", CDlgNVRCameraAdd::kSubPageIPPort, false, 1},
    {Sub::OnvifStatic, "OnvifStatic", "onvif-static", CDlgNVRCameraAdd::kSubPageOnvifStatic, true, 32},
};

// The three cameras a sub-page lists: the NVR has the first in the group named like the word for
// none, the second in lobby; the third it lacks.
enum : int { kX = 0, kLobbyCamera = 1, kNew = 2 };
const wchar_t* const kNames[] = {L"x-none", L"y-lobby", L"z-new"};
// Twenty characters; the index sits among those a camera's number is read from, so that each
// camera has a number of its own (the directory server's list keeps one camera a number).
std::string Serial(int i)
{
    std::string serial = "OLDGRPCAM00000000000";
    serial[11] = static_cast<char>('1' + i);
    return serial;
}
std::string Url(int i) { return "http://127.0.0." + std::to_string(40 + i) + "/onvif/device_service"; }

enum : uint32_t { kTargetGroup = 1, kLobby = 2, kNoneGroup = 3 };

class OldGroupNamedNone : public pagetest::PageFixture, public testing::WithParamInterface<std::tuple<Word, SubCase>> {
protected:
    const Word& Lang() const { return std::get<0>(GetParam()); }
    const SubCase& Case() const { return std::get<1>(GetParam()); }

    void SetUp() override
    {
        state.groups[kNoneGroup] = {kNoneGroup, 1, Lang().none};
        auto& found = state.settings.found;
        found.clear();
        for (int i = 0; i < 3; ++i) {
            nvrsim::SimFoundCamera camera;
            camera.kind = Case().kind;
            camera.name = WideToUtf8(kNames[i]);
            camera.ip = 0x7F000028 + i;
            if (Case().byUrl) {
                camera.uuid = "urn:uuid:" + camera.name;
                camera.url = Url(i);
            } else {
                camera.serial = Serial(i);
            }
            found.push_back(camera);
        }
        for (int i : {kX, kLobbyCamera}) {
            nvrsim::SimCamera camera;
            camera.id = state.nextCameraId++;
            camera.kind = Case().kind;
            camera.group = i == kX ? kNoneGroup : kLobby;
            camera.name = "nvr-" + WideToUtf8(kNames[i]);
            camera.serial = Serial(i);
            if (Case().byUrl)
                camera.url = Url(i);
            camera.ip = 0x7F000028 + i;
            camera.port = 80;
            state.cameras[camera.id] = camera;
        }
        PageFixture::SetUp();
        UseLanguage(Lang().language);
        page.Create();
        page.Show(hub, 2);
        Drain();
    }
    void TearDown() override
    {
        CloseWaitingBox();
        page.Drop();
        dsim.reset();
        PageFixture::TearDown();
    }

    CamAddListPage& SubPage()
    {
        switch (Case().sub) {
        case Sub::Search: return page->SearchPage();
        case Sub::OnvifSearch: return page->OnvifSearchPage();
        case Sub::Account: return page->AccountPage();
        case Sub::IPPort: return page->IPPortPage();
        case Sub::OnvifStatic: return page->OnvifStaticPage();
        }
        return page->SearchPage();
    }
    CListCtrlEx& List() { return SubPage().List(); }
    int Row(int camera)
    {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetItemText(row, 1) == kNames[camera])
                return row;
        return -1;
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int row = 0; row < List().GetItemCount(); ++row)
            names.push_back(List().GetItemText(row, 1));
        return names;
    }
    // The NVR's cameras of that camera's key, serial or URL, as the sub-page knows them.
    std::vector<nvrsim::SimCamera> NvrCameras(int camera)
    {
        std::vector<nvrsim::SimCamera> out;
        for (const auto& [id, held] : state.cameras)
            if (Case().byUrl ? held.url == Url(camera) : held.serial.c_str() == Serial(camera))
                out.push_back(held);
        return out;
    }
    size_t Sent(uint16_t request) { return static_cast<size_t>(std::count(nvr.requests.begin(), nvr.requests.end(), request)); }

    // Typed-in pages: one popup opened by the add-to-list button a camera.
    void TypeIn(int camera)
    {
        const std::wstring name = kNames[camera];
        pagetest::InsidePopup([this, camera, name](CDialogPopup& popup) {
            if (Case().sub == Sub::IPPort) {
                using P = CDlgAddCamWithIP;
                Retype(Item(popup, P::kIP), L"127.0.0." + std::to_wstring(40 + camera));
                Retype(Item(popup, P::kName), name);
                Retype(Item(popup, P::kSerial), Utf8ToWide(Serial(camera)));
                PressInPopup(popup, P::kAdd);
            } else {
                using P = CAddCameraByOnvif;
                Retype(Item(popup, P::kName), name);
                Retype(Item(popup, P::kAccount), L"admin");
                Retype(Item(popup, P::kPassword), L"pa55");
                Retype(Item(popup, P::kUrl), Utf8ToWide(Url(camera)));
                PressInPopup(popup, P::kAdd);
            }
        });
        uidrive::Click(Item(SubPage(), 1290));
        Drain();
    }
    // Logs in to the directory server that lists the three cameras, through the add-account popup.
    void LogIn()
    {
        dstate.accounts["acct"] = "pw";
        for (int i = 0; i < 3; ++i)
            dstate.list67.emplace_back(WideToUtf8(kNames[i]), Serial(i));
        NetworkSetBindAddress(address);
        dsim = std::make_unique<dsim::DSimServer>(dstate);
        const uint16_t dsimPort = dsim->Start(CDlgNVRCameraAddAccount::kLoginPort);
        NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
        ASSERT_EQ(dsimPort, CDlgNVRCameraAddAccount::kLoginPort);
        const std::wstring server = IPToText(address);
        pagetest::InsidePopup([server](CDialogPopup& popup) {
            using P = CDlgAddCamWithAccount;
            Retype(Item(popup, P::kAccount), L"acct");
            Retype(Item(popup, P::kPassword), L"pw");
            Retype(Item(popup, P::kServer), server);
            PressInPopup(popup, P::kAdd);
        });
        uidrive::Click(Item(SubPage(), 1290));
        ASSERT_TRUE(Settle([&] { return List().GetItemCount() == 3 && GetWaitingBox() == nullptr; }, 100));
    }
    // Shows the sub-page with its button and has it list the three cameras as a user would.
    void ListThree()
    {
        if (Case().sub != Sub::Search) {
            uidrive::Click(page->SubPageButton(Case().subPage).GetSafeHwnd());
            Drain();
        }
        ASSERT_EQ(hub.CamAddPage, Case().subPage);
        switch (Case().sub) {
        case Sub::Search:
        case Sub::OnvifSearch: break;
        case Sub::Account: LogIn(); break;
        case Sub::IPPort:
        case Sub::OnvifStatic:
            for (int i = 0; i < 3; ++i)
                TypeIn(i);
            break;
        }
    }
    void PressHeader(int column)
    {
        RECT rect{};
        List().GetHeader().GetItemRect(column, &rect);
        uidrive::Click(List().GetHeader().GetSafeHwnd(), POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        Drain();
    }
    void PressTargetGroup(uint32_t group)
    {
        uidrive::Click(page->Tree().GetSafeHwnd(), pagetest::TreeItemPoint(page->Tree(), grouptest::FindData(page->Tree(), group, false)));
        Drain();
    }
    // Selects the camera's row and presses the page's add button, answering the account the ONVIF
    // search asks of a new camera. Of a camera the NVR has no account is asked: a popup that comes
    // all the same is cancelled, so that the press ends, and counted.
    void PressAdd(int camera)
    {
        uidrive::Click(List().GetSafeHwnd(), pagetest::RowPoint(List(), Row(camera)));
        Drain();
        ASSERT_EQ(List().GetSelectedCount(), 1u);
        ASSERT_EQ(List().GetItemState(Row(camera), LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
        const bool asks = Case().sub == Sub::OnvifSearch && camera == kNew;
        auto watching = std::make_shared<bool>(!asks);
        auto unasked = std::make_shared<int>(0);
        if (asks) {
            pagetest::InsidePopup([](CDialogPopup& popup) {
                Retype(Item(popup, 1128), L"admin");
                Retype(Item(popup, 1201), L"pa55");
                PressInPopup(popup, IDOK);
            });
        } else {
            CancelPopupsWhile(watching, unasked);
        }
        uidrive::Click(Item(*page, 1164));
        *watching = false;
        Drain();
        EXPECT_EQ(*unasked, 0) << "a popup asked something of the add";
    }
    static void CancelPopupsWhile(std::shared_ptr<bool> watching, std::shared_ptr<int> cancelled)
    {
        platform::PostToUiThread([watching, cancelled] {
            if (!*watching)
                return;
            const size_t count = CDialogPopup::GetModalCount();
            CDialogPopup* popup = count > 0 ? CDialogPopup::GetModalAt(static_cast<uint32_t>(count - 1)) : nullptr;
            if (popup != nullptr && popup->IsWindowVisible()) {
                ++*cancelled;
                PressInPopup(*popup, IDCANCEL);
            }
            CancelPopupsWhile(watching, cancelled);
        });
    }

    pagetest::PageHolder<CDlgNVRCameraAdd> page;
    dsim::State dstate;
    std::unique_ptr<dsim::DSimServer> dsim;
};

TEST_P(OldGroupNamedNone, ACameraInAGroupNamedLikeNoneIsOnTheNvrAndMoves)
{
    ASSERT_NO_FATAL_FAILURE(ListThree());
    ASSERT_EQ(List().GetItemCount(), 3);
    const std::wstring none = Utf8ToWide(Lang().none);
    const int x = Row(kX), lobby = Row(kLobbyCamera), fresh = Row(kNew);
    ASSERT_GE(x, 0);
    ASSERT_GE(lobby, 0);
    ASSERT_GE(fresh, 0);
    EXPECT_EQ(List().GetItemText(x, 4), none) << "the group's name, as the NVR gives it";
    EXPECT_EQ(List().GetItemColor(x), 0xC0C0C0u) << "on the NVR";
    EXPECT_EQ(List().GetItemText(lobby, 4), L"lobby");
    EXPECT_EQ(List().GetItemColor(lobby), 0xC0C0C0u);
    EXPECT_EQ(List().GetItemText(fresh, 4), none);
    EXPECT_EQ(List().GetItemColor(fresh), 0x404080u) << "new to the NVR";
    Shoot(*page, CDlgNVRCameraAdd::IDD, std::string("oldgroup-none-") + Case().shot);

    if (Case().sub == Sub::Search) {
        // The camera the NVR lacks first, then the groups by name: lobby before the word for none
        // in both languages.
        PressHeader(CDlgNVRCameraAddSearch::kColumnOldGroup);
        EXPECT_EQ(Names(), (std::vector<std::wstring>{kNames[kNew], kNames[kLobbyCamera], kNames[kX]}));
        PressHeader(CDlgNVRCameraAddSearch::kColumnOldGroup);
        EXPECT_EQ(Names(), (std::vector<std::wstring>{kNames[kX], kNames[kLobbyCamera], kNames[kNew]}));
    }

    PressTargetGroup(kTargetGroup);
    ASSERT_EQ(page->GetSelectedGroupId(), kTargetGroup);
    const size_t adds = Sent(19), moves = Sent(21);
    PressAdd(kX);
    EXPECT_EQ(Sent(19), adds) << "no add of a camera the NVR has";
    EXPECT_EQ(Sent(21), moves + 1);
    const std::vector<nvrsim::SimCamera> held = NvrCameras(kX);
    ASSERT_EQ(held.size(), 1u) << "the NVR holds it once";
    EXPECT_EQ(held[0].group, kTargetGroup);
    EXPECT_EQ(List().GetItemText(Row(kX), 4), L"root");

    PressAdd(kNew);
    EXPECT_EQ(Sent(19), adds + 1) << "a camera the NVR lacks is added";
    const std::vector<nvrsim::SimCamera> added = NvrCameras(kNew);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].group, kTargetGroup);
    EXPECT_EQ(List().GetItemColor(Row(kNew)), 0xC0C0C0u);
}

INSTANTIATE_TEST_SUITE_P(SubPages, OldGroupNamedNone, testing::Combine(testing::ValuesIn(kWords), testing::ValuesIn(kSubs)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    pagetest::LanguageSuffix(std::get<0>(info.param).language);
                         });

}  // namespace
