// The camera-add sub-pages worked by pointer presses at each control's place, with the popups
// their presses open worked inside those popups: every press's request bytes, balloon or state,
// one table a sub-page. The registration sub-page has no table: its button (1140) is hidden and
// the page is never shown, so nothing on it can be pressed.
#include "CDServer.h"
#include "CDlgAddCamWithAccount.h"
#include "CDlgAddCamWithIP.h"
#include "CDlgCheckCamPwd.h"
#include "CDlgInputCamAccount.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddAccount.h"
#include "CDlgNVRCameraAddIPPort.h"
#include "CDlgNVRCameraAddOnvifSearch.h"
#include "CDlgNVRCameraAddOnvifStatic.h"
#include "CDlgNVRCameraAddSearch.h"
#include "CDlgWaiting.h"
#include "CfgErrorText.h"
#include "DSimServer.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "loopback.h"
#include "platform/net/Network.h"
#include "textkeys/LangKeys.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace {

using pagetest::Bytes;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;
using Page = CDlgNVRCameraAdd;

// Works as a byte vector, so the digests can be compared with request payloads and put into them
// directly.
Bytes HexBytes(const std::string& hex)
{
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// MD5 digests worked out apart from the code.
const Bytes kDigestOfNothing = HexBytes("d41d8cd98f00b204e9800998ecf8427e");
// The digest expected whenever "pa55" was typed for a LAN camera or for one entered by address.
const Bytes kDigestOfPa55 = HexBytes("a40f2ce2dab5a02272023cdd0aa66d2b");
// 21 bytes in UTF-8, one more than an account may have, in seven keys.
const std::wstring kTwentyOneBytes(7, L'\x8D26');

// An AddCamera request's payload: kind, group, name, serial (20, zero-filled), password digest
// (16), address, port, server address, four short texts and the ONVIF type.
struct AddPayload {
    // The value tells how the camera was found or entered: 8 for the LAN search, 16 for the ONVIF
    // search, 1 for address and port, 32 for an ONVIF camera entered by hand and 2 for an account
    // on a directory server.
    uint8_t kind = 0;
    uint32_t group = 0;
    // Tests name only the fields they need, in the order declared here, and the others keep these
    // defaults. An ONVIF add, for example, leaves the serial empty and so expects 20 zero bytes in
    // its place.
    std::string name{}, serial{};
    // Sixteen zero bytes, which is what the ONVIF and account adds send: they carry an account and
    // its password instead of a digest.
    Bytes digest = Bytes(16, 0);
    uint32_t ip = 0;
    uint16_t port = 0;
    uint32_t server = 0;
    std::string account{}, accountPassword{}, uuid{}, url{};
    uint8_t onvifType = 0;
};

Bytes AddBytes(const AddPayload& a)
{
    Wire wire;
    // The name goes out with its length in front and without a terminator. For found-a from the
    // LAN search the whole payload is 64 bytes: 13 up to the end of the name, 20 of serial, 16 of
    // digest, 10 of addresses and port, four empty texts of one byte each and the type.
    wire.U8(a.kind).U32(a.group).U8(static_cast<uint32_t>(a.name.size())).Text(a.name);
    // The serial has no length of its own, only zero filling up to 20. A longer one must not be
    // passed, as the unsigned subtraction would wrap round to a huge count.
    wire.Text(a.serial).Zeros(20 - a.serial.size()).Raw(a.digest).U32(a.ip).U16(a.port).U32(a.server);
    // An empty text still takes its length byte, so the ONVIF type stays at the end whatever is
    // missing.
    for (const std::string* text : {&a.account, &a.accountPassword, &a.uuid, &a.url})
        wire.U8(static_cast<uint32_t>(text->size())).Text(*text);
    return wire.U8(a.onvifType).Get();
}

// A move request as the tables expect it, for one camera. When "add all" moves several, the row's
// bytes are those of the last request.
Bytes MoveBytes(uint32_t group, uint32_t camera) { return Wire().U32(group).U32(1).U32(camera).Get(); }

// Unlike the LAN cameras, an ONVIF one can come without a serial, so it is given the URL of its
// service to be known by.
nvrsim::SimFoundCamera Found(uint8_t kind, std::string name, std::string serial, uint32_t ip, std::string url = "")
{
    nvrsim::SimFoundCamera camera;
    camera.kind = kind;
    camera.name = std::move(name);
    camera.serial = std::move(serial);
    camera.ip = ip;
    camera.url = std::move(url);
    return camera;
}

// Device ids of the directory server's cameras, as the account page's own test makes them.
std::string DirectoryCamera(int index) { return "DSCAM00000" + std::to_string(1000 + index).substr(1) + "X"; }

// nvrsim's sample site (cameras in group 1 "root", group 2 "lobby" below it; found-a with a
// password, onvif-b by ONVIF) and three more found cameras, one of them an ONVIF camera the NVR
// has. The camera-add page is shown, as entering it from the home page does.
class SubPageClickTable : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        auto& found = state.settings.found;
        found.push_back(Found(8, "found-c", "FOUNDCAM000000000003", 0x7F00000A));  // 127.0.0.10
        found.push_back(Found(8, "found-d", "FOUNDCAM000000000004", 0x7F000009));  // 127.0.0.9
        // Its serial is empty and its URL is that of the first camera on the NVR, so the URL is
        // all that can tell the page that it is known. The simulator must hold at least one camera
        // at this point.
        found.push_back(Found(16, "onvif-known", "", 0x7F000001, state.cameras.begin()->second.url));
        PageFixture::SetUp();
        page.Create();
        page.Show(hub, 2);
        Drain();
        // Taken after the page has settled, so the recorded time covers the presses and not the
        // start of the fixture.
        started = std::chrono::steady_clock::now();
    }
    void TearDown() override
    {
        // A test that stopped half way may leave the wait box open, so it goes first. The page is
        // dropped next, while the directory server and the base fixture it talks to are still
        // there, and the server follows.
        CloseWaitingBox();
        page.Drop();
        dsim.reset();
        PageFixture::TearDown();
    }
    // Walks the sub-page's table; every control of the sub-page a user can reach is pressed.
    void WalkSubPage(const std::vector<PressRow>& table, CWnd& sub)
    {
        pagetest::PressWalk walk = Walk();
        walk.Run(table);
        // Only the sub-page's own window is searched, so the add buttons and the tree of the page
        // around it need not be pressed in each table. A control newly put on the sub-page fails
        // the test until a row presses it.
        EXPECT_EQ(walk.Unpressed(sub.GetSafeHwnd()), std::vector<std::string>{});
        RecordProperty("rows", static_cast<int>(table.size()));
        RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - started).count()));
    }

    // The popup a press opens, worked inside its loop: its rows in order. With `left`, the
    // controls no row of this opening pressed are checked just before the last row, which ends
    // the popup; they are the ones other openings of the popup pressed.
    std::function<void()> InPopup(std::function<std::vector<PressRow>(CDialogPopup&)> table,
                                  std::optional<std::vector<std::string>> left = std::nullopt)
    {
        // The returned function runs long after this call, when the press opens its popup, so it
        // keeps its own copies of the table and of the expected leftovers.
        return [this, table = std::move(table), left = std::move(left)] {
            pagetest::InsidePopup([this, table, left](CDialogPopup& popup) {
                // The rows are made only now because they hold the window of this very popup,
                // which did not exist when the outer table was written. At least one row is
                // needed, as the last one is taken off.
                std::vector<PressRow> rows = table(popup);
                const PressRow last = rows.back();
                rows.pop_back();
                pagetest::PressWalk walk = Walk();
                walk.Run(rows);
                // Without `left` nothing is checked, while an empty vector would demand that every
                // control was pressed. A control pressed by the last row alone would have to be
                // named in `left`, as that row has not run yet.
                if (left) {
                    EXPECT_EQ(walk.Unpressed(popup.GetSafeHwnd()), *left);
                }
                // Held back to the end because it closes the popup; after it there is no window
                // left to search for controls.
                walk.Run({last});
            });
        };
    }
    // The popup a press opens, ended with its Cancel or close button.
    std::function<void()> ClosedWith(int id)
    {
        // One row is enough, and no leftovers are given, since such an opening leaves nearly
        // everything in the popup alone on purpose.
        return InPopup([id](CDialogPopup& popup) {
            return std::vector<PressRow>{InPopupPress(popup, id, "close " + std::to_string(id))};
        });
    }
    // A press of one control of a popup, after `before` typed what it needs.
    static PressRow InPopupPress(CDialogPopup& popup, int id, std::string control, std::function<void()> before = {},
                                 std::wstring balloon = {}, uint16_t request = 0, std::function<Bytes()> bytes = {},
                                 std::function<bool()> after = {})
    {
        // The defaults describe a press that sends nothing and shows nothing, so a row names only
        // what it expects beyond that. `after` is checked once the press is done, and `before`
        // runs ahead of it.
        return {.control = std::move(control), .window = ItemOf(popup, id), .before = std::move(before),
                .request = request, .bytes = std::move(bytes), .balloon = std::move(balloon), .after = std::move(after)};
    }
    // Replaces the texts of edits as a user does: a press into it, the whole text selected from
    // the keyboard and deleted, then the keys of the new text.
    static std::function<void()> Typing(CDialogPopup& popup, std::vector<std::pair<int, std::wstring>> texts)
    {
        // The popup is held by reference, so the result may be used only while that popup is open.
        // This holds for rows made inside InPopup.
        return [&popup, texts = std::move(texts)] {
            // Fields are filled in the order given, and those not named keep their text. That is
            // how a later row corrects one value and leaves the rest as an earlier row typed it.
            for (const auto& [id, text] : texts) {
                const HWND edit = pagetest::Item(popup, id);
                if (dynamic_cast<CComboBox*>(popup.GetDlgItem(id)) != nullptr) {
                    // A combo's text is deleted key by key, as the walk's own retyping does.
                    pagetest::Retype(edit, text);
                    continue;
                }
                // The press gives the edit the focus, which the keys after it need; Home,
                // Shift+End and Delete then remove whatever stood there.
                uidrive::Click(edit);
                uidrive::PressKey(uidrive::Key::home);
                uidrive::PressKey(uidrive::Key::end, uidrive::kShift);
                uidrive::PressKey(uidrive::Key::del);
                uidrive::Type(edit, text);
            }
        };
    }

    // A group of the camera-add page's tree, the target group of the adds.
    PressRow TargetGroup(uint32_t group)
    {
        Page& p = *page;
        return {.control = "group " + std::to_string(group) + " in the tree", .window = [&p] { return p.Tree().GetSafeHwnd(); },
                .at = [&p, group] { return pagetest::TreeItemPoint(p.Tree(), grouptest::FindData(p.Tree(), group, false)); },
                .after = [&p, group] { return p.GetSelectedGroupId() == group; }};
    }
    PressRow SubPageButton(int sub, uint16_t request = 0, std::function<Bytes()> bytes = {}, std::function<bool()> after = {})
    {
        Page& p = *page;
        return {.control = "sub-page button " + std::to_string(sub), .window = [&p, sub] { return p.SubPageButton(sub).GetSafeHwnd(); },
                .request = request, .bytes = std::move(bytes),
                .after = [this, sub, after = std::move(after)] { return hub.CamAddPage == sub && (!after || after()); }};
    }
    static int RowNamed(CListCtrl& list, const std::wstring& name)
    {
        // Gives the first row with that name, or -1. Column 1 holds the name on all the sub-pages
        // tested here.
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 1) == name)
                return row;
        return -1;
    }
    static PressRow ListRow(CListCtrl& list, const std::wstring& name)
    {
        return {.control = "row of " + WideToUtf8(name), .window = [&list] { return list.GetSafeHwnd(); },
                .at = [&list, name] { return pagetest::RowPoint(list, RowNamed(list, name)); },
                .after = [&list, name] {
                    const int row = RowNamed(list, name);
                    // It has to be the only selected row, because the add that follows takes the
                    // selection.
                    return row >= 0 && list.GetItemState(row, LVIS_SELECTED) == LVIS_SELECTED &&
                           list.GetSelectedCount() == 1;
                }};
    }
    static std::vector<std::wstring> Names(CListCtrl& list)
    {
        std::vector<std::wstring> names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names.push_back(list.GetItemText(row, 1));
        return names;
    }
    // The NVR's camera of this serial, or of this name.
    const nvrsim::SimCamera* NvrCamera(const std::string& serialOrName)
    {
        for (const auto& [id, camera] : state.cameras)
            if (camera.serial.c_str() == serialOrName || camera.name == serialOrName)
                return &camera;
        return nullptr;
    }
    uint32_t NvrCameraId(const std::string& serialOrName)
    {
        const nvrsim::SimCamera* camera = NvrCamera(serialOrName);
        // The NVR gives out the id only when the camera is added, so tables ask for it inside
        // their lambdas. A camera that is not there gives 0.
        return camera != nullptr ? camera->id : 0;
    }
    // Both add buttons belong to the page around the sub-pages, so the same two serve every table.
    std::function<HWND()> Add() { return ItemOf(*page, 1164); }
    std::function<HWND()> AddAll() { return ItemOf(*page, 1165); }

    pagetest::PageHolder<Page> page;
    // The account test turns `silent` on and off in here while the server runs, to make a login
    // hang and then to let the next one through.
    dsim::State dstate;
    // Made only by the account test; in the others it stays empty and resetting it does nothing.
    std::unique_ptr<dsim::DSimServer> dsim;
    std::chrono::steady_clock::time_point started;
};

TEST_F(SubPageClickTable, LanSearchSubPage)
{
    CDlgNVRCameraAddSearch& sub = page->SearchPage();
    CListCtrlEx& list = sub.List();
    const std::wstring refused = GetLangText(IDS_CAMPWD_CHECK_FAILED);
    auto header = [&list](int column) {
        return [&list, column] {
            RECT rect{};
            // The header's own coordinates, which fit because the press goes to the header window
            // and not to the list. The middle of the column stays clear of the dividers at its
            // edges.
            list.GetHeader().GetItemRect(column, &rect);
            return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        };
    };
    // Compares the complete order, so an extra or a missing row fails as well as a wrong place.
    auto names = [&list](std::vector<std::wstring> expected) { return [&list, expected] { return Names(list) == expected; }; };
    // Everything is copied into the inner lambda, which is called during the walk. Group and port
    // are fixed, since the adds of this table all go to group 2 and expect port 80.
    auto lanAdd = [](std::string name, std::string serial, Bytes digest, uint32_t ip) {
        return [=] {
            return AddBytes({.kind = 8, .group = 2, .name = name, .serial = serial, .digest = digest, .ip = ip, .port = 80});
        };
    };
    std::vector<PressRow> table = {
        {.control = "re-fetch", .window = ItemOf(sub, 1289), .request = 78, .bytes = [] { return Bytes{8}; },
         .after = [&list] { return list.GetItemCount() == 3; }},
        {.control = "address column", .window = [&list] { return list.GetHeader().GetSafeHwnd(); }, .at = header(2),
         .after = names({L"found-d", L"found-c", L"found-a"})},
        {.control = "address column again", .window = [&list] { return list.GetHeader().GetSafeHwnd(); }, .at = header(2),
         .after = names({L"found-a", L"found-c", L"found-d"})},
        TargetGroup(2),
        ListRow(list, L"found-a"),
        {.control = "add, password cancelled", .window = Add(), .meanwhile = ClosedWith(IDCANCEL),
         .after = [this] { return NvrCamera("found-a") == nullptr; }},
        {.control = "add, password popup closed", .window = Add(), .meanwhile = ClosedWith(1105),
         .after = [this] { return NvrCamera("found-a") == nullptr; }},
        {.control = "add, wrong passwords then the right one", .window = Add(),
         .meanwhile = InPopup(
             [refused](CDialogPopup& popup) {
                 // 1201 is the password edit, which is emptied before each new try.
                 auto typed = [&popup](std::wstring text) { return Typing(popup, {{1201, std::move(text)}}); };
                 // The first two presses are refused and must leave the popup open, or the next
                 // row would have no window to press. Only the right password ends it, and it is
                 // then readable from the popup.
                 return std::vector<PressRow>{
                     InPopupPress(popup, IDOK, "OK, nothing typed", {}, refused),
                     InPopupPress(popup, IDOK, "OK, a wrong password", typed(L"pa56"), refused),
                     InPopupPress(popup, IDOK, "OK, the camera's password", typed(L"pa55"), {}, 0, {},
                                  [&popup] { return dynamic_cast<CDlgCheckCamPwd&>(popup).GetPassword() == "pa55"; }),
                 };
             },
             std::vector<std::string>{"button 1105", "button 2"}),
         .request = 19, .bytes = lanAdd("found-a", "FOUNDCAM000000000001", kDigestOfPa55, 0x7F000201),
         // The page says nothing on success: the last balloon is the popup's.
         .balloon = refused,
         .after = [&list] {
             // The same row as before the add: it has taken the colour of a camera on the NVR and
             // the name of group 2.
             const int row = RowNamed(list, L"found-a");
             return list.GetItemColor(row) == 0xC0C0C0u && list.GetItemText(row, 4) == L"lobby";
         }},
        ListRow(list, L"found-c"),
        {.control = "add, no password asked", .window = Add(), .request = 19,
         .bytes = lanAdd("found-c", "FOUNDCAM000000000003", kDigestOfNothing, 0x7F00000A),
         .after = [this] { return NvrCamera("found-c") != nullptr; }},
        // found-a is asked for first and skipped; found-c is in the target group already.
        {.control = "add all", .window = AddAll(), .meanwhile = ClosedWith(IDCANCEL), .request = 19,
         .bytes = lanAdd("found-d", "FOUNDCAM000000000004", kDigestOfNothing, 0x7F000009),
         .after = [this] { return std::count(nvr.requests.begin(), nvr.requests.end(), 19) == 3; }},
    };
    WalkSubPage(table, sub);
}

TEST_F(SubPageClickTable, OnvifSearchSubPage)
{
    CDlgNVRCameraAddOnvifSearch& sub = page->OnvifSearchPage();
    CListCtrlEx& list = sub.List();
    // Read before the walk and copied into the lambdas. The camera is in group 1 now, moves to 2
    // when added singly and goes back to 1 with "add all".
    const uint32_t known = state.cameras.begin()->first;  // in group 1
    // onvif-b and onvif-known; the request asks for kind 16, so found-a, found-c and found-d do
    // not appear.
    auto listed = [&list] { return list.GetItemCount() == 2; };
    // Opening the sub-page already sends the listing request, so its button expects the same bytes
    // as the refresh. The known camera needs no account popup, and adding it is a move, request
    // 21.
    std::vector<PressRow> table = {
        SubPageButton(Page::kSubPageOnvifSearch, 78, [] { return Bytes{16}; }, listed),
        {.control = "refresh", .window = ItemOf(sub, 1289), .request = 78, .bytes = [] { return Bytes{16}; }, .after = listed},
        TargetGroup(2),
        ListRow(list, L"onvif-b"),
        {.control = "add, account cancelled", .window = Add(), .meanwhile = ClosedWith(IDCANCEL),
         .after = [this] { return NvrCamera("onvif-b") == nullptr; }},
        {.control = "add, account popup closed", .window = Add(), .meanwhile = ClosedWith(1105),
         .after = [this] { return NvrCamera("onvif-b") == nullptr; }},
        {.control = "add, account refused then given", .window = Add(),
         .meanwhile = InPopup(
             [](CDialogPopup& popup) {
                 // An account of 21 bytes is refused and the popup stays open; the second row
                 // replaces it and adds the password, which ends the popup.
                 return std::vector<PressRow>{
                     InPopupPress(popup, IDOK, "OK, account of 21 bytes", Typing(popup, {{1128, kTwentyOneBytes}}),
                                  GetLangText(IDS_ACCOUNT_TOO_LONG)),
                     InPopupPress(popup, IDOK, "OK", Typing(popup, {{1128, L"admin"}, {1201, L"onvif-pw"}})),
                 };
             },
             std::vector<std::string>{"button 1105", "button 2"}),
         .request = 19,
         .bytes = [] {
             return AddBytes({.kind = 16, .group = 2, .name = "onvif-b", .ip = 0x7F000202, .port = 8080,
                              .account = "admin", .accountPassword = "b252aWYtcHc=", .uuid = "urn:uuid:b",
                              .url = "http://127.0.0.2/onvif/device_service"});
         },
         // The page says nothing on success: the last balloon is the popup's.
         .balloon = GetLangText(IDS_ACCOUNT_TOO_LONG),
         .after = [&list] { return list.GetItemText(RowNamed(list, L"onvif-b"), 4) == L"lobby"; }},
        ListRow(list, L"onvif-known"),
        {.control = "add, a camera the NVR has", .window = Add(), .request = 21,
         .bytes = [known] { return MoveBytes(2, known); }, .after = [this, known] { return state.cameras[known].group == 2; }},
        TargetGroup(1),
        // Both are on the NVR now, in group 2: both move, no account asked.
        {.control = "add all", .window = AddAll(), .request = 21, .bytes = [known] { return MoveBytes(1, known); },
         .after = [this, known] { return state.cameras[known].group == 1 && NvrCamera("onvif-b")->group == 1; }},
    };
    WalkSubPage(table, sub);
}

TEST_F(SubPageClickTable, IPPortSubPage)
{
    CDlgNVRCameraAddIPPort& sub = page->IPPortPage();
    CListCtrlEx& list = sub.List();
    using P = CDlgAddCamWithIP;
    const std::wstring badPort = GetLangText(IDS_PORT_INVALID);
    auto connect = [](std::string password64) {
        // Four bytes of address, two of port and the Base64 password filled with zeros to 60,
        // which makes 66 bytes. "wrong" is sent as "d3Jvbmc=" and "pa55" as "cGE1NQ==".
        return [password64] { return Wire().U32(0x7F000201).U16(80).Text(password64).Zeros(60 - password64.size()).Get(); };
    };
    // This list starts empty and holds only what the popup puts into it. The second opening
    // therefore has to succeed before the duplicate, the add and the move can be tried.
    std::vector<PressRow> table = {
        SubPageButton(Page::kSubPageIPPort),
        {.control = "add to list, closed", .window = ItemOf(sub, 1290),
         .meanwhile = ClosedWith(P::kClose),
         .after = [&list] { return list.GetItemCount() == 0; }},
        {.control = "add to list, camera fetched and typed", .window = ItemOf(sub, 1290),
         .meanwhile = InPopup(
             [badPort, connect](CDialogPopup& popup) {
                 // Casting to a reference throws if another popup has opened, so a wrong popup
                 // cannot be worked by mistake.
                 auto& entry = dynamic_cast<P&>(popup);
                 // The failed request leaves address and port standing, so the next try types the
                 // password alone. Port 0 is refused only after the camera was fetched, when the
                 // port is the one thing left to object to, and it is put right for the last
                 // press.
                 return std::vector<PressRow>{
                     InPopupPress(popup, P::kAdd, "add, nothing typed", {}, GetLangText(IDS_IP_INVALID)),
                     InPopupPress(popup, P::kGet, "G, a wrong password",
                                  Typing(popup, {{P::kIP, L"127.0.2.1"}, {P::kPort, L"80"}, {P::kPassword, L"wrong"}}),
                                  FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(34)), 86, connect("d3Jvbmc=")),
                     InPopupPress(popup, P::kGet, "G", Typing(popup, {{P::kPassword, L"pa55"}}), {}, 86, connect("cGE1NQ=="),
                                  [&entry] {
                                      // Neither text was typed: both edits were filled from the
                                      // camera's answer.
                                      return entry.NameEdit().GetWindowText() == L"found-a" &&
                                             entry.SerialEdit().GetWindowText() == L"FOUNDCAM000000000001";
                                  }),
                     InPopupPress(popup, P::kAdd, "add, port 0", Typing(popup, {{P::kPort, L"0"}}), badPort),
                     InPopupPress(popup, P::kAdd, "add", Typing(popup, {{P::kPort, L"80"}})),
                 };
             },
             std::vector<std::string>{"button 1105"}),
         .request = pagetest::kAnyRequests, .balloon = badPort,
         .after = [&list] {
             // The entry is only in the page's list so far: the colour is that of a camera the NVR
             // does not have.
             return Names(list) == std::vector<std::wstring>{L"found-a"} && list.GetItemText(0, 2) == L"127.0.2.1" &&
                    list.GetItemColor(0) == 0x404080u;
         }},
        {.control = "add to list, the same serial", .window = ItemOf(sub, 1290),
         .meanwhile = InPopup([](CDialogPopup& popup) {
             // Name and address differ from the first entry, so it is the serial alone that makes
             // this one a duplicate. The list keeps its single row.
             return std::vector<PressRow>{InPopupPress(
                 popup, P::kAdd, "add",
                 Typing(popup, {{P::kIP, L"127.0.0.30"}, {P::kName, L"again"}, {P::kSerial, L"FOUNDCAM000000000001"}}))};
         }),
         .balloon = GetLangText(IDS_ADDCAM_SNEXIST), .after = [&list] { return list.GetItemCount() == 1; }},
        TargetGroup(2),
        ListRow(list, L"found-a"),
        {.control = "add", .window = Add(), .request = 19,
         .bytes = [] {
             // The password given in the popup reaches the NVR as its MD5 digest here, although
             // fetching the camera sent it as Base64.
             return AddBytes({.kind = 1, .group = 2, .name = "found-a", .serial = "FOUNDCAM000000000001",
                              .digest = kDigestOfPa55, .ip = 0x7F000201, .port = 80});
         },
         .balloon = GetLangText(IDS_APPLY_SUCCESS), .after = [&list] { return list.GetItemText(0, 4) == L"lobby"; }},
        TargetGroup(1),
        // A move is applied without a word; only an add is confirmed.
        {.control = "add all", .window = AddAll(), .request = 21,
         .bytes = [this] { return MoveBytes(1, NvrCameraId("FOUNDCAM000000000001")); },
         .after = [&list] { return list.GetItemText(0, 4) == L"root"; }},
    };
    WalkSubPage(table, sub);
}

TEST_F(SubPageClickTable, OnvifStaticSubPage)
{
    CDlgNVRCameraAddOnvifStatic& sub = page->OnvifStaticPage();
    CListCtrlEx& list = sub.List();
    using P = CAddCameraByOnvif;
    const std::wstring url = L"http://127.0.0.21:81/";
    // The text names the limit of 20 bytes, which the seven characters of three bytes each exceed
    // by one.
    const std::wstring badAccount = FormatLangNum(IDS_ACCLEN_INVALID, 20);
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    std::vector<PressRow> table = {
        SubPageButton(Page::kSubPageOnvifStatic),
        {.control = "add to list, closed", .window = ItemOf(sub, 1290),
         .meanwhile = ClosedWith(P::kClose),
         .after = [&list] { return list.GetItemCount() == 0; }},
        {.control = "add to list, camera entered", .window = ItemOf(sub, 1290),
         .meanwhile = InPopup(
             [badAccount, url](CDialogPopup& popup) {
                 auto& entry = dynamic_cast<P&>(popup);
                 // One mistake is put right at a time. The missing name is reported first, the
                 // second row ticks the type box, and the long account is reported once a name is
                 // there. The last row types account, password and URL, while the name stays.
                 return std::vector<PressRow>{
                     InPopupPress(popup, P::kAdd, "add, no name", {}, GetLangText(IDS_NAME_EMPTY)),
                     {.control = "ONVIF type", .window = ItemOf(popup, P::kOnvifType),
                      .after = [&entry] { return entry.OnvifTypeBox().GetCheck() == BST_CHECKED; }},
                     InPopupPress(popup, P::kAdd, "add, account of 21 bytes",
                                  Typing(popup, {{P::kAccount, kTwentyOneBytes}, {P::kName, L"gate"}}), badAccount),
                     InPopupPress(popup, P::kAdd, "add",
                                  Typing(popup, {{P::kAccount, L"admin"}, {P::kPassword, L"pa55"}, {P::kUrl, url}})),
                 };
             },
             std::vector<std::string>{"button 1105"}),
         .balloon = badAccount,
         .after = [&list] { return Names(list) == std::vector<std::wstring>{L"gate"} && list.GetItemText(0, 2) == L"admin"; }},
        {.control = "add to list, the same URL", .window = ItemOf(sub, 1290),
         .meanwhile = InPopup([url](CDialogPopup& popup) {
             // The name is new and the URL is the same, so the URL is what identifies an entry in
             // this list; there is no serial to compare.
             return std::vector<PressRow>{InPopupPress(popup, P::kAdd, "add", Typing(popup, {{P::kName, L"again"}, {P::kUrl, url}}))};
         }),
         .balloon = GetLangText(IDS_ADDCAM_SNEXIST), .after = [&list] { return list.GetItemCount() == 1; }},
        TargetGroup(2),
        ListRow(list, L"gate"),
        {.control = "add", .window = Add(), .request = 19,
         .bytes = [] {
             return AddBytes({.kind = 32, .group = 2, .name = "gate", .ip = 0x7F000015, .port = 81, .account = "admin",
                              .accountPassword = "cGE1NQ==", .url = "http://127.0.0.21:81/",
                              .onvifType = 1});
         },
         .balloon = applied, .after = [&list] { return list.GetItemText(0, 4) == L"lobby"; }},
        TargetGroup(1),
        {.control = "add all", .window = AddAll(), .request = 21, .bytes = [this] { return MoveBytes(1, NvrCameraId("gate")); },
         .balloon = applied, .after = [&list] { return list.GetItemText(0, 4) == L"root"; }},
    };
    WalkSubPage(table, sub);
}

TEST_F(SubPageClickTable, AccountSubPage)
{
    // The directory server on this test's address, with one account of three cameras.
    dstate.accounts["acct"] = "pw";
    // Given in neither alphabetical nor index order, so the list's order must be the page's own.
    // DirectoryCamera(1) makes "DSCAM00000001X", which the add request fills with six zero bytes.
    dstate.list67 = {{"Cam b", DirectoryCamera(1)}, {"Cam A", DirectoryCamera(2)}, {"Cam a", DirectoryCamera(3)}};
    // The bind address is switched only around the start of the directory server, which puts the
    // server on this test's own address. It is set back before the page makes its connections.
    NetworkSetBindAddress(address);
    dsim = std::make_unique<dsim::DSimServer>(dstate);
    const uint16_t dsimPort = dsim->Start(CDlgNVRCameraAddAccount::kLoginPort);
    NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
    // The page logs in at this fixed port, so a server listening anywhere else would never be
    // reached and the rest of the test could not work.
    ASSERT_EQ(dsimPort, CDlgNVRCameraAddAccount::kLoginPort);

    CDlgNVRCameraAddAccount& sub = page->AccountPage();
    CListCtrlEx& list = sub.List();
    using P = CDlgAddCamWithAccount;
    const std::wstring badAddress = GetLangText(IDS_IP_INVALID);
    // True once the second entry of the server box, index 1, is selected.
    auto chosen = [](CDialogPopup& popup) { return dynamic_cast<P&>(popup).ServerBox().GetCurSel() == 1; };
    const uint32_t server = address;
    auto accountAdd = [server](std::string name, std::string serial) {
        return [=] {
            // Address and server are both the directory server's, with port 3478, because the
            // camera is known only by its device id there. The account's password "pw" is sent as
            // "cHc=" and the digest stays zero.
            return AddBytes({.kind = 2, .group = 2, .name = name, .serial = serial, .ip = server, .port = 3478,
                             .server = server, .account = "acct", .accountPassword = "cHc="});
        };
    };
    // The wait box is opened by one row and pressed by the next, so these two must stay together.
    // The silent server has to come before the login that succeeds, since the cameras of that
    // login are what the later rows add.
    std::vector<PressRow> table = {
        SubPageButton(Page::kSubPageAccount),
        {.control = "add an account, closed", .window = ItemOf(sub, 1290),
         .meanwhile = ClosedWith(P::kClose),
         .after = [&sub] { return GetWaitingBox() == nullptr && sub.Accounts().empty(); }},
        // A server that never answers: the wait box stays until its Cancel, which removes the
        // server that is not logged in.
        {.control = "add an account, no answer", .window = ItemOf(sub, 1290),
         .before = [this] { dstate.silent = true; },
         .meanwhile = InPopup([server](CDialogPopup& popup) {
             // This press ends the popup and starts the login. With the server silent, the wait
             // box stays up and the sub-page is disabled behind it.
             return std::vector<PressRow>{InPopupPress(
                 popup, P::kAdd, "add",
                 Typing(popup, {{P::kAccount, L"acct"}, {P::kPassword, L"pw"}, {P::kServer, IPToText(server)}}))};
         }),
         .after = [&sub] { return GetWaitingBox() != nullptr && !sub.IsWindowEnabled(); }},
        {.control = "cancel in the wait box", .window = [] { return pagetest::Item(*GetWaitingBox(), CDlgWaiting::kCancel); },
         .after = [this, &sub] {
             // The box does not have to be gone at once after the press, so the check waits for it
             // for a while.
             const bool closed = Settle([] { return GetWaitingBox() == nullptr; }, 100);
             // Switched back whether the box closed or not, or the next login would hang as well.
             dstate.silent = false;
             // Cancelling must also take the server off the manager's list, so that the next row
             // can add the same address again.
             return closed && sub.IsWindowEnabled() && sub.ServerManager()->GetServerManage()->GetServerCount() == 0;
         }},
        {.control = "add an account, logged in", .window = ItemOf(sub, 1290),
         .meanwhile = InPopup(
             [badAddress, chosen, server](CDialogPopup& popup) {
                 // The rows for choosing from the server box come from a helper and can be
                 // several, so the table is put together piece by piece.
                 std::vector<PressRow> rows = {InPopupPress(popup, P::kAdd, "add, nothing typed", {}, GetLangText(IDS_NAME_EMPTY))};
                 for (PressRow& row : pagetest::ChooseRows(popup, P::kServer, 1, [chosen, &popup] { return chosen(popup); }))
                     rows.push_back(std::move(row));
                 // An account is typed and a server is chosen, which leaves the empty password as
                 // the next thing to be refused.
                 rows.push_back(InPopupPress(popup, P::kAdd, "add, server chosen, no password",
                                             Typing(popup, {{P::kAccount, L"acct"}}), GetLangText(IDS_PWD_EMPTY_DENY)));
                 rows.push_back(InPopupPress(popup, P::kAdd, "add, address 0.0.0.0",
                                             Typing(popup, {{P::kServer, L"0.0.0.0"}, {P::kPassword, L"pw"}}), badAddress));
                 // Account and password are still there from the rows before, so only the address
                 // is corrected.
                 rows.push_back(InPopupPress(popup, P::kAdd, "add", Typing(popup, {{P::kServer, IPToText(server)}})));
                 return rows;
             },
             std::vector<std::string>{"button 1105"}),
         .balloon = badAddress,
         .after = [this, &list, &sub] {
             // Logging in and fetching the cameras takes some time after the popup has closed, so
             // the check waits until all three are listed and the wait box is gone. Only then are
             // the order and the enabled sub-page looked at.
             return Settle([&] { return list.GetItemCount() == 3 && GetWaitingBox() == nullptr; }, 500) &&
                    Names(list) == std::vector<std::wstring>{L"Cam A", L"Cam a", L"Cam b"} && sub.IsWindowEnabled();
         }},
        TargetGroup(2),
        ListRow(list, L"Cam A"),
        {.control = "add", .window = Add(), .request = 19, .bytes = accountAdd("Cam A", DirectoryCamera(2)),
         .after = [&list] { return list.GetItemText(0, 4) == L"lobby"; }},
        // Cam A is in the target group already: the other two are added, Cam b last.
        {.control = "add all", .window = AddAll(), .request = 19, .bytes = accountAdd("Cam b", DirectoryCamera(1)),
         .after = [this] { return NvrCamera(DirectoryCamera(1)) != nullptr && NvrCamera(DirectoryCamera(3)) != nullptr; }},
    };
    // By now the directory server is running and the page knows nothing of it; all that follows
    // starts from presses.
    WalkSubPage(table, sub);
}

}  // namespace
