// The group and camera tree page with its group editor and camera child, against nvrsim over
// TCP: what each selection shows, the right-click menus, and every change in nvrsim and the model.
#include "CDlgGrpMgrModify.h"
#include "CDlgModifyText.h"
#include "CDlgModifyTextEx.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "CameraCodecs.h"
#include "CameraModifyLayout.h"
#include "ClickTable.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "TLib/Md5Digest.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "failing_digests.h"
#include "textkeys/LangKeys.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using grouptest::FindData;
using grouptest::MenuAnswer;
using grouptest::WhenPopupOpens;
using pagetest::PageFixture;
using namespace cameramodify;

// nvrsim's groups: 1 "root" (depth 1) with 2 "lobby" below; 5 "empty" with 6 "hollow" below;
// 7 "busy" with 8 "busy-inner" below, which holds a camera. Cameras 1000 (kind 16, with an
// account), 1001 and 1002 (kind 1) in group 1; 1003 in group 8; 1004 (kind 32) in group 2;
// 1005 (kind 2) and 1006 (kind 8) in group 1.
class TreePage : public PageFixture {
protected:
    // nvrsim's groups and cameras are put in place before the base SetUp, and the page is made
    // last. A test that changes groups or cameras in state later has to call ClearTree and
    // Activate for the model to take the change in.
    void SetUp() override
    {
        state.groups[5] = {5, 0, "empty"};
        state.groups[6] = {6, 5, "hollow"};
        state.groups[7] = {7, 0, "busy"};
        state.groups[8] = {8, 7, "busy-inner"};
        state.AddSampleCameras(4);
        state.cameras[1003].group = 8;
        nvrsim::SimCamera& onvif = state.cameras[1004];
        onvif.group = 2;
        onvif.kind = 32;
        onvif.account = "viewer";
        onvif.accountPassword = Base64EncodeString("secret");
        onvif.url = "http://127.0.0.1/onvif";
        onvif.uuid = "urn:uuid:0004";
        onvif.rtmp = {"rtmp://127.0.0.1/a/", "s1", "s2", "rtmp://127.0.0.2/b/", "t1", "t2"};
        state.cameras[1005].kind = 2;
        state.cameras[1005].account = "dsuser";
        state.cameras[1006].kind = 8;
        // The device password is kept as the digest's 16 bytes, while the ONVIF account's password
        // above is kept in Base64. The tests compare each in its own form.
        const std::string digest = Md5Digest("device").value();
        std::copy(digest.begin(), digest.end(), state.cameras[1001].digest.begin());
        PageFixture::SetUp();
        page.Make(hub, 3);
    }
    void TearDown() override
    {
        page.Drop();
        PageFixture::TearDown();
    }
    // Group 0 stands for the root item, which is taken directly. Any other id is looked up in the
    // whole tree, and the result is null if the tree does not show it.
    HTREEITEM Item(uint32_t id, bool camera)
    {
        return id == 0 && !camera ? page->Tree().GetRootItem() : FindData(page->Tree(), id, camera);
    }
    // Selects these items alone, as clicks with Ctrl would.
    void SelectOnly(std::initializer_list<std::pair<uint32_t, bool>> items)
    {
        // The old selection goes first. Only the first item becomes the caret; the others just get
        // the selected state, so they do not push each other out. An empty list leaves nothing
        // selected.
        page->Tree().SelectAllVisible(FALSE);
        bool first = true;
        for (const auto& [id, camera] : items) {
            const HTREEITEM item = Item(id, camera);
            // An ASSERT leaves only this helper, not the test that called it, and the notification
            // below is then not sent.
            ASSERT_NE(item, nullptr) << id;
            if (first)
                page->Tree().SelectCaret(item);
            page->Tree().SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
            first = false;
        }
        // The states were set by code, so the page is told by hand, once, when the selection is
        // complete. SendMessage returns after the page has handled it, so a test can check the
        // page at once.
        NMHDR note{page->Tree().GetSafeHwnd(), 1253, TVN_SELCHANGEDW};
        page->SendMessage(WM_NOTIFY, 1253, reinterpret_cast<LPARAM>(&note));
    }
    void SelectCamera(uint32_t id) { SelectOnly({{id, true}}); }
    void SelectGroup(uint32_t id) { SelectOnly({{id, false}}); }

    CDlgNVRCameraModify& Camera() { return page->CameraChild(); }
    CDlgGrpMgrMdyGrp& Editor() { return page->GroupEditor(); }
    bool Visible(int id) { return Camera().GetDlgItem(id)->IsWindowVisible() != FALSE; }
    int Top(int id) { return Camera().GetChildRect(Camera().GetDlgItem(id)).top; }
    std::wstring Success() const { return GetLangText(IDS_APPLY_SUCCESS); }

    // The mask and second mask of the last ModifyCamera that reached nvrsim.
    std::pair<uint8_t, uint32_t> LastModifyMasks()
    {
        // Indexing leaves an empty entry behind if no ModifyCamera came, so a test that wants to
        // see count(23) at zero has to look before calling this. The walk relies on a complete
        // payload.
        const std::vector<uint8_t>& p = nvr.lastPayloads[23];
        // Without a mask byte the result is a pair that no test expects, so a missing request
        // fails the comparison and does not read past the end.
        if (p.size() < 5)
            return {0xFF, 0xFFFFFFFF};
        // The second mask follows the fixed fields, the five texts, the type byte and server 1.
        size_t at = 4 + 1;
        // A length byte stands before each of these texts. With the name "gate" the position goes
        // from 5 to 10, and the 26 fixed bytes that follow take it to 36.
        at += 1 + p[at];                   // name
        at += 16 + 4 + 2 + 4;              // digest, address, port, server address
        for (int i = 0; i < 4; ++i)        // account, password, UUID, URL
            at += 1 + p[at];
        at += 1;                           // ONVIF type
        const auto word = [&](size_t i) { return static_cast<uint32_t>(p[i] << 24 | p[i + 1] << 16 | p[i + 2] << 8 | p[i + 3]); };
        // Server 1's three texts have four-byte lengths, high byte first, unlike the texts above.
        // An empty one still takes four bytes. After the third, the position is at the second
        // mask.
        for (int i = 0; i < 3; ++i)
            at += 4 + word(at);
        return {p[4], word(at)};
    }

    // Drain lets the reply come in and be handled, so nvrsim, the model and the balloons can be
    // checked right after. Tests that need the moment before the reply, or two requests out
    // together, call OnModify themselves.
    void Modify()
    {
        Camera().OnModify();
        Drain();
    }

    pagetest::PageHolder<CDlgGrpMgrModify> page;
    // Answers the right-click menus: menus keeps those that opened, and choice is the command
    // picked from the next one.
    MenuAnswer menu;
};

TEST_F(TreePage, ASelectionShowsTheGroupEditorOrTheCameraChild)
{
    // Id 0 is the parent of the top groups and no group in nvrsim itself, so the editor shows but
    // leaves nothing to rename or move.
    SelectGroup(0);
    EXPECT_TRUE(Editor().IsWindowVisible());
    EXPECT_FALSE(Camera().IsWindowVisible());
    EXPECT_EQ(Editor().ParentButton().GetText(), GetLangText(IDS_NONE));
    EXPECT_FALSE(Editor().RenameButton().IsWindowEnabled());
    EXPECT_FALSE(Editor().NameEdit().IsWindowEnabled());
    EXPECT_FALSE(Editor().MoveButton().IsWindowEnabled());

    SelectGroup(2);
    EXPECT_EQ(Editor().NameEdit().GetWindowText(), L"lobby");
    EXPECT_EQ(Editor().ParentButton().GetText(), L"root");
    EXPECT_TRUE(Editor().RenameButton().IsWindowEnabled());

    // Camera 1001 lies in group 1, which stands above group 5, so the camera child wins although a
    // group is selected too.
    SelectOnly({{1001, true}, {5, false}});  // the first in tree order decides
    EXPECT_TRUE(Camera().IsWindowVisible());
    EXPECT_FALSE(Editor().IsWindowVisible());
    EXPECT_EQ(Camera().ShownCamera(), 1001u);
}

TEST_F(TreePage, RightClicksOfferTheMenuOfWhatIsSelected)
{
    // An empty offered list means that no menu may open at all. selectedAfter is in tree order, as
    // GetSelectedIds gives it.
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, bool>> selected;
        std::pair<uint32_t, bool> clicked;
        std::vector<UINT_PTR> offered;
        std::vector<uint32_t> selectedAfter;
    };
    // One group alone gets the group commands and cameras alone get the camera commands; the root,
    // two groups or a mixture get no menu. A click on an unselected item first replaces the
    // selection: with 1001 and 5 selected, a click on 1006 leaves 1006 alone and offers the camera
    // menu.
    const Case cases[] = {
        {"root", {{0, false}}, {0, false}, {}, {0}},
        {"a group", {{5, false}}, {5, false}, {106, 104, 103}, {5}},
        {"two groups", {{5, false}, {7, false}}, {5, false}, {}, {5, 7}},
        {"group and camera", {{1001, true}, {5, false}}, {1001, true}, {}, {1001, 5}},
        {"three cameras", {{1001, true}, {1002, true}, {1005, true}}, {1002, true}, {108, 109}, {1001, 1002, 1005}},
        {"an unselected camera", {{1001, true}, {5, false}}, {1006, true}, {108, 109}, {1006}},
    };
    for (const Case& c : cases) {
        // SelectOnly with an empty list tells the page that the last case's selection is gone. The
        // new states are then set without the notification that SelectOnly sends, so the menu has
        // to come from what the tree holds at the click.
        SelectOnly({});
        page->Tree().SelectAllVisible(FALSE);
        for (const auto& [id, camera] : c.selected)
            page->Tree().SetItemState(Item(id, camera), TVIS_SELECTED, TVIS_SELECTED);
        menu.menus.clear();
        grouptest::RightClick(page->Tree(), Item(c.clicked.first, c.clicked.second));
        Drain();
        if (c.offered.empty()) {
            EXPECT_TRUE(menu.menus.empty()) << c.what;
        } else {
            // Has to be an ASSERT, since the next line reads the first menu.
            ASSERT_EQ(menu.menus.size(), 1u) << c.what;
            EXPECT_EQ(grouptest::Commands(menu.menus[0]), c.offered) << c.what;
        }
        EXPECT_EQ(page->GetSelectedIds(), c.selectedAfter) << c.what;
    }
}

// After a capital typed in the camera's name, Shift let go, presses in the tree choose as the
// keys held with each say: a press alone one camera, Shift the range from the camera last
// pressed, Ctrl one camera more.
TEST_F(TreePage, PressesAfterACapitalInTheNameChooseAsTheKeysHeldWithThem)
{
    struct Step {
        uint32_t camera;
        uidrive::Modifiers modifiers;
        std::vector<uint32_t> selected;
    };
    // Each step starts from what the last one left. From 1001, Shift on 1005 takes 1001, 1002 and
    // 1005, because 1003 and 1004 are in other groups. Ctrl then adds 1000, which is listed first
    // because the ids come in tree order. A plain press on 1002 drops all the rest.
    const Step steps[] = {
        {1001, uidrive::kNoModifier, {1001}},
        {1005, uidrive::kShift, {1001, 1002, 1005}},
        {1000, uidrive::kControl, {1000, 1001, 1002, 1005}},
        {1002, uidrive::kNoModifier, {1002}},
    };
    CTreeCtrl& tree = page->Tree();
    // The loop clicks into the name edit, so a camera has to be shown before it starts. 1006 is in
    // none of the expected selections, so anything left over from this click would be noticed.
    ASSERT_EQ(uidrive::Click(tree.GetSafeHwnd(), pagetest::TreeItemPoint(tree, Item(1006, true))), tree.GetSafeHwnd());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.camera);
        const HWND name = Camera().GetDlgItem(1162)->GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(name), name);
        // The capital presses and releases Shift while the focus is outside the tree. If the tree
        // still took Shift as held, the first step would select a range from 1006 to 1001 and not
        // 1001 alone.
        uidrive::TypeKeys(L"A");
        ASSERT_EQ(uidrive::Click(tree.GetSafeHwnd(), pagetest::TreeItemPoint(tree, Item(step.camera, true)), step.modifiers),
                  tree.GetSafeHwnd());
        Drain();
        EXPECT_EQ(page->GetSelectedIds(), step.selected);
    }
}

TEST_F(TreePage, TheGroupEditorRenamesMovesAndDeletesOnTheNvr)
{
    SelectGroup(6);
    // 21 characters are one more than a group name may have. The refusal comes before anything is
    // sent, so no Drain is needed before the balloon is checked.
    Editor().NameEdit().SetWindowText(std::wstring(21, L'g').c_str());
    Editor().OnRename();
    EXPECT_EQ(balloons.Last(), FormatLangNum(IDS_GROUPLEN_INVALID, 20));
    Editor().NameEdit().SetWindowText(L"hollow");
    Editor().OnRename();
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_NAME_EXIST));  // its own name counts too
    // The limit counts characters, not bytes: this character takes three bytes in UTF-8, so 20 of
    // them pass and arrive in nvrsim as 60 bytes.
    std::wstring cjk20;
    for (int i = 0; i < 20; ++i)
        cjk20 += L'\x76D1';
    Editor().NameEdit().SetWindowText(cjk20.c_str());
    Editor().OnRename();
    EXPECT_FALSE(Editor().IsWindowEnabled());  // waiting
    Drain();
    EXPECT_EQ(balloons.Last(), Success());
    EXPECT_EQ(state.groups[6].name.size(), 60u);
    EXPECT_EQ(model.GetGroupById(6).Name, WideToUtf8(cjk20));
    EXPECT_EQ(page->GetSelectedIds(), std::vector<uint32_t>{6});  // selected again after the rebuild
    EXPECT_EQ(Editor().NameEdit().GetWindowText(), cjk20);

    // The picker leaves the group's sub-tree out; its present parent changes nothing.
    std::vector<uint32_t> offered;
    // The answer has to be set up before OnPickParent, which opens the picker and returns once it
    // is closed. That is why offered, captured by reference, is filled when it is compared below.
    WhenPopupOpens<CDlgNVRMoveToGroup>([&](CDlgNVRMoveToGroup& picker) {
        offered = grouptest::TreeData(picker.Tree());
        picker.Tree().SelectItem(picker.Tree().GetRootItem());  // its present parent
        picker.OnOK();
    });
    SelectGroup(5);
    Editor().OnPickParent();
    // These are the root and the other two top groups. Group 5 and its child 6 are missing, and
    // the second-level groups 2 and 8 are not offered either.
    EXPECT_EQ(offered, (std::vector<uint32_t>{0, 1, 7}));
    EXPECT_FALSE(Editor().MoveButton().IsWindowEnabled());

    SelectGroup(6);
    // Taken before the pick, to show that choosing the present parent sends nothing to the NVR.
    const size_t sent = server->PacketsReceived();
    WhenPopupOpens<CDlgNVRMoveToGroup>([](CDlgNVRMoveToGroup& picker) {
        picker.Tree().SelectItem(FindData(picker.Tree(), 5, false));  // its present parent
        picker.OnOK();
    });
    Editor().OnPickParent();
    EXPECT_FALSE(Editor().MoveButton().IsWindowEnabled());
    EXPECT_EQ(server->PacketsReceived(), sent);
    WhenPopupOpens<CDlgNVRMoveToGroup>([](CDlgNVRMoveToGroup& picker) {
        picker.Tree().SelectItem(FindData(picker.Tree(), 1, false));
        picker.OnOK();
    });
    Editor().OnPickParent();
    // Picking another parent changes only the editor: the button shows the new name and Move
    // becomes available. The group itself moves with OnMove, after which the picked parent is the
    // present one and Move is disabled again.
    EXPECT_TRUE(Editor().MoveButton().IsWindowEnabled());
    EXPECT_EQ(Editor().ParentButton().GetText(), L"root");
    Editor().OnMove();
    Drain();
    EXPECT_EQ(state.groups[6].parent, 1u);
    EXPECT_EQ(model.GetParentGroup(6).ID, 1u);
    EXPECT_EQ(page->GetSelectedIds(), std::vector<uint32_t>{6});
    EXPECT_FALSE(Editor().MoveButton().IsWindowEnabled());

    // A camera in a sub-group keeps the group; empty sub-groups go with it.
    SelectGroup(7);
    // Group 7 holds no camera itself, but 1003 is in its sub-group 8. The refusal comes at once,
    // without the question that a permitted deletion asks.
    Editor().OnDelete();
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_DEL_NOEMPTYGRP_DENY));
    EXPECT_TRUE(messages.shown.empty());
    // Group 6 has moved to group 1 by now, so group 5 needs a new empty sub-group to show that the
    // deletion takes the sub-tree along. It reaches the page by way of the model, which is
    // emptied, loaded again and announced.
    state.groups[9] = {9, 5, "inner"};
    model.ClearTree();
    ASSERT_TRUE(Activate(active));
    model.NotifyCameraList(0);
    messages.answers = {IDOK};
    SelectGroup(5);
    Editor().OnDelete();
    Drain();
    EXPECT_EQ(state.groups.count(5) + state.groups.count(9), 0u);
    // The model answers for an unknown id with a record whose ID is 0, so this shows that group 9
    // is gone there too.
    EXPECT_EQ(model.GetGroupById(9).ID, 0u);
    EXPECT_EQ(balloons.Last(), Success());
    EXPECT_EQ(page->GetSelectedIds(), std::vector<uint32_t>{7});  // the neighbour
}

TEST_F(TreePage, TheGroupMenuMovesAndDeletesThroughTheEditor)
{
    SelectGroup(6);
    // The menu's choice and the picker's answer both have to be ready before the right-click,
    // which leads from one to the other. Moving to id 0 makes group 6 a top group.
    menu.choice = CDlgGrpMgrModify::kGroupMove;
    WhenPopupOpens<CDlgNVRMoveToGroup>([](CDlgNVRMoveToGroup& picker) {
        picker.Tree().SelectItem(FindData(picker.Tree(), 0, false));
        picker.OnOK();
    });
    grouptest::RightClick(page->Tree(), Item(6, false));
    Drain();
    EXPECT_EQ(state.groups[6].parent, 0u);
    EXPECT_EQ(model.GetParentGroup(6).ID, 0u);

    // Group 6 has neither cameras nor sub-groups, so the deletion gets as far as the confirmation,
    // which this answers.
    messages.answers = {IDOK};
    menu.choice = CDlgGrpMgrModify::kGroupDelete;
    grouptest::RightClick(page->Tree(), Item(6, false));
    Drain();
    EXPECT_EQ(state.groups.count(6), 0u);
    EXPECT_EQ(model.GetGroupById(6).ID, 0u);
}

TEST_F(TreePage, TheCameraChildShowsRowsByKindAndLevel)
{
    // Shown rows by kind: address (and device passwords), account (with directory server),
    // ONVIF (account, passwords, UUID, URL).
    struct Kind {
        uint32_t camera;
        const char* name;
        bool address, account, onvif;
        std::array<uint8_t, 4> modes;  // by level 0 to 3
    };
    // Without ONVIF rows the mode equals the level, except that level 1 shares mode 0 with level
    // 0. ONVIF kinds use 10 plus the level, so level 3 gives 13. The unknown kind is laid out like
    // an address camera. Its row has to stay last, because the combo check after the loops looks
    // at the camera shown last.
    const Kind kinds[] = {
        {1001, "1", true, false, false, {0, 0, 2, 3}},
        {1005, "2", false, true, false, {0, 0, 2, 3}},
        {1006, "8", true, false, false, {0, 0, 2, 3}},
        {1000, "16", false, false, true, {10, 11, 12, 13}},
        {1004, "32", false, false, true, {10, 11, 12, 13}},
        {1003, "unknown", true, false, false, {0, 0, 2, 3}},
    };
    state.cameras[1003].kind = 64;  // shown as found by the NVR's search
    model.ClearTree();
    ASSERT_TRUE(Activate(active));
    for (const Kind& k : kinds) {
        for (uint8_t level = 0; level <= 3; ++level) {
            // The level has to be set before the selection, which lays the rows out by it.
            // Selecting the same camera again at another level changes its layout: 1001 goes
            // through modes 0, 0, 2 and 3.
            model.CameraListLayout = level;
            SelectCamera(k.camera);
            const std::string what = std::string("kind ") + k.name + " level " + std::to_string(level);
            EXPECT_EQ(Camera().LayoutMode(), k.modes[level]) << what;
            EXPECT_EQ(Visible(kAddress), k.address) << what;
            EXPECT_EQ(Visible(kDevicePassword), k.address) << what;
            EXPECT_EQ(Visible(kServer), k.account) << what;
            EXPECT_EQ(Visible(kAccountPassword), k.account) << what;
            EXPECT_EQ(Visible(kUuid), k.onvif) << what;
            EXPECT_EQ(Visible(kOnvifPassword), k.onvif) << what;
            EXPECT_EQ(Visible(kAccount), k.account || k.onvif) << what;
            EXPECT_EQ(Visible(kOnvifType), k.onvif && level >= 1) << what;
            EXPECT_EQ(Visible(kRtmp11), level >= 2) << what;
            EXPECT_EQ(Visible(kRtmp21), level == 3) << what;
            // Mode 13, ONVIF at level 3, is the only layout that leaves the capacity line out.
            EXPECT_EQ(Visible(kCapacity), k.modes[level] != 13) << what;
            EXPECT_FALSE(Camera().Button(kMove).IsWindowEnabled()) << what;
        }
    }
    EXPECT_EQ(Camera().KindCombo().GetCurSel(), CB_ERR);  // the unknown kind selects nothing
    // An ONVIF camera without an account shows no stored password.
    state.cameras[1000].account.clear();
    model.ClearTree();
    ASSERT_TRUE(Activate(active));
    SelectCamera(1000);
    EXPECT_EQ(Camera().Edit(kOnvifPassword).GetWindowText(), L"");
    SelectCamera(1004);
    EXPECT_EQ(Camera().Edit(kOnvifPassword).GetWindowText(), L"********");
}

TEST_F(TreePage, AnAddressCameraAfterAStaticOnvifCameraMovesBackExactlyOnce)
{
    model.CameraListLayout = 3;
    SelectCamera(1001);
    // The positions are measured with 1001 shown, so the checks compare movements and do not
    // depend on where the dialog first places its controls.
    const int modifyTop = Top(kModify);
    const int nameTop = Top(kName);
    const int groupTop = Top(kGroup);
    SelectCamera(1004);
    // Modify ends up 56 lower, as far as the group row, and the name 28 lower. If the shift were
    // added at every selection, the second one below would put Modify 112 lower, and the way back
    // to 1001 would not restore the old positions.
    EXPECT_EQ(Top(kModify), modifyTop - 112 + 168);
    EXPECT_EQ(Top(kName), nameTop + 28);
    EXPECT_EQ(Top(kGroup), groupTop + 56);
    SelectCamera(1004);  // the same camera again moves nothing
    EXPECT_EQ(Top(kModify), modifyTop - 112 + 168);
    SelectCamera(1001);
    EXPECT_EQ(Top(kModify), modifyTop);
    EXPECT_EQ(Top(kName), nameTop);
    EXPECT_EQ(Top(kGroup), groupTop);
}

TEST_F(TreePage, ModifySendsOnlyWhatChanged)
{
    model.CameraListLayout = 3;
    SelectCamera(1001);
    // Nothing was edited, so the child compares its edits with the model, finds no difference and
    // says so without sending a request.
    Modify();
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_NO_MODIFY));
    EXPECT_EQ(nvr.lastPayloads.count(23), 0u);  // "********" sends no password

    Camera().Edit(kName).SetWindowText(L"gate");
    Modify();
    EXPECT_EQ(LastModifyMasks(), std::make_pair(uint8_t{0x01}, 0u));
    EXPECT_EQ(state.cameras[1001].name, "gate");
    EXPECT_EQ(model.GetCameraById(1001).Name, "gate");
    EXPECT_EQ(balloons.Last(), Success());

    Camera().Edit(kAddress).SetWindowText(L"127.0.9.9");
    Camera().Edit(kPort).SetWindowText(L"8080");
    Camera().Edit(kDevicePassword).SetWindowText(L"newpass");
    Camera().Edit(kDeviceConfirm).SetWindowText(L"newpass");
    Modify();
    EXPECT_EQ(LastModifyMasks(), std::make_pair(uint8_t{0x06}, 0u));
    EXPECT_EQ(state.cameras[1001].ip, 0x7F000909u);
    EXPECT_EQ(state.cameras[1001].port, 8080);
    // The device password goes out as its digest and not as text, and the model keeps the same
    // bytes. The value is used again at the end to show that a failed change left it alone.
    const std::string digest = Md5Digest("newpass").value();
    EXPECT_EQ(std::string(state.cameras[1001].digest.begin(), state.cameras[1001].digest.end()), digest);
    EXPECT_EQ(model.GetCameraById(1001).Password, digest);
    EXPECT_EQ(Camera().Edit(kDevicePassword).GetWindowText(), L"********");  // shown again from the model

    struct Refusal {
        int edit;
        std::wstring text;
        std::wstring balloon;
    };
    // The values lie outside what is accepted: 21 characters against 20, 300 in an address byte,
    // ports 0 and 65536 around the range 1 to 65535. "other" in the confirmation differs from the
    // "********" still in the password edit.
    const Refusal refusals[] = {
        {kName, L"", GetLangText(IDS_NAME_EMPTY)},
        {kName, std::wstring(21, L'n'), FormatLangNum(IDS_NAMELEN_INVALID, 20)},
        {kAddress, L"300.1.1.1", GetLangText(IDS_IP_INVALID)},
        {kPort, L"0", GetLangText(IDS_PORT_INVALID)},
        {kPort, L"65536", GetLangText(IDS_PORT_INVALID)},
        {kDeviceConfirm, L"other", GetLangText(IDS_PASSWORD_UNEQUAL)},
    };
    for (const Refusal& r : refusals) {
        // Going by way of 1002 fills the edits from the model again, so the wrong value of the
        // last case is gone and each case has just one.
        SelectCamera(1002);
        SelectCamera(1001);
        Camera().Edit(r.edit).SetWindowText(r.text.c_str());
        nvr.lastPayloads.clear();
        Modify();
        EXPECT_EQ(balloons.Last(), r.balloon) << r.edit;
        EXPECT_TRUE(nvr.lastPayloads.empty()) << r.edit;
    }

    // A password whose digest the crypto library cannot make: nothing is sent, and the user is told.
    SelectCamera(1002);
    SelectCamera(1001);
    Camera().Edit(kDevicePassword).SetWindowText(L"other");
    Camera().Edit(kDeviceConfirm).SetWindowText(L"other");
    nvr.lastPayloads.clear();
    {
        // The scope ends right after Modify, so digests fail only while the request is being
        // built.
        const testharness::FailingDigests failing;
        Modify();
    }
    EXPECT_EQ(balloons.Last(), FormatLangText(IDS_APPLY_FAILED, GetLangText(IDS_CFGERR_OPERATEFAILED)));
    EXPECT_TRUE(nvr.lastPayloads.empty());
    EXPECT_EQ(std::string(state.cameras[1001].digest.begin(), state.cameras[1001].digest.end()), digest);
}

TEST_F(TreePage, OnvifCamerasSendAccountsAndUrlsInTheirStoredForm)
{
    model.CameraListLayout = 3;
    SelectCamera(1004);
    // An ONVIF password goes out in Base64, not as a digest, under 0x08, the same bit that the
    // account uses below. The account text itself is unchanged here.
    Camera().Edit(kOnvifPassword).SetWindowText(L"changed");
    Camera().Edit(kOnvifConfirm).SetWindowText(L"changed");
    Modify();
    EXPECT_EQ(LastModifyMasks(), std::make_pair(uint8_t{0x08}, 0u));
    EXPECT_EQ(state.cameras[1004].accountPassword, Base64EncodeString("changed"));
    EXPECT_EQ(model.GetCameraById(1004).AccountPassword, Base64EncodeString("changed"));

    Camera().Edit(kUrl).SetWindowText(L"http://127.0.0.1/other");
    Modify();
    EXPECT_EQ(LastModifyMasks().first, 0x40);
    EXPECT_EQ(state.cameras[1004].url, "http://127.0.0.1/other");

    // 17 characters of address and 90 more make 107, which is refused before anything is sent.
    Camera().Edit(kUrl).SetWindowText((L"http://127.0.0.1/" + std::wstring(90, L'u')).c_str());
    nvr.lastPayloads.clear();
    Modify();
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_URL_TOO_LONG));
    EXPECT_TRUE(nvr.lastPayloads.empty());

    Camera().Edit(kUrl).SetWindowText(L"");
    // With the name changed as well there would be something to send, so the empty payload list
    // shows that the empty address stops the whole request. The balloons are counted because the
    // last one is still the refusal from before.
    Camera().Edit(kName).SetWindowText(L"renamed");
    const size_t shown = balloons.shown.size();
    Modify();
    EXPECT_EQ(balloons.shown.size(), shown);  // an empty address ends the action silently
    EXPECT_TRUE(nvr.lastPayloads.empty());

    // A cleared account sends an empty account and password without looking at the passwords.
    SelectCamera(1001);
    SelectCamera(1004);
    // The password "x" does not match its confirmation, which would be refused if the account were
    // filled. With the account empty the two are not compared.
    Camera().Edit(kAccount).SetWindowText(L"");
    Camera().Edit(kOnvifPassword).SetWindowText(L"x");
    Modify();
    EXPECT_EQ(LastModifyMasks().first, 0x08);
    EXPECT_EQ(state.cameras[1004].account, "");
    EXPECT_EQ(state.cameras[1004].accountPassword, "");
}

// Answers the next two-field popup with these values (OK), or the one-field popup with a name.
void AnswerServerPopup(const std::wstring& server, const std::wstring& name)
{
    // Only registers the answer; the popup opens later, when the test presses the button. The
    // texts are captured by value because the references may no longer be valid by then.
    WhenPopupOpens<CDlgModifyTextEx>([server, name](CDlgModifyTextEx& popup) {
        popup.GetDlgItem(CDlgModifyTextEx::kEdit1)->SetWindowText(server.c_str());
        popup.GetDlgItem(CDlgModifyTextEx::kEdit2)->SetWindowText(name.c_str());
        popup.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
}

void AnswerNamePopup(const std::wstring& name)
{
    WhenPopupOpens<CDlgModifyText>([name](CDlgModifyText& popup) {
        popup.GetDlgItem(CDlgModifyText::kNewEdit)->SetWindowText(name.c_str());
        popup.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
}

TEST_F(TreePage, ForwardingAddressesChangeLocallyAndGoWithTheNextModify)
{
    model.CameraListLayout = 3;
    SelectCamera(1004);
    // At level 3 the popup takes the server address and the stream name. The address holds for
    // both streams of the server, so the second one changes from "/b/t2" to "/c/t2" and keeps its
    // own name.
    AnswerServerPopup(L"rtmp://127.0.0.3/c/", L"u1");
    Camera().SendMessage(WM_COMMAND, MAKEWPARAM(kEdit21, BN_CLICKED), 0);
    EXPECT_EQ(Camera().Edit(kRtmp21).GetWindowText(), L"rtmp://127.0.0.3/c/u1");
    EXPECT_EQ(Camera().Edit(kRtmp22).GetWindowText(), L"rtmp://127.0.0.3/c/t2");
    EXPECT_EQ(nvr.lastPayloads.count(23), 0u);  // nothing is sent yet
    Modify();
    // Bit 0x20 of the first mask goes with a second mask that has bits set, here 0x10 for the
    // second server. The refresh buttons use the same first bit with other second bits.
    EXPECT_EQ(LastModifyMasks(), std::make_pair(uint8_t{0x20}, 0x10u));
    EXPECT_EQ(state.cameras[1004].rtmp[3], "rtmp://127.0.0.3/c/");
    EXPECT_EQ(state.cameras[1004].rtmp[4], "u1");
    EXPECT_EQ(model.GetCameraById(1004).Rtmp2Stream1, "u1");

    // Longer than the request's fields: refused at the button, nothing changes.
    AnswerServerPopup(L"rtmp://127.0.0.3/" + std::wstring(250, L's'), L"u1");
    Camera().SendMessage(WM_COMMAND, MAKEWPARAM(kEdit21, BN_CLICKED), 0);
    EXPECT_EQ(balloons.Last(), FormatLangNum(IDS_NAMELEN_INVALID, 256));
    EXPECT_EQ(Camera().Edit(kRtmp21).GetWindowText(), L"rtmp://127.0.0.3/c/u1");

    // Below level 3 the first server's streams are renamed alone.
    model.CameraListLayout = 2;
    SelectCamera(1001);
    SelectCamera(1004);
    AnswerNamePopup(std::wstring(129, L'n'));
    Camera().SendMessage(WM_COMMAND, MAKEWPARAM(kEdit12, BN_CLICKED), 0);
    EXPECT_EQ(balloons.Last(), FormatLangNum(IDS_NAMELEN_INVALID, 128));
    AnswerNamePopup(L"s2b");
    Camera().SendMessage(WM_COMMAND, MAKEWPARAM(kEdit12, BN_CLICKED), 0);
    EXPECT_EQ(Camera().Edit(kRtmp12).GetWindowText(), L"rtmp://127.0.0.1/a/s2b");
    EXPECT_EQ(Camera().Edit(kRtmp11).GetWindowText(), L"rtmp://127.0.0.1/a/s1");
    Modify();
    // A renamed stream of the first server has its own bit, 0x80, in the first mask and does not
    // go by way of 0x20.
    EXPECT_EQ(LastModifyMasks().first, 0x80);
    EXPECT_EQ(state.cameras[1004].rtmp[2], "s2b");
}

TEST_F(TreePage, RefreshSendsOnlyItsStreamBit)
{
    model.CameraListLayout = 3;
    SelectCamera(1004);
    // An unsent edit must not go along with a refresh. Each button sends first mask 0x20 and its
    // own bit, 0x01 or 0x08, in the second mask, so the name bit of the first mask stays clear.
    Camera().Edit(kName).SetWindowText(L"ignored");
    for (const auto& [button, bit] : {std::pair{kRefresh11, 0x01u}, {kRefresh22, 0x08u}}) {
        Camera().SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        Drain();
        EXPECT_EQ(LastModifyMasks(), std::make_pair(uint8_t{0x20}, bit));
        EXPECT_EQ(balloons.Last(), Success());
    }
    EXPECT_NE(state.cameras[1004].name, "ignored");
}

TEST_F(TreePage, CamerasMoveDeleteAndClearOnTheNvrAndTheCapacityFollows)
{
    menu.choice = CDlgGrpMgrModify::kCameraMove;
    // Both cameras are selected and the click falls on one of them, so the selection stays and the
    // command applies to both.
    SelectOnly({{1001, true}, {1002, true}});
    WhenPopupOpens<CDlgNVRMoveToGroup>([](CDlgNVRMoveToGroup& picker) {
        picker.Tree().SelectItem(FindData(picker.Tree(), 0, false));
        picker.OnOK();
    });
    grouptest::RightClick(page->Tree(), Item(1001, true));
    Drain();
    EXPECT_EQ(state.cameras[1001].group, 0u);
    EXPECT_EQ(state.cameras[1002].group, 0u);
    EXPECT_EQ(model.GetCameraById(1002).GroupID, 0u);

    // Set before the deletion, so that the label written afterwards uses it. Of the seven cameras
    // five remain, and the label gives 32 in all and 27 free.
    hub.NVRAbility.CameraCapacity = 32;
    messages.answers = {IDOK};
    menu.choice = CDlgGrpMgrModify::kCameraDelete;
    SelectOnly({{1001, true}, {1002, true}});
    grouptest::RightClick(page->Tree(), Item(1002, true));
    Drain();
    EXPECT_EQ(state.cameras.count(1001) + state.cameras.count(1002), 0u);
    EXPECT_EQ(model.GetCameraById(1001).ulCameraIDFromNVR, 0u);
    EXPECT_EQ(hub.NVRAbility.CamerasInUse, state.cameras.size());
    EXPECT_EQ(Camera().Label(kCapacity).GetText(),
              FormatLangNum2(IDS_SYS_CAMABILITY, 32, 32 - static_cast<uint32_t>(state.cameras.size())));

    // Clearing a group takes its own cameras only.
    messages.answers = {IDOK};
    menu.choice = CDlgGrpMgrModify::kClear;
    // Group 1 still has 1000, 1005 and 1006 of its own, and 1004 one level below in group 2.
    SelectGroup(1);
    grouptest::RightClick(page->Tree(), Item(1, false));
    Drain();
    EXPECT_EQ(messages.shown.back().text, GetLangText(IDS_CONFIRM_CLR));
    EXPECT_EQ(state.cameras.count(1000) + state.cameras.count(1005) + state.cameras.count(1006), 0u);
    EXPECT_EQ(state.cameras.count(1004), 1u);  // in the sub-group
}

TEST_F(TreePage, ADeletionAndAModifyOutTogetherAreBothApplied)
{
    SelectOnly({{1001, true}, {1002, true}});
    messages.answers = {IDOK};
    // No Drain follows, so the deletion is still waiting for its reply when the change to 1005 is
    // sent. Two balloons are expected: one for the deletion of both cameras, one for the change.
    Camera().DeleteSelected(false);
    SelectCamera(1005);
    Camera().Edit(kName).SetWindowText(L"account-cam");
    Camera().OnModify();
    Drain();
    EXPECT_EQ(model.GetCameraById(1001).ulCameraIDFromNVR, 0u);
    EXPECT_EQ(model.GetCameraById(1002).ulCameraIDFromNVR, 0u);
    EXPECT_EQ(model.GetCameraById(1005).Name, "account-cam");
    EXPECT_EQ(balloons.Texts(), (std::vector<std::wstring>{Success(), Success()}));
    EXPECT_TRUE(Camera().Button(kDelete).IsWindowEnabled());
}

TEST_F(TreePage, FailedRepliesLeaveTheModelAlone)
{
    struct Case {
        uint16_t code;
        std::function<void(nvrsim::SimCommandKnob&)> arm;
        std::optional<std::wstring> balloon;  // none: the wait ends silently
    };
    // Code 23 changes a camera, 25 deletes and 15 renames a group. A refusal with an error number
    // is shown to the user; a reply with another code or an altered payload size ends the wait
    // without a balloon.
    const Case cases[] = {
        {23, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, ApplyFailedText(20)},
        {23, [](nvrsim::SimCommandKnob& k) { k.replyCode = 26; }, std::nullopt},
        {23, [](nvrsim::SimCommandKnob& k) { k.payloadBytes = 2; }, std::nullopt},
        {25, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, ApplyFailedText(20)},
        {25, [](nvrsim::SimCommandKnob& k) { k.payloadBytes = 6; }, std::nullopt},
        {15, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, ApplyFailedText(20)},
        {15, [](nvrsim::SimCommandKnob& k) { k.replyCode = 18; }, std::nullopt},
    };
    for (const Case& c : cases) {
        nvr.knobs.clear();
        c.arm(nvr.knobs[c.code]);
        // A copy of the whole tree, so that a change anywhere in it shows up after the failed
        // reply. Knobs are cleared for each case, so only one command is disturbed at a time.
        const NVRGroupRecord before = model.Root();
        const size_t shown = balloons.shown.size();
        if (c.code == 15) {
            SelectGroup(5);
            Editor().NameEdit().SetWindowText(L"renamed");
            Editor().OnRename();
        } else if (c.code == 25) {
            SelectCamera(1002);
            messages.answers = {IDOK};
            Camera().DeleteSelected(false);
        } else {
            SelectCamera(1002);
            Camera().Edit(kName).SetWindowText(L"renamed");
            Camera().OnModify();
        }
        Drain();
        EXPECT_EQ(model.Root(), before) << c.code;
        if (c.balloon)
            EXPECT_EQ(balloons.Last(), *c.balloon) << c.code;
        else
            EXPECT_EQ(balloons.shown.size(), shown) << c.code;
        // The waiting state has to end after a silent failure too, or the page would stay locked
        // for the next case.
        EXPECT_TRUE(Editor().IsWindowEnabled());
        EXPECT_TRUE(Camera().Button(kDelete).IsWindowEnabled()) << c.code;  // any reply enables it again
    }
}

TEST_F(TreePage, AnUnansweredRenameEndsWithTheTransportsReport)
{
    nvr.knobs[15].unanswered = true;
    SelectGroup(5);
    Editor().NameEdit().SetWindowText(L"lost");
    Editor().OnRename();
    Drain();
    // Drain finds no reply to handle, so the editor is still waiting and stays disabled.
    EXPECT_FALSE(Editor().IsWindowEnabled());
    nvr.knobs.clear();
    // Moves the time on far enough for the rename to count as overdue. The knobs are cleared
    // before this, so the request that follows gets a normal answer. Its success must not bring
    // the lost name into the model.
    Advance(181'000);
    SelectCamera(1002);
    Camera().Edit(kName).SetWindowText(L"later");
    Camera().OnModify();  // this request finds the rename overdue
    Drain();
    EXPECT_TRUE(Editor().IsWindowEnabled());
    EXPECT_FALSE(model.GroupNameExists("lost"));
    EXPECT_EQ(model.GetCameraById(1002).Name, "later");
}

TEST_F(TreePage, HostileNamesAreShownWholeAndLongNamesCannotComeBack)
{
    const auto [wide, longName, odd] = state.AddHostileData();
    model.ClearTree();
    ASSERT_TRUE(Activate(active));
    model.NotifyCameraList(0);
    std::wstring cjk;
    for (int i = 0; i < 20; ++i)
        cjk += L'\x76D1';
    ASSERT_NE(Item(wide, false), nullptr);
    EXPECT_EQ(page->Tree().GetItemText(Item(wide, false)), cjk);
    // This name has 26 letters, over the 20 that may be typed, and is still shown in full. Sending
    // it back unchanged gives the length balloon and not the one for a name already in use, so the
    // length is checked first.
    SelectGroup(longName);
    EXPECT_EQ(Editor().NameEdit().GetWindowText(), L"a-group-name-of-26-letters");
    Editor().OnRename();  // its own name is longer than a name may be typed
    EXPECT_EQ(balloons.Last(), FormatLangNum(IDS_GROUPLEN_INVALID, 20));
    SelectCamera(odd);
    EXPECT_EQ(Camera().ShownCamera(), odd);
    EXPECT_TRUE(Visible(kAddress));
}

TEST_F(TreePage, PhotographsInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        // The page is dropped before the language changes and made again after it, so that its
        // windows are built with the new texts.
        page.Drop();
        UseLanguage(language);
        page.Make(hub, 3);
        // Level 3 shows both servers' rows. 1001 and 1004 stand for the address and the ONVIF
        // layouts. The checks ask only that a picture came out, not what is on it.
        model.CameraListLayout = 3;
        SelectGroup(2);
        EXPECT_FALSE(Shoot(*page, CDlgGrpMgrModify::IDD, "group").empty());
        SelectCamera(1001);
        EXPECT_FALSE(Shoot(*page, CDlgGrpMgrModify::IDD, "camera-kind1-level3").empty());
        SelectCamera(1004);
        EXPECT_FALSE(Shoot(*page, CDlgGrpMgrModify::IDD, "camera-kind32-level3").empty());
    }
}

}  // namespace
