// The add-group page worked by pointer presses at each control's place: every press's request
// bytes, balloon, popup or state.
#include "CDlgNVRAddGroup.h"
#include "GroupsClickTable.h"
#include "LangText.h"
#include "PageHolder.h"
#include "textkeys/LangKeys.h"

namespace {

using grouptest::PickGroup;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

// The test makes its own page on the fixture's hub; the walk over the table and the final report
// come from the base class.
class AddGroupClickTable : public grouptest::GroupsClickTable {
protected:
    void TearDown() override
    {
        // The page was made on the fixture's hub, so it has to go before the base class takes its
        // part down.
        addGroup.Drop();
        GroupsClickTable::TearDown();
    }

    pagetest::PageHolder<CDlgNVRAddGroup> addGroup;
};

TEST_F(AddGroupClickTable, AddGroupPage)
{
    addGroup.Make(hub, 1);
    Drain();
    auto& add = *addGroup;
    grouptest::MenuAnswer menu;
    auto item = [&add](uint32_t group) { return grouptest::ItemAt(add.Tree(), group, false); };
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // The inner lambda copies the text, because the parameter is gone by the time the walk calls
    // the check; the page is held by reference and is read at that moment.
    auto parentIs = [&add](const std::wstring& text) {
        return [&add, text] { return add.ParentButton().GetText() == text; };
    };
    // The rows share one page and build on each other, so their order matters. The first press
    // selects group 5, which is why the add after it sends parent 5; the picker then chooses the
    // root, and the same button sends parent 0. An add carries the parent, the length of the name
    // and the name: 5, 4, "east". A move carries the group and then its new parent: 7, 5.
    const std::vector<PressRow> table = {
        {.control = "group in the tree", .window = ItemOf(add, 1253), .at = item(5), .after = parentIs(L"empty")},
        {.control = "add", .window = ItemOf(add, 1276),
         .before = [&add] { uidrive::Type(add.NameBox().GetSafeHwnd(), L"east"); }, .request = 11,
         .bytes = [] { return Wire().U32(5).U8(4).Text("east").Get(); }, .balloon = applied},
        {.control = "parent button, root chosen", .window = ItemOf(add, 1291), .meanwhile = PickGroup(0),
         .after = parentIs(GetLangText(IDS_ROOT_GROUP))},
        {.control = "add under the root", .window = ItemOf(add, 1276),
         .before = [&add] { uidrive::Type(add.NameBox().GetSafeHwnd(), L"west"); }, .request = 11,
         .bytes = [] { return Wire().U32(0).U8(4).Text("west").Get(); }, .balloon = applied},
        {.control = "delete from the menu", .window = ItemOf(add, 1253), .at = item(6),
         .before = [&] { menu.choice = CDlgNVRAddGroup::kMenuDelete; messages.answers.push_back(IDOK); }, .right = true,
         .request = 17, .bytes = [] { return Wire().U32(1).U32(6).Get(); }, .balloon = applied,
         .message = GetLangText(IDS_CONFIRM_DEL)},
        {.control = "move from the menu", .window = ItemOf(add, 1253), .at = item(7),
         .before = [&] { menu.choice = CDlgNVRAddGroup::kMenuMove; }, .meanwhile = PickGroup(5), .right = true,
         .request = 13, .bytes = [] { return Wire().U32(7).U32(5).Get(); }, .balloon = applied},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    // The list has to be empty, so a control of the page that the walk still counts as unpressed
    // fails the test.
    EXPECT_EQ(walk.Unpressed(add.GetSafeHwnd()), std::vector<std::string>{});
    Report(table.size());
}

}  // namespace
