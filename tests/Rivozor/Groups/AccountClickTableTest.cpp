// The account page worked by pointer presses at each control's place, in its three page types:
// adding an account, changing one (with the tree's menu), and giving an account camera rights.
#include "CColumnTreeCtrl.h"
#include "CDlgNVRAccountAssign.h"
#include "CDlgNVRAccountAttrSet.h"
#include "CDlgNVRAccountSet.h"
#include "GroupsClickTable.h"
#include "LangText.h"
#include "PageHolder.h"
#include "textkeys/LangKeys.h"

namespace {

using grouptest::ItemAt;
using grouptest::Ticked;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

// The page is held across its three types. Show drains after each change of type, so the replies
// to what the page asked are in before a row looks up a tree item.
class AccountClickTable : public grouptest::GroupsClickTable {
protected:
    void TearDown() override
    {
        // The page goes first, while the hub it was shown with is still up; the fixture's own
        // teardown follows.
        page.Drop();
        GroupsClickTable::TearDown();
    }
    void Show(int pageType)
    {
        page.Show(hub, pageType);
        Drain();
    }
    // The chosen entry of a combo box, as rows that open it and press the entry.
    static void Choose(std::vector<PressRow>& rows, CWnd& child, int id, int index)
    {
        // The cast to a reference throws if the control is not a combo box. The condition below
        // keeps the reference, so the rows may run only while the child's control exists.
        auto& box = dynamic_cast<CComboBox&>(*child.GetDlgItem(id));
        for (PressRow& row : pagetest::ChooseRows(child, id, index, [&box, index] { return box.GetCurSel() == index; }))
            rows.push_back(std::move(row));
    }

    pagetest::PageHolder<CDlgNVRAccountSet> page;
};

TEST_F(AccountClickTable, AccountPage)
{
    page.Create();
    Show(9);
    CDlgNVRAccountSet& accounts = *page;
    CDlgNVRAccountAttrSet& attributes = accounts.Attributes();
    CDlgNVRAccountAssign& rights = accounts.Rights();
    grouptest::MenuAnswer menu;
    const HWND treeWindow = accounts.Tree().GetSafeHwnd();
    auto onTree = [treeWindow] { return treeWindow; };
    // Accounts are looked up by the id in their item data, and 0 is the type node above them. The
    // last argument is false for accounts and groups, true for cameras.
    auto account = [&accounts](uint32_t id) { return ItemAt(accounts.Tree(), id, false); };
    // Queued just before a press that raises the delete question, so that the answer is waiting
    // when the message box asks for it.
    auto confirm = [this] { messages.answers.push_back(IDOK); };
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    const std::wstring confirmDelete = GetLangText(IDS_CONFIRM_DEL);
    // The name is captured by value, since the string made from a literal argument dies before the
    // row runs. Each call reads the tree afresh, so the same check serves for an account that must
    // appear and, negated, for one that must be gone.
    auto listed = [&accounts](const std::wstring& name) {
        return [&accounts, name] {
            for (const grouptest::TreeEntry& entry : grouptest::ReadTree(accounts.Tree()))
                if (entry.text == name)
                    return true;
            return false;
        };
    };
    size_t rows = 0;
    pagetest::PressWalk walk = Walk();

    // Adding: the type node chosen, a medium priority, a name and a password typed.
    std::vector<PressRow> adding = {
        {.control = "account type node", .window = onTree, .at = account(0),
         .after = [&] { return attributes.AddButton().IsWindowVisible() && attributes.AddButton().IsWindowEnabled(); }},
    };
    // Entry 1 is the medium priority and goes out as level 1. It comes before the add row because
    // the request carries what the boxes hold at that press.
    Choose(adding, attributes, 1026, 1);
    // The request holds type 1, then the name and the password, each after its length, then the
    // level. The password travels as Base64: "pw_1" becomes the eight characters "cHdfMQ==", hence
    // the length 8.
    adding.push_back({.control = "add", .window = ItemOf(attributes, 1131),
                      .before = [&] {
                          uidrive::Type(attributes.NameBox().GetSafeHwnd(), L"guard");
                          uidrive::Type(attributes.PasswordBox().GetSafeHwnd(), L"pw_1");
                          uidrive::Type(attributes.ConfirmBox().GetSafeHwnd(), L"pw_1");
                      },
                      .request = 27, .bytes = [] { return Wire().U8(1).U8(5).Text("guard").U8(8).Text("cHdfMQ==").U8(1).Get(); },
                      .balloon = applied, .after = listed(L"guard")});
    walk.Run(adding);
    EXPECT_EQ(walk.Unpressed(accounts.GetSafeHwnd()), std::vector<std::string>{});
    rows += adding.size();

    // Changing: a new password and a high priority, the assignment boxes, deletion by button and by menu.
    Show(11);
    // Not const, because the rows that choose the priority are appended after this one. They need
    // the account loaded first, and the assignment rows further down need its button visible.
    std::vector<PressRow> changing = {
        {.control = "account in the tree", .window = onTree, .at = account(20), .request = 137,
         .bytes = [] { return Wire().U32(20).Get(); },
         .after = [&] { return attributes.LoadedAccount() == 20 && attributes.AssignButton().IsWindowVisible(); }},
    };
    Choose(changing, attributes, 1026, 0);
    // The rows run in order, and account 20 must outlive all but its own deletion; the menu row
    // then takes account 21. In the modify request 0x12 marks both changes, 0x10 the level and
    // 0x02 the password. "new_pw" is "bmV3X3B3" in Base64, and entry 0, high, is sent as level 2.
    const std::vector<PressRow> changes = {
        {.control = "modify", .window = ItemOf(attributes, 1139),
         .before = [&] {
             grouptest::Overtype(attributes.PasswordBox().GetSafeHwnd(), L"new_pw");
             grouptest::Overtype(attributes.ConfirmBox().GetSafeHwnd(), L"new_pw");
         },
         .request = 29, .bytes = [] { return Wire().U32(20).U8(0x12).U8(8).Text("bmV3X3B3").U8(2).Get(); },
         .balloon = applied},
        {.control = "first assignment box", .window = ItemOf(attributes, 1453), .after = [&] { return Ticked(attributes, 1453); }},
        {.control = "second assignment box", .window = ItemOf(attributes, 1454), .after = [&] { return Ticked(attributes, 1454); }},
        // Both bits cleared, the word's other bits as the NVR gave them.
        {.control = "apply the assignment", .window = ItemOf(attributes, 1456), .request = 135,
         .bytes = [] { return Wire().U32(20).U32(0x100).Get(); }, .balloon = applied},
        {.control = "delete", .window = ItemOf(attributes, 1135), .before = confirm, .request = 31,
         .bytes = [] { return Wire().U32(1).U32(20).Get(); }, .balloon = applied, .message = confirmDelete,
         .after = [&] { return !listed(L"user20")(); }},
        {.control = "tree menu: delete", .window = onTree, .at = account(21),
         .before = [&] {
             // The right press opens the tree's menu, which takes this choice; the deletion it
             // starts then asks for the same confirmation as the button.
             menu.choice = CDlgNVRAccountSet::kMenuDelete;
             confirm();
         },
         .right = true, .request = 31, .bytes = [] { return Wire().U32(1).U32(21).Get(); }, .balloon = applied,
         .message = confirmDelete, .after = [&] { return !listed(L"user21")(); }},
    };
    changing.insert(changing.end(), changes.begin(), changes.end());
    walk.Run(changing);
    EXPECT_EQ(walk.Unpressed(accounts.GetSafeHwnd()), std::vector<std::string>{});
    rows += changing.size();

    // Rights: an account's cameras read, the boxes with their dependencies, applied to a camera
    // and to every camera below a group.
    Show(10);
    CTreeCtrl& cameras = rights.Tree().GetTreeCtrl();
    const HWND camerasWindow = cameras.GetSafeHwnd();
    auto onCameras = [camerasWindow] { return camerasWindow; };
    // The match is exact: each of the six boxes must be ticked if listed and clear if not. The
    // list is copied into a vector because an initializer list's own storage does not outlive the
    // call.
    auto boxes = [&](std::initializer_list<int> ticked) {
        return [&rights, ticked = std::vector<int>(ticked)] {
            for (const int id : {1025, 1026, 1032, 1027, 1028, 1031})
                if (Ticked(rights, id) != (std::find(ticked.begin(), ticked.end(), id) != ticked.end()))
                    return false;
            return true;
        };
    };
    // Each row starts from the boxes the row before left. Clearing playback takes motion only and
    // fast playback with it; clearing live view takes camera control but leaves real-time mode.
    // Live view and real-time mode then give 0x01 | 0x40 = 0x41. A rights entry is the camera id,
    // the rights word and twelve zero bytes, and group 2 yields one entry, for camera 1003.
    const std::vector<PressRow> giving = {
        {.control = "account in the tree", .window = onTree, .at = account(22), .request = 33,
         .bytes = [] { return Wire().U32(22).Get(); }},
        {.control = "camera in the rights tree", .window = onCameras, .at = ItemAt(cameras, 1001, true),
         .after = boxes({1025, 1027})},
        {.control = "camera control", .window = ItemOf(rights, 1026), .after = boxes({1025, 1026, 1027})},
        {.control = "real-time mode", .window = ItemOf(rights, 1032), .after = boxes({1025, 1026, 1032, 1027})},
        {.control = "motion only", .window = ItemOf(rights, 1028), .after = boxes({1025, 1026, 1032, 1027, 1028})},
        {.control = "fast playback", .window = ItemOf(rights, 1031), .after = boxes({1025, 1026, 1032, 1027, 1028, 1031})},
        {.control = "playback off", .window = ItemOf(rights, 1027), .after = boxes({1025, 1026, 1032})},
        {.control = "live view off", .window = ItemOf(rights, 1025), .after = boxes({1032})},
        {.control = "live view on", .window = ItemOf(rights, 1025), .after = boxes({1025, 1032})},
        {.control = "apply to the camera", .window = ItemOf(rights, 1134), .request = 35,
         .bytes = [] { return Wire().U32(22).U32(1).U32(1001).U32(0x41).Zeros(12).Get(); }, .balloon = applied},
        {.control = "group in the rights tree", .window = onCameras, .at = ItemAt(cameras, 2, false), .after = boxes({})},
        {.control = "playback on", .window = ItemOf(rights, 1027), .after = boxes({1027})},
        {.control = "apply to the group's cameras", .window = ItemOf(rights, 1134), .request = 35,
         .bytes = [] { return Wire().U32(22).U32(1).U32(1003).U32(0x04).Zeros(12).Get(); }, .balloon = applied},
    };
    walk.Run(giving);
    EXPECT_EQ(walk.Unpressed(accounts.GetSafeHwnd()), std::vector<std::string>{});
    rows += giving.size();
    Report(rows);
}

}  // namespace
