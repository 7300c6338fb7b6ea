// The group pages worked by pointer presses at each control's place: every press's request
// bytes, balloon, popup or state, one table a page.
#include "CDlgNVRAddGroup.h"
#include "CDlgNVRMoveToGroup.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "PickerLayout.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <chrono>
#include <memory>

namespace {

using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

// The NVR's groups besides its own: 5 "empty" with 6 "hollow" below it, and 7 "busy".
class GroupsClickTable : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        state.groups[5] = {5, 0, "empty"};
        state.groups[6] = {6, 5, "hollow"};
        state.groups[7] = {7, 0, "busy"};
        PageFixture::SetUp();
    }
    void TearDown() override
    {
        addGroup.Drop();
        PageFixture::TearDown();
    }
    void Report(const std::vector<PressRow>& table, std::chrono::steady_clock::time_point started)
    {
        RecordProperty("rows", static_cast<int>(table.size()));
        RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - started).count()));
    }

    pagetest::PageHolder<CDlgNVRAddGroup> addGroup;
};

// In a group picker: presses the group's item, then OK.
std::function<void()> PickGroup(uint32_t group)
{
    return [group] {
        pagetest::InsidePopup([group](CDialogPopup& popup) {
            auto& picker = dynamic_cast<CDlgNVRMoveToGroup&>(popup);
            HTREEITEM item = group == 0 ? picker.Tree().GetRootItem() : grouptest::FindData(picker.Tree(), group, false);
            uidrive::Click(picker.Tree().GetSafeHwnd(), pagetest::TreeItemPoint(picker.Tree(), item));
            pagetest::PressInPopup(popup, picker::kOk);
        });
    };
}

TEST_F(GroupsClickTable, AddGroupPage)
{
    const auto started = std::chrono::steady_clock::now();
    addGroup.Make(hub, 1);
    Drain();
    auto& add = *addGroup;
    grouptest::MenuAnswer menu;
    auto item = [&add](uint32_t group) {
        return [&add, group] {
            return pagetest::TreeItemPoint(add.Tree(), group == 0 ? add.Tree().GetRootItem()
                                                                    : grouptest::FindData(add.Tree(), group, false));
        };
    };
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    auto parentIs = [&add](const std::wstring& text) {
        return [&add, text] { return add.ParentButton().GetText() == text; };
    };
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
    EXPECT_EQ(walk.Unpressed(add.GetSafeHwnd()), std::vector<std::string>{});
    Report(table, started);
}

}  // namespace
