// Names from outside (groups, cameras, accounts, a camera's serial, UUID, URL and forwarding
// addresses) as the group and account pages, the camera child, its rename popups and the group
// picker draw them, read from nvrsim over TCP: an "&" alone, two together or one at the end as
// written; names that would pass for each other drawn apart, by the one rule for outside names,
// while a field the user changes holds the name itself and sends it back unmarked. What is read
// is what the page draws.
#include "CDlgGrpMgrMdyGrp.h"
#include "CDlgGrpMgrModify.h"
#include "CDlgModifyText.h"
#include "CDlgModifyTextEx.h"
#include "CDlgNVRAccountSet.h"
#include "CDlgNVRCameraModify.h"
#include "CDlgNVRMoveToGroup.h"
#include "CameraModifyLayout.h"
#include "DrawnTexts.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "OutsideNames.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "PickerLayout.h"
#include "TLib/Base64.h"
#include "TreeItems.h"
#include "platform/text/codepage.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace {

using pagetest::PageFixture;

bool Holds(const std::vector<std::wstring>& drawn, const std::string& name)
{
    return uidrive::HoldsLine(drawn, platform::DecodeCodePage(CP_UTF8, name));
}

// Every item of the tree shown, as a user opens them all.
void ExpandAll(CTreeCtrl& tree)
{
    for (const grouptest::TreeEntry& entry : grouptest::ReadTree(tree))
        tree.Expand(entry.item, TVE_EXPAND);
}

// Presses the tree's item of that group or camera where the screen shows it, brought into view
// first by the wheel as a user brings it; false when the press missed it.
bool ClickTreeItem(CTreeCtrl& tree, uint32_t id, bool isCamera)
{
    const HTREEITEM item = grouptest::FindData(tree, id, isCamera);
    if (item == nullptr)
        return false;
    const HWND window = tree.GetSafeHwnd();
    RECT client{};
    ::GetClientRect(window, &client);
    const POINT centre{client.right / 2, client.bottom / 2};
    for (int notch = 0; notch < 200; ++notch) {
        RECT rect{};
        tree.GetItemRect(item, &rect, TRUE);
        if (rect.top >= client.top && rect.bottom <= client.bottom)
            break;
        uidrive::Wheel(window, centre, rect.top < client.top ? 1 : -1);
    }
    return uidrive::Click(window, pagetest::TreeItemPoint(tree, item)) == window;
}

// The text of a line edit, which draws the text it holds, whole, as it is.
std::wstring FieldText(const CWnd& page, int id)
{
    const HWND field = pagetest::Item(page, id);
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return text;
}

// nvrsim's sample with groups, cameras and accounts named with "&".
class AmpersandNames : public PageFixture {
protected:
    void SetUp() override
    {
        state.groups[5] = {5, 0, "R&D"};
        state.groups[6] = {6, 5, "A&&B"};
        state.AddSampleCameras(3);
        const char* cameras[] = {"cam&", "R&D door", "&1"};
        uint32_t at = 0;
        for (auto& [id, camera] : state.cameras)
            if (at < std::size(cameras))
                camera.name = cameras[at++];
        for (const char* name : {"R&D", "A&&B", "op&"}) {
            nvrsim::SimAccount account;
            account.type = 1;
            account.name = name;
            account.password = Base64EncodeString("pw");
            account.level = 1;
            state.settings.accounts[state.settings.nextAccountId++] = account;
        }
        PageFixture::SetUp();
    }
};

TEST_F(AmpersandNames, TheGroupTreeDrawsGroupsAndCamerasAsWritten)
{
    pagetest::PageHolder<CDlgGrpMgrModify> page;
    page.Make(hub, 3);
    Drain();
    ExpandAll(page->Tree());
    const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(page->Tree().GetSafeHwnd());
    for (const char* name : {"R&D", "A&&B", "cam&", "R&D door", "&1"})
        EXPECT_TRUE(Holds(drawn, name)) << name << " in " << uidrive::Listed(drawn);
    page.Drop();
}

TEST_F(AmpersandNames, TheAccountTreeDrawsAccountsAsWritten)
{
    pagetest::PageHolder<CDlgNVRAccountSet> page;
    page.Create();
    page.Show(hub, 11);
    Drain();
    ExpandAll(page->Tree());
    const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(page->Tree().GetSafeHwnd());
    for (const char* name : {"R&D", "A&&B", "op&"})
        EXPECT_TRUE(Holds(drawn, name)) << name << " in " << uidrive::Listed(drawn);
    page.Drop();
}

// nvrsim's sample with groups below the root and accounts named as the table names them; or,
// in a tree that shows them all at once, the cameras instead.
class OutsideNames : public PageFixture {
protected:
    void SetUp() override
    {
        if (namedCameras) {
            state.AddSampleCameras(static_cast<int>(std::size(pagetest::kOutsideNames)));
            size_t at = 0;
            for (auto& [id, camera] : state.cameras)
                if (at < std::size(pagetest::kOutsideNames))
                    camera.name = pagetest::kOutsideNames[at++].name;
        } else {
            uint32_t group = 10;
            for (const pagetest::OutsideName& name : pagetest::kOutsideNames) {
                state.groups[group] = {group, 0, name.name};
                ++group;
            }
            for (const pagetest::OutsideName& name : pagetest::kOutsideNames) {
                nvrsim::SimAccount account;
                account.type = 1;
                account.name = name.name;
                account.password = Base64EncodeString("pw");
                account.level = 1;
                state.settings.accounts[state.settings.nextAccountId++] = account;
            }
        }
        PageFixture::SetUp();
    }

    // Each name of the table drawn once, as the rule draws it.
    static void ExpectEachNameDrawnOnce(const std::vector<std::wstring>& drawn)
    {
        for (const pagetest::OutsideName& name : pagetest::kOutsideNames)
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), name.drawn), 1)
                << platform::EncodeCodePage(CP_UTF8, name.drawn) << " in " << uidrive::Listed(drawn);
    }

    // The group tree's words, every item opened, in the language.
    std::vector<std::wstring> GroupTreeDrawn(pagetest::Language language, const std::string& state)
    {
        UseLanguage(language);
        pagetest::PageHolder<CDlgGrpMgrModify> groups;
        groups.Make(hub, 3);
        Drain();
        ExpandAll(groups->Tree());
        const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(groups->Tree().GetSafeHwnd());
        EXPECT_FALSE(Shoot(*groups, CDlgGrpMgrModify::IDD, state).empty());
        groups.Drop();
        return drawn;
    }

    bool namedCameras = false;
};

class OutsideCameraNames : public OutsideNames {
protected:
    OutsideCameraNames() { namedCameras = true; }
};

TEST(OutsideNameTable, NoTwoNamesDrawAlike)
{
    for (const auto& table : {std::span<const pagetest::OutsideName>(pagetest::kOutsideNames),
                              std::span<const pagetest::OutsideName>(pagetest::kOutsideSerials)}) {
        std::set<std::wstring> drawn;
        for (const pagetest::OutsideName& name : table)
            EXPECT_TRUE(drawn.insert(name.drawn).second) << name.name;
    }
}

TEST_F(OutsideNames, TheGroupTreeAndTheAccountTreeDrawEachNameApart)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        ExpectEachNameDrawnOnce(GroupTreeDrawn(language, "outside-group-names"));

        pagetest::PageHolder<CDlgNVRAccountSet> accounts;
        accounts.Create();
        accounts.Show(hub, 11);
        Drain();
        ExpandAll(accounts->Tree());
        ExpectEachNameDrawnOnce(uidrive::TextsDrawnIn(accounts->Tree().GetSafeHwnd()));
        EXPECT_FALSE(Shoot(*accounts, CDlgNVRAccountSet::IDD, "outside-names").empty());
        accounts.Drop();
    }
}

TEST_F(OutsideCameraNames, TheGroupTreeDrawsEachCameraApart)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        ExpectEachNameDrawnOnce(GroupTreeDrawn(language, "outside-camera-names"));
    }
}

// The editors beside the group tree: a button that carries a group's name draws it by the rule,
// while the name box the user changes and sends back holds the name itself, so that a rename
// never writes the marks into the NVR.
class OutsideNamesEdited : public PageFixture {
protected:
    void SetUp() override
    {
        state.groups[30] = {30, 0, "abc\u202Efed"};
        state.groups[31] = {31, 30, "Trail "};
        state.AddSampleCameras(1);
        camera = state.cameras.rbegin()->first;
        state.cameras.rbegin()->second.name = "x\u200Fy";
        state.cameras.rbegin()->second.group = 30;
        PageFixture::SetUp();
    }
    // Clicks the tree's item of that group or camera.
    void ClickItem(pagetest::PageHolder<CDlgGrpMgrModify>& page, uint32_t id, bool isCamera)
    {
        ASSERT_TRUE(ClickTreeItem(page->Tree(), id, isCamera)) << id;
        Drain();
    }
    uint32_t camera = 0;
};

TEST_F(OutsideNamesEdited, AButtonDrawsTheRuleAndANameBoxHoldsTheName)
{
    pagetest::PageHolder<CDlgGrpMgrModify> page;
    page.Make(hub, 3);
    Drain();
    ExpandAll(page->Tree());

    ClickItem(page, 31, false);
    CDlgGrpMgrMdyGrp& editor = page->GroupEditor();
    EXPECT_EQ(editor.NameEdit().GetWindowText(), L"Trail ");
    const std::vector<std::wstring> parent = uidrive::TextsDrawnIn(editor.ParentButton().GetSafeHwnd());
    EXPECT_TRUE(uidrive::HoldsLine(parent, L"abc\\u202Efed")) << uidrive::Listed(parent);
    // Renamed to the name it has: the NVR keeps it as it was.
    ASSERT_EQ(uidrive::Click(editor.RenameButton().GetSafeHwnd()), editor.RenameButton().GetSafeHwnd());
    Drain();
    EXPECT_EQ(state.groups[31].name, "Trail ");

    ClickItem(page, camera, true);
    CWnd& child = page->CameraChild();
    EXPECT_EQ(child.GetDlgItem(cameramodify::kName)->GetWindowText(), L"x\u200Fy");
    const std::vector<std::wstring> group = uidrive::TextsDrawnIn(child.GetDlgItem(cameramodify::kGroup)->GetSafeHwnd());
    EXPECT_TRUE(uidrive::HoldsLine(group, L"abc\\u202Efed")) << uidrive::Listed(group);
    EXPECT_FALSE(Shoot(*page, CDlgGrpMgrModify::IDD, "outside-names-edited").empty());
    page.Drop();
}

TEST_F(OutsideNames, TheGroupPickerDrawsEachNameApart)
{
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kCameraMode, 0, nullptr);
    std::vector<std::wstring> drawn;
    grouptest::RunModal<CDlgNVRMoveToGroup>(picker, [&](CDlgNVRMoveToGroup& p) {
        drawn = uidrive::TextsDrawnIn(p.Tree().GetSafeHwnd());
        EXPECT_FALSE(Shoot(p, CDlgNVRMoveToGroup::IDD, "outside-names").empty());
        uidrive::Click(::GetDlgItem(p.GetSafeHwnd(), picker::kCancel));
    });
    ExpectEachNameDrawnOnce(drawn);
}

// A camera of the table's: the name it holds in every field that shows one, and its serial.
struct NamedCamera {
    uint32_t id = 0;
    uint8_t kind = 0;
    const pagetest::OutsideName* name = nullptr;
    const pagetest::OutsideName* serial = nullptr;
};

// The server of each camera's first forwarding target; the second target is named by the table.
const std::string kForwardServer = "rtmp://127.0.0.1/a/";
const std::wstring kForwardServerText = L"rtmp://127.0.0.1/a/";

// nvrsim's sample with, for each name of the table, an ONVIF camera found by search (kind 16)
// that holds it as its UUID and URL, and a camera on a directory server (kind 2) that holds it
// as its account; both forward to a plain server with the name as each stream's, and to a
// server named by it with no stream names, and carry a serial of the serial table. An ONVIF
// camera added by address (kind 32), whose URL the user changes, holds a name too, and a camera
// added by address a stream name with a stray byte. The NVR
// answers camera lists at the layout `param` gives: 3 with two forwarding targets, 2 with one.
class OutsideCameraFields : public PageFixture,
                            public testing::WithParamInterface<std::tuple<uint8_t, pagetest::Language>> {
protected:
    void SetUp() override
    {
        state.cameraLayout = std::get<0>(GetParam());
        size_t at = 0;
        for (const pagetest::OutsideName& name : pagetest::kOutsideNames)
            for (const uint8_t kind : {uint8_t{16}, uint8_t{2}}) {
                const pagetest::OutsideName& serial = pagetest::kOutsideSerials[at++ % std::size(pagetest::kOutsideSerials)];
                nvrsim::SimCamera& camera = AddCamera(kind);
                camera.serial = serial.name;
                if (kind == 16)
                    camera.uuid = camera.url = name.name;
                else
                    camera.account = name.name;
                camera.rtmp = {kForwardServer, name.name, name.name, name.name, "", ""};
                cameras.push_back({camera.id, kind, &name, &serial});
            }
        edited = &AddCamera(32);
        edited->url = "x\u200Fy";
        stray = &AddCamera(1);
        stray->rtmp = {kForwardServer, "a\xFF" "b", "", "", "", ""};
        PageFixture::SetUp();
        UseLanguage(std::get<1>(GetParam()));
        page.Make(hub, 3);
        Drain();
        ExpandAll(page->Tree());
    }
    void TearDown() override
    {
        page.Drop();
        PageFixture::TearDown();
    }

    nvrsim::SimCamera& AddCamera(uint8_t kind)
    {
        state.AddSampleCameras(1);
        nvrsim::SimCamera& camera = state.cameras.rbegin()->second;
        camera.kind = kind;
        return camera;
    }
    // Presses the camera's item in the tree; the camera child then shows it.
    void ShowCamera(uint32_t id)
    {
        ASSERT_TRUE(ClickTreeItem(page->Tree(), id, true)) << id;
        Drain();
        ASSERT_EQ(page->CameraChild().ShownCamera(), id);
    }
    bool TwoTargets() const { return std::get<0>(GetParam()) == 3; }

    pagetest::PageHolder<CDlgGrpMgrModify> page;
    std::vector<NamedCamera> cameras;
    nvrsim::SimCamera* edited = nullptr;
    nvrsim::SimCamera* stray = nullptr;  // a stream name with a byte that is no part of a character
};

// The serial, the UUID, a searched camera's URL, a directory server's account and the forwarding
// addresses are only read: each is drawn by the rule. The URL of a camera added by address is
// changed by the user and sent back: it holds the name itself.
TEST_P(OutsideCameraFields, TheCameraChildDrawsWhatItOnlyShowsByTheRule)
{
    using namespace cameramodify;
    CDlgNVRCameraModify& child = page->CameraChild();
    for (const NamedCamera& camera : cameras) {
        SCOPED_TRACE(camera.name->name + " on a camera of kind " + std::to_string(camera.kind));
        ShowCamera(camera.id);
        EXPECT_EQ(FieldText(child, kSerial), camera.serial->drawn);
        if (camera.kind == 16) {
            EXPECT_EQ(FieldText(child, kUuid), camera.name->drawn);
            EXPECT_EQ(FieldText(child, kUrl), camera.name->drawn);
        } else {
            EXPECT_EQ(FieldText(child, kAccount), camera.name->drawn);
        }
        EXPECT_TRUE(child.GetDlgItem(kRtmp12)->IsWindowVisible());
        EXPECT_EQ(FieldText(child, kRtmp11), kForwardServerText + camera.name->drawn);
        EXPECT_EQ(FieldText(child, kRtmp12), kForwardServerText + camera.name->drawn);
        if (TwoTargets()) {
            EXPECT_TRUE(child.GetDlgItem(kRtmp22)->IsWindowVisible());
            EXPECT_EQ(FieldText(child, kRtmp21), camera.name->drawn);
            EXPECT_EQ(FieldText(child, kRtmp22), camera.name->drawn);
        }
        if (camera.kind == 16 && camera.name == &pagetest::kOutsideNames[6] && TwoTargets())
            EXPECT_FALSE(Shoot(*page, CDlgGrpMgrModify::IDD, "outside-camera-fields").empty());
    }
    ShowCamera(edited->id);
    EXPECT_EQ(FieldText(child, kUrl), L"x\u200Fy");
}

// The rename popup of a forwarding stream (the server and the stream together with two targets,
// the stream alone with one) draws the old address by the rule, while the field the user changes
// starts as the name itself: OK on it unchanged changes nothing, and what the user types goes to
// the NVR as typed, beside the name, unmarked.
TEST_P(OutsideCameraFields, TheRenamePopupDrawsTheOldNameByTheRuleAndSendsTheTypedOne)
{
    using namespace cameramodify;
    CDlgNVRCameraModify& child = page->CameraChild();
    const int field = TwoTargets() ? int{CDlgModifyTextEx::kEdit2} : int{CDlgModifyText::kNewEdit};
    const int old = TwoTargets() ? int{CDlgModifyTextEx::kOldEdit} : int{CDlgModifyText::kOldEdit};
    const std::wstring typed = L"&\u00A0";
    bool shot = false;
    for (const NamedCamera& camera : cameras) {
        if (camera.kind != 16)
            continue;
        SCOPED_TRACE(camera.name->name);
        ShowCamera(camera.id);
        const std::wstring name = platform::DecodeCodePage(CP_UTF8, camera.name->name);
        const std::wstring oldShown = (TwoTargets() ? kForwardServerText : std::wstring()) + camera.name->drawn;
        pagetest::InsidePopup([&](CDialogPopup& popup) {
            EXPECT_EQ(FieldText(popup, old), oldShown);
            EXPECT_EQ(FieldText(popup, field), name);
            if (!std::exchange(shot, true))
                EXPECT_FALSE(Shoot(popup, TwoTargets() ? CDlgModifyTextEx::IDD : CDlgModifyText::IDD, "outside-old-name").empty());
            pagetest::PressInPopup(popup, IDOK);
        });
        ASSERT_EQ(uidrive::Click(pagetest::Item(child, kEdit11)), pagetest::Item(child, kEdit11));
        EXPECT_EQ(FieldText(child, kRtmp11), kForwardServerText + camera.name->drawn);

        pagetest::InsidePopup([&](CDialogPopup& popup) {
            uidrive::Click(pagetest::Item(popup, field));
            uidrive::PressKey(uidrive::Key::home);
            uidrive::Type(pagetest::Item(popup, field), typed);
            pagetest::PressInPopup(popup, IDOK);
        });
        ASSERT_EQ(uidrive::Click(pagetest::Item(child, kEdit11)), pagetest::Item(child, kEdit11));
        EXPECT_EQ(FieldText(child, kRtmp11), kForwardServerText + L"&\\u00A0" + camera.name->drawn);

        ASSERT_EQ(uidrive::Click(pagetest::Item(child, kModify)), pagetest::Item(child, kModify));
        Drain();
        EXPECT_EQ(balloons.Last(), GetLangText(IDS_APPLY_SUCCESS));
        const nvrsim::SimCamera& stored = state.cameras.at(camera.id);
        EXPECT_EQ(stored.rtmp[0], kForwardServer);
        EXPECT_EQ(stored.rtmp[1], "&\u00A0" + camera.name->name);
        EXPECT_EQ(stored.rtmp[2], camera.name->name);
        EXPECT_EQ(FieldText(child, kRtmp11), kForwardServerText + L"&\\u00A0" + camera.name->drawn);
    }

    // A byte that is no part of a character is marked in the popup as on the page, never drawn
    // as a replacement character that a name may hold itself.
    ShowCamera(stray->id);
    EXPECT_EQ(FieldText(child, kRtmp11), kForwardServerText + L"a\\xFFb");
    pagetest::InsidePopup([&](CDialogPopup& popup) {
        EXPECT_EQ(FieldText(popup, old), (TwoTargets() ? kForwardServerText : std::wstring()) + L"a\\xFFb");
        pagetest::PressInPopup(popup, IDCANCEL);
    });
    ASSERT_EQ(uidrive::Click(pagetest::Item(child, kEdit11)), pagetest::Item(child, kEdit11));
}

INSTANTIATE_TEST_SUITE_P(Layouts, OutsideCameraFields,
                         testing::Combine(testing::Values(uint8_t{3}, uint8_t{2}),
                                          testing::ValuesIn(pagetest::kBothLanguages)),
                         [](const testing::TestParamInfo<std::tuple<uint8_t, pagetest::Language>>& info) {
                             return (std::get<0>(info.param) == 3 ? std::string("TwoTargets") : std::string("OneTarget")) +
                                    pagetest::LanguageSuffix(std::get<1>(info.param));
                         });

}  // namespace
