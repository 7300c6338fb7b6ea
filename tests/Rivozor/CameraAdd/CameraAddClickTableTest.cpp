// The camera-add page worked by pointer presses at each control's place: the sub-page buttons,
// a camera chosen in the tree, and the tree menu's move and delete with their request bytes.
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRMoveToGroup.h"
#include "CameraAddShown.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PickerLayout.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <chrono>
#include <memory>

namespace {

using pagetest::PressRow;
using pagetest::Wire;
using Page = CDlgNVRCameraAdd;

// nvrsim's sample groups and cameras, two more cameras, and group 5 "yard" below the root.
class CameraAddClickTable : public pagetest::CameraAddShown {
protected:
    void SetUp() override
    {
        // Added before the base SetUp so that the group is already there when the page is opened.
        // The move below needs it as its target.
        state.groups[5] = {5, 0, "yard"};
        CameraAddShown::SetUp();
    }
};

TEST_F(CameraAddClickTable, CameraAddPage)
{
    // A steady clock, so that a change of the system time during the run can't spoil the measured
    // span.
    const auto started = std::chrono::steady_clock::now();
    Page& p = *page;
    // Supplies the choice made in the tree menu. A row sets it just before its right click.
    grouptest::MenuAnswer menu;
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // The two ends of the camera list, so that the move and the delete work on different cameras.
    // The ids are copied and stay usable after the delete.
    const uint32_t first = state.cameras.begin()->first;
    const uint32_t last = state.cameras.rbegin()->first;
    auto camera = [&p](uint32_t id) {
        // Gives back a function and not a point, so the item is looked up when its row runs. A
        // point worked out now could be wrong once the move has changed the tree.
        return [&p, id] { return pagetest::TreeItemPoint(p.Tree(), grouptest::FindData(p.Tree(), id, true)); };
    };
    auto tree = [&p] { return p.Tree().GetSafeHwnd(); };
    std::vector<PressRow> table;
    // The order counts: IP and port comes last, so it is the sub-page still shown when the add
    // buttons are pressed at the end.
    for (const int sub : {Page::kSubPageOnvifSearch, Page::kSubPageAccount, Page::kSubPageSearch,
                          Page::kSubPageOnvifStatic, Page::kSubPageIPPort})
        table.push_back({.control = "sub-page button " + std::to_string(sub),
                         .window = [&p, sub] { return p.SubPageButton(sub).GetSafeHwnd(); },
                         .request = pagetest::kAnyRequests,
                         .after = [this, sub] { return hub.CamAddPage == sub; }});
    // These rows build on each other and have to run in this order. The move request carries the
    // target group, a count of 1 and the camera id; the delete request carries just the count and
    // the id. The delete also needs its OK queued beforehand, for the question it asks.
    const std::vector<PressRow> rest = {
        {.control = "a camera", .window = tree, .at = camera(first),
         .after = [&p, first] { return p.Tree().GetItemData(p.Tree().GetSelectedItem()) == first; }},
        {.control = "move from the menu", .window = tree, .at = camera(first),
         .before = [&menu] { menu.choice = Page::kMenuMove; },
         .meanwhile = [] {
             pagetest::InsidePopup([](CDialogPopup& popup) {
                 // The cast is to a reference, so it throws if some other popup has opened in
                 // place of the group picker.
                 auto& picker = dynamic_cast<CDlgNVRMoveToGroup&>(popup);
                 HTREEITEM yard = grouptest::FindData(picker.Tree(), 5, false);
                 uidrive::Click(picker.Tree().GetSafeHwnd(), pagetest::TreeItemPoint(picker.Tree(), yard));
                 pagetest::PressInPopup(popup, picker::kOk);
             });
         },
         .right = true, .request = 21, .bytes = [first] { return Wire().U32(5).U32(1).U32(first).Get(); },
         .balloon = applied},
        {.control = "another camera", .window = tree, .at = camera(last),
         .after = [&p, last] { return p.Tree().GetItemData(p.Tree().GetSelectedItem()) == last; }},
        {.control = "delete from the menu", .window = tree, .at = camera(last),
         .before = [&] { menu.choice = Page::kMenuDelete; messages.answers.push_back(IDOK); }, .right = true,
         .request = 25, .bytes = [last] { return Wire().U32(1).U32(last).Get(); }, .balloon = applied,
         .message = GetLangText(IDS_CONFIRM_DEL)},
    };
    // The rows go behind the sub-page buttons and ahead of the add buttons, which makes eleven in
    // all.
    table.insert(table.end(), rest.begin(), rest.end());
    // Add and add all hand the shown sub-page (IP and port, with nothing queued) its order.
    for (const auto& button : {std::pair{1164, 1}, std::pair{1165, 2}}) {
        // Copied into the row's function by value, since the loop's pair is gone by the time the
        // row runs.
        const int order = button.second;
        table.push_back({.control = "add " + std::to_string(order), .window = pagetest::ItemOf(p, button.first),
                         .after = [this, order] { return hub.CamAddNum == order; }});
    }
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    // Compared with an empty list rather than by its size, so that a failure prints the names of
    // the controls no row has pressed.
    EXPECT_EQ(walk.Unpressed(p.GetSafeHwnd(), false), std::vector<std::string>{});
    // Kept in the test report, so that the time can be read against the number of rows it took.
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
