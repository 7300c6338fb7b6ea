// The group and camera tree page worked by pointer presses at each control's place: its tree and
// right-click menus, the group editor and the camera child, each press's request bytes, balloon,
// popup or state.
#include "CDlgGrpMgrModify.h"
#include "CDlgModifyTextEx.h"
#include "CNVRCameraList.h"
#include "GroupsClickTable.h"
#include "LangText.h"
#include "PageHolder.h"
#include "textkeys/LangKeys.h"

#include <array>
#include <string>

namespace {

using grouptest::ItemAt;
using grouptest::PickGroup;
using pagetest::Bytes;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

// One page serves the whole walk, held as a member so that TearDown can drop it even when an
// assertion has ended the test early.
class TreeClickTable : public grouptest::GroupsClickTable {
protected:
    // The page was made on the fixture's hub, so it is dropped before the base class takes its own
    // set-up down.
    void TearDown() override
    {
        page.Drop();
        GroupsClickTable::TearDown();
    }

    pagetest::PageHolder<CDlgGrpMgrModify> page;
};

// What a camera change carries; every other field of the request goes out empty or zero.
struct CameraChange {
    uint32_t camera = 0;
    // Tells which parts of the change count. The rows below send 0x01 with a name, 0x40 with the
    // ONVIF URL and type, 0xA0 with the six stream texts, and 0x20 with a refresh, which carries
    // no text.
    uint8_t mask = 0;
    std::string name{};
    std::string url{};
    uint8_t onvifType = 0;
    std::array<std::string, 6> rtmp{};  // server 1 with its two streams, server 2 with its two
    // A refresh names its stream here by one bit: 0x01 and 0x02 for server 1, 0x04 and 0x08 for
    // server 2. Changing the addresses sends 0x10.
    uint32_t second = 0;
};

// A camera change as the NVR reads it: every field present, the texts at their own lengths.
Bytes ChangePayload(const CameraChange& c)
{
    // The order of these calls is the layout of the request, so a field moved or left out shifts
    // all that follow. With no texts the payload is 65 bytes; the name "door" makes it 69.
    Wire wire;
    wire.U32(c.camera).U8(c.mask).U8(static_cast<uint32_t>(c.name.size())).Text(c.name);
    wire.Zeros(16).U32(0).U16(0).U32(0);                   // digest, address, port, server address
    wire.U8(0).U8(0).U8(0);                                // account, password, UUID
    wire.U8(static_cast<uint32_t>(c.url.size())).Text(c.url).U8(c.onvifType);
    // The word `second` stands between the two servers: it goes out after server 1's three texts
    // (0 to 2) and before server 2's (3 to 5).
    for (size_t i = 0; i < 6; ++i) {
        if (i == 3)
            wire.U32(c.second);
        // These lengths take four bytes, while those of the name and the URL take one. An empty
        // text still sends its length of 0.
        wire.U32(static_cast<uint32_t>(c.rtmp[i].size())).Text(c.rtmp[i]);
    }
    return wire.Get();
}

std::function<Bytes()> Change(CameraChange change)
{
    // The change is captured by value, as the row asks for its bytes long after the temporary
    // passed in is gone.
    return [change] { return ChangePayload(change); };
}

// In the two-field address popup: what `look` does with it, the server text and the stream's
// name typed into their fields (a field left alone for an empty text), then OK.
std::function<void()> EditAddress(const std::wstring& server, const std::wstring& name,
                                  std::function<void(CDialogPopup&)> look = {})
{
    return [server, name, look] {
        pagetest::InsidePopup([server, name, look](CDialogPopup& popup) {
            // Runs before any typing, so a picture shows the popup as it opened.
            if (look)
                look(popup);
            // An empty text skips its field, which keeps what the popup put there. The rows for a
            // second stream rely on this: they type the stream's name alone and expect server 1's
            // or server 2's address still in front of it.
            for (const auto& [field, text] : {std::pair{CDlgModifyTextEx::kEdit1, server}, {CDlgModifyTextEx::kEdit2, name}})
                if (!text.empty()) {
                    uidrive::Click(pagetest::Item(popup, field));
                    uidrive::Type(pagetest::Item(popup, field), text);
                }
            pagetest::PressInPopup(popup, IDOK);
        });
    };
}

// The three tables run on one page and one model, so a row starts from what the earlier rows left:
// a group renamed, moved or deleted stays so. Changing the order of rows changes what later ones
// must expect.
TEST_F(TreeClickTable, GroupAndCameraTreePage)
{
    page.Make(hub, 3);
    Drain();
    CDlgGrpMgrModify& tree = *page;
    // The page has two children, the group editor and the camera child, and the selected tree item
    // decides which is visible. Control numbers repeat between them: 1150 is the editor's parent
    // button and the camera child's move button, so rows name the child they press in.
    CDlgGrpMgrMdyGrp& editor = tree.GroupEditor();
    CDlgNVRCameraModify& camera = tree.CameraChild();
    grouptest::MenuAnswer menu;
    const HWND treeWindow = tree.Tree().GetSafeHwnd();
    auto treeItem = [&tree](uint32_t id, bool isCamera) { return ItemAt(tree.Tree(), id, isCamera); };
    auto onTree = [treeWindow] { return treeWindow; };
    // Prepares a row before its press: the entry the right-click menu is to return and, with
    // `confirm`, an IDOK for the question that follows. The delete buttons open no menu and pass
    // 0. The menu answer is held by reference, so it has to outlive the rows.
    auto answer = [&](UINT_PTR choice, bool confirm) {
        return [this, &menu, choice, confirm] {
            menu.choice = choice;
            if (confirm)
                messages.answers.push_back(IDOK);
        };
    };
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    const std::wstring confirmDelete = GetLangText(IDS_CONFIRM_DEL);
    // Builds a check that runs after the press. The expected texts are copied into it, while the
    // editor is read at the time of the check.
    auto editorShows = [&editor](const std::wstring& name, const std::wstring& parent) {
        return [&editor, name, parent] {
            return editor.IsWindowVisible() && editor.NameEdit().GetWindowText() == name &&
                   editor.ParentButton().GetText() == parent;
        };
    };
    auto addressIs = [&camera](int edit, const std::wstring& text) {
        return [&camera, edit, text] { return camera.Edit(edit).GetWindowText() == text; };
    };
    auto shoot = [this](CDialogPopup& popup) { EXPECT_FALSE(Shoot(popup, CDlgModifyTextEx::IDD, "rtmp-address").empty()); };
    const std::string server1 = "rtmp://127.0.0.5/a/";
    const std::string server2 = "rtmp://127.0.0.6/b/";
    // Widening character by character is right here because the addresses are plain ASCII.
    const std::wstring wide1(server1.begin(), server1.end());
    const std::wstring wide2(server2.begin(), server2.end());

    // Group 6 starts as "hollow" inside group 5, "empty". It is renamed to "yard" and moved into
    // group 7, "busy", which leaves group 5 without it before group 5 is deleted. Cancelling the
    // parent picker must leave the move button disabled; choosing a parent enables it but sends
    // nothing until the button is pressed.
    const std::vector<PressRow> groupRows = {
        {.control = "root group in the tree", .window = onTree, .at = treeItem(0, false),
         .after = [&] {
             // The root shows no parent and cannot be renamed. The texts are fetched and the check
             // is built and called in one go, when the row is checked.
             return editorShows(GetLangText(IDS_ROOT_GROUP), GetLangText(IDS_NONE))() &&
                    !editor.RenameButton().IsWindowEnabled();
         }},
        {.control = "group in the tree", .window = onTree, .at = treeItem(6, false),
         .after = editorShows(L"hollow", L"empty")},
        {.control = "rename", .window = ItemOf(editor, 1283),
         .before = [&] { grouptest::Overtype(editor.NameEdit().GetSafeHwnd(), L"yard"); }, .request = 15,
         .bytes = [] { return Wire().U32(6).U8(4).Text("yard").Get(); }, .balloon = applied,
         .after = editorShows(L"yard", L"empty")},
        {.control = "parent button, cancelled", .window = ItemOf(editor, 1150),
         .meanwhile = grouptest::EndPopup(picker::kCancel),
         .after = [&] { return editor.ParentButton().GetText() == L"empty" && !editor.MoveButton().IsWindowEnabled(); }},
        {.control = "parent button", .window = ItemOf(editor, 1150), .meanwhile = PickGroup(7),
         .after = [&] { return editor.ParentButton().GetText() == L"busy" && editor.MoveButton().IsWindowEnabled(); }},
        {.control = "move", .window = ItemOf(editor, 1284), .request = 13,
         .bytes = [] { return Wire().U32(6).U32(7).Get(); }, .balloon = applied,
         .after = editorShows(L"yard", L"busy")},
        {.control = "emptied group in the tree", .window = onTree, .at = treeItem(5, false),
         .after = editorShows(L"empty", GetLangText(IDS_ROOT_GROUP))},
        {.control = "delete", .window = ItemOf(editor, 1286), .before = answer(0, true), .request = 17,
         .bytes = [] { return Wire().U32(1).U32(5).Get(); }, .balloon = applied, .message = confirmDelete,
         .after = [&] { return model.GetGroupById(5).ID != 5; }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(groupRows);
    // Asked here, while the group editor is showing; the camera rows put the camera child in its
    // place.
    EXPECT_EQ(walk.Unpressed(tree.GetSafeHwnd()), std::vector<std::string>{});

    // Group 6 now lies in group 7, is moved to group 1 and then deleted. Clearing group 7 sends
    // request 25 with its camera 1004, the same request that deletes a camera, and not a group
    // request. A camera move names the target group first, then a count and the cameras: 2, 1,
    // 1002. A group move is just the group and its new parent.
    const std::vector<PressRow> menuRows = {
        {.control = "group menu: move", .window = onTree, .at = treeItem(6, false),
         .before = answer(CDlgGrpMgrModify::kGroupMove, false), .meanwhile = PickGroup(1), .right = true,
         .request = 13, .bytes = [] { return Wire().U32(6).U32(1).Get(); }, .balloon = applied},
        {.control = "group menu: delete", .window = onTree, .at = treeItem(6, false),
         .before = answer(CDlgGrpMgrModify::kGroupDelete, true), .right = true, .request = 17,
         .bytes = [] { return Wire().U32(1).U32(6).Get(); }, .balloon = applied, .message = confirmDelete},
        {.control = "group menu: clear", .window = onTree, .at = treeItem(7, false),
         .before = answer(CDlgGrpMgrModify::kClear, true), .right = true, .request = 25,
         .bytes = [] { return Wire().U32(1).U32(1004).Get(); }, .balloon = applied,
         .message = GetLangText(IDS_CONFIRM_CLR)},
        {.control = "camera menu: move", .window = onTree, .at = treeItem(1002, true),
         .before = answer(CDlgGrpMgrModify::kCameraMove, false), .meanwhile = PickGroup(2), .right = true,
         .request = 21, .bytes = [] { return Wire().U32(2).U32(1).U32(1002).Get(); }, .balloon = applied},
        {.control = "camera menu: delete", .window = onTree, .at = treeItem(1002, true),
         .before = answer(CDlgGrpMgrModify::kCameraDelete, true), .right = true, .request = 25,
         .bytes = [] { return Wire().U32(1).U32(1002).Get(); }, .balloon = applied, .message = confirmDelete},
    };
    walk.Run(menuRows);

    // Camera 1001 is renamed and moved to group 2, then given its stream addresses. The four edit
    // rows expect no request: the texts gather in the camera child until the modify button sends
    // them together as one change. Camera 1003 then loses its ONVIF type, with its URL sent along,
    // and is deleted, so the rows that use it have to come before that.
    const std::vector<PressRow> cameraRows = {
        {.control = "camera in the tree", .window = onTree, .at = treeItem(1001, true),
         .after = [&] { return camera.IsWindowVisible() && !editor.IsWindowVisible() && camera.ShownCamera() == 1001; }},
        {.control = "modify the name", .window = ItemOf(camera, 1139),
         .before = [&] { grouptest::Overtype(camera.Edit(1162).GetSafeHwnd(), L"door"); }, .request = 23,
         .bytes = Change({.camera = 1001, .mask = 0x01, .name = "door"}), .balloon = applied,
         .after = [&] { return model.GetCameraById(1001).Name == "door"; }},
        {.control = "group button, closed", .window = ItemOf(camera, 1151),
         .meanwhile = grouptest::EndPopup(picker::kClose),
         .after = [&] { return camera.Button(1151).GetText() == L"root" && !camera.Button(1150).IsWindowEnabled(); }},
        {.control = "group button", .window = ItemOf(camera, 1151), .meanwhile = PickGroup(2),
         .after = [&] { return camera.Button(1151).GetText() == L"lobby" && camera.Button(1150).IsWindowEnabled(); }},
        {.control = "move", .window = ItemOf(camera, 1150), .request = 21,
         .bytes = [] { return Wire().U32(2).U32(1).U32(1001).Get(); }, .balloon = applied,
         .after = [&] { return model.GetCameraById(1001).GroupID == 2; }},
        {.control = "edit server 1 stream 1", .window = ItemOf(camera, 1473), .meanwhile = EditAddress(wide1, L"s1", shoot),
         .after = addressIs(1296, wide1 + L"s1")},
        {.control = "edit server 1 stream 2", .window = ItemOf(camera, 1474), .meanwhile = EditAddress(L"", L"s2"),
         .after = addressIs(1297, wide1 + L"s2")},
        {.control = "edit server 2 stream 1", .window = ItemOf(camera, 1477), .meanwhile = EditAddress(wide2, L"t1"),
         .after = addressIs(1298, wide2 + L"t1")},
        {.control = "edit server 2 stream 2", .window = ItemOf(camera, 1478), .meanwhile = EditAddress(L"", L"t2"),
         .after = addressIs(1299, wide2 + L"t2")},
        {.control = "modify the addresses", .window = ItemOf(camera, 1139), .request = 23,
         .bytes = Change({.camera = 1001, .mask = 0xA0, .rtmp = {server1, "s1", "s2", server2, "t1", "t2"}, .second = 0x10}),
         .balloon = applied},
        {.control = "refresh server 1 stream 1", .window = ItemOf(camera, 1475), .request = 23,
         .bytes = Change({.camera = 1001, .mask = 0x20, .second = 0x01}), .balloon = applied},
        {.control = "refresh server 1 stream 2", .window = ItemOf(camera, 1476), .request = 23,
         .bytes = Change({.camera = 1001, .mask = 0x20, .second = 0x02}), .balloon = applied},
        {.control = "refresh server 2 stream 1", .window = ItemOf(camera, 1479), .request = 23,
         .bytes = Change({.camera = 1001, .mask = 0x20, .second = 0x04}), .balloon = applied},
        {.control = "refresh server 2 stream 2", .window = ItemOf(camera, 1480), .request = 23,
         .bytes = Change({.camera = 1001, .mask = 0x20, .second = 0x08}), .balloon = applied},
        {.control = "static ONVIF camera in the tree", .window = onTree, .at = treeItem(1003, true),
         .after = [&] { return camera.ShownCamera() == 1003 && grouptest::Ticked(camera, 1450); }},
        {.control = "ONVIF type box", .window = ItemOf(camera, 1450), .after = [&] { return !grouptest::Ticked(camera, 1450); }},
        {.control = "modify the ONVIF type", .window = ItemOf(camera, 1139), .request = 23,
         .bytes = Change({.camera = 1003, .mask = 0x40, .url = "http://127.0.0.1/onvif", .onvifType = 0}),
         .balloon = applied},
        {.control = "delete", .window = ItemOf(camera, 1135), .before = answer(0, true), .request = 25,
         .bytes = [] { return Wire().U32(1).U32(1003).Get(); }, .balloon = applied, .message = confirmDelete,
         .after = [&] { return model.GetCameraById(1003).ulCameraIDFromNVR == 0; }},
        // The deletion selected a neighbour; the child of a camera again, for the last look.
        {.control = "camera in the tree again", .window = onTree, .at = treeItem(1001, true),
         .after = [&] { return camera.IsWindowVisible(); }},
    };
    walk.Run(cameraRows);
    // The kind box only shows the kind; the move button waits for a group choice.
    EXPECT_EQ(walk.Unpressed(tree.GetSafeHwnd()), std::vector<std::string>{});

    // The address popup takes its texts when it opens: once more in Chinese, for its picture.
    UseLanguage(pagetest::Language::Chinese);
    // This row stands outside the tables because the language must change after their rows have
    // run. It needs camera 1001 selected, which the last camera row sees to.
    const PressRow chinese = {.control = "edit server 1 stream 1 in Chinese", .window = ItemOf(camera, 1473),
                              .meanwhile = [shoot] {
                                  // The popup is cancelled after the picture, so the address field
                                  // must still show what the earlier edit left in it.
                                  pagetest::InsidePopup([shoot](CDialogPopup& popup) {
                                      shoot(popup);
                                      pagetest::PressInPopup(popup, IDCANCEL);
                                  });
                              },
                              .after = addressIs(1296, wide1 + L"s1")};
    walk.Run({chinese});
    // The extra one is the Chinese row, run on its own: 8 + 5 + 19 + 1 makes 33 presses.
    Report(groupRows.size() + menuRows.size() + cameraRows.size() + 1);
}

}  // namespace
