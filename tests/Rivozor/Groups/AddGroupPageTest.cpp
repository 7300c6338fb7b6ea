// The add-group page against nvrsim over TCP: adding, moving and deleting groups, what the NVR
// and the model hold afterwards, its menus, and replies that refuse, stay away or cannot be read.
#include "CDlgNVRAddGroup.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/CodePages.h"
#include "TreeItems.h"
#include "textkeys/LangKeys.h"

#include <filesystem>
#include <memory>

namespace {

using grouptest::FindData;
using grouptest::MenuAnswer;
using grouptest::WhenPopupOpens;
using pagetest::PageFixture;

// The NVR's groups: 1 "root" (depth 1) with 2 "lobby" (depth 2) below it and three cameras;
// 5 "empty" (depth 1) with 6 "hollow" below it; 7 "busy" (depth 1) with 8 "busy-inner" below
// it, which holds a camera.
class AddGroupPage : public PageFixture {
protected:
    // The groups and cameras are put into the simulator's state before the base set-up runs, and
    // the page is made last, on the hub that is ready by then.
    void SetUp() override
    {
        state.groups[5] = {5, 0, "empty"};
        state.groups[6] = {6, 5, "hollow"};
        state.groups[7] = {7, 0, "busy"};
        state.groups[8] = {8, 7, "busy-inner"};
        state.AddSampleCameras(1);
        // Moves the camera with the highest id into group 8. Group 7 then holds no camera itself
        // but has one below it, which the delete test and the depth test rely on; the first camera
        // is left where it was.
        state.cameras.rbegin()->second.group = 8;
        PageFixture::SetUp();
        page.Make(hub, 1);
    }
    void TearDown() override
    {
        // The page works on the fixture's hub, so it is dropped before the base class tears down.
        page.Drop();
        PageFixture::TearDown();
    }
    // Id 0 without the camera flag means the root item; any other id is looked up among the groups
    // or the cameras. A failed assertion ends only this helper, and the calling test goes on.
    void Select(uint32_t id, bool camera = false)
    {
        HTREEITEM item = id == 0 && !camera ? page->Tree().GetRootItem() : FindData(page->Tree(), id, camera);
        ASSERT_NE(item, nullptr) << id;
        page->Tree().SelectItem(item);
    }
    uint32_t SelectedData() { return static_cast<uint32_t>(page->Tree().GetItemData(page->Tree().GetSelectedItem())); }

    // Types the name, presses add and lets the reply arrive; the balloon shown last.
    std::wstring Add(const std::wstring& name)
    {
        // The count taken first keeps a balloon of an earlier add from passing for this one's.
        // With nothing new shown the result is empty; with several new ones only the last is
        // returned, so a test that expects more must look at the balloon list.
        const size_t before = balloons.shown.size();
        page->NameBox().SetWindowText(name.c_str());
        page->OnAdd();
        Drain();
        return balloons.shown.size() > before ? balloons.Last() : L"";
    }

    // Right-clicks the group and answers its menu with `command`; inside the picker that opens
    // for a move, chooses `target` (or cancels for none).
    void MenuOnGroup(uint32_t group, UINT command, std::optional<uint32_t> target = std::nullopt)
    {
        // The answer and the picker's handler are both set before the right click, since the menu
        // and the picker open in the course of it.
        menu.choice = command;
        if (command == CDlgNVRAddGroup::kMenuMove)
            WhenPopupOpens<CDlgNVRMoveToGroup>([target](CDlgNVRMoveToGroup& picker) {
                if (!target) {
                    picker.OnCancel();
                    return;
                }
                picker.Tree().SelectItem(FindData(picker.Tree(), *target, false));
                picker.OnOK();
            });
        grouptest::RightClick(page->Tree(), FindData(page->Tree(), group, false));
        Drain();
    }

    std::wstring Success() const { return GetLangText(IDS_APPLY_SUCCESS); }

    pagetest::PageHolder<CDlgNVRAddGroup> page;
    MenuAnswer menu;
};

// Each name is added below group 5. Refused names must leave the NVR's group count as it was;
// accepted ones are checked in the NVR's state, in the model and in the tree.
TEST_F(AddGroupPage, NamesAreCheckedInUtf16UnitsAndSentInUtf8)
{
    // Twenty characters of one UTF-16 unit each, which is just the limit, but three bytes each in
    // UTF-8: 20 * 3 = 60 bytes on the NVR.
    std::wstring cjk20;
    for (int i = 0; i < 20; ++i)
        cjk20 += L'\x76D1';
    struct Case {
        std::wstring name;
        std::wstring balloon;
        bool added;
    };
    // The lengths 21 and 20 stand on either side of the limit. The last two names are taken
    // already, one by a group below group 5 and one by the model's root.
    const Case cases[] = {
        {L"", GetLangText(IDS_NAME_EMPTY), false},
        {std::wstring(21, L'x'), FormatLangNum(IDS_GROUPLEN_INVALID, 20), false},
        {std::wstring(20, L'x'), GetLangText(IDS_APPLY_SUCCESS), true},
        {cjk20, GetLangText(IDS_APPLY_SUCCESS), true},
        {L"hollow", GetLangText(IDS_NAME_EXIST), false},  // used below another parent
        {Utf8ToWide(model.Root().Name), GetLangText(IDS_NAME_EXIST), false},
    };
    for (const Case& c : cases) {
        Select(5);
        const size_t groups = state.groups.size();
        EXPECT_EQ(Add(c.name), c.balloon) << WideToUtf8(c.name);
        EXPECT_EQ(state.groups.size(), groups + (c.added ? 1 : 0)) << WideToUtf8(c.name);
        if (!c.added)
            continue;
        // The map is ordered by id, so the last entry is the group just added.
        const auto& added = state.groups.rbegin()->second;
        EXPECT_EQ(added.name, WideToUtf8(c.name));
        EXPECT_LE(added.name.size(), 60u);
        EXPECT_EQ(added.parent, 5u);
        // The model is asked separately from the NVR's state, as the page has to bring it up to
        // date after a successful reply.
        const NVRGroupRecord inModel = model.GetGroupById(added.id);
        EXPECT_EQ(inModel.Name, added.name);
        EXPECT_EQ(model.GetParentGroup(added.id).ID, 5u);
        EXPECT_EQ(SelectedData(), 5u);  // the rebuilt tree keeps the parent selected
        EXPECT_TRUE(page->AddButton().IsWindowEnabled());
    }
}

// A new group may go below the root (depth 0) or a group of depth 1, so the deepest it can lie is
// depth 2. Group 2 is at depth 2 already and is refused as a parent.
TEST_F(AddGroupPage, TheParentFollowsTheSelectionAndMayNotBeTwoLevelsDown)
{
    Select(0);
    EXPECT_EQ(page->ParentGroup(), 0u);
    EXPECT_EQ(page->ParentButton().GetText(), GetLangText(IDS_ROOT_GROUP));
    EXPECT_EQ(Add(L"top"), Success());
    EXPECT_EQ(state.groups.rbegin()->second.parent, 0u);

    Select(state.cameras.begin()->first, true);  // a camera of group 1
    EXPECT_EQ(page->ParentGroup(), 1u);
    EXPECT_EQ(page->ParentButton().GetText(), L"root");

    Select(2);  // depth 2
    // Counted after "top" was added, so the check at the end covers just the two refused adds.
    const size_t groups = state.groups.size();
    EXPECT_EQ(Add(L"too-deep"), GetLangText(IDS_GRP_TOO_DEPTH));
    // A selected camera stands for its group, so the depth rule has to hold here as well: the
    // parent would be group 8.
    const uint32_t deepCamera = state.cameras.rbegin()->first;  // in group 8, depth 2
    Select(deepCamera, true);
    EXPECT_EQ(Add(L"too-deep"), GetLangText(IDS_GRP_TOO_DEPTH));
    EXPECT_EQ(state.groups.size(), groups);
}

// Starts from the root so that picking group 7 is a real change. The choice has to show in three
// places: the parent the page keeps, the tree's selection and the button's text.
TEST_F(AddGroupPage, ThePickerChoosesTheParentThroughTheTree)
{
    Select(0);
    // Registered before the button's handler is called, because the picker is opened and answered
    // within that call.
    WhenPopupOpens<CDlgNVRMoveToGroup>([](CDlgNVRMoveToGroup& picker) {
        picker.Tree().SelectItem(FindData(picker.Tree(), 7, false));
        picker.OnOK();
    });
    page->OnPickParent();
    EXPECT_EQ(page->ParentGroup(), 7u);
    EXPECT_EQ(SelectedData(), 7u);
    EXPECT_EQ(page->ParentButton().GetText(), L"busy");
}

TEST_F(AddGroupPage, TheMenuOffersMoveAndDeleteOnGroupsOnly)
{
    struct Case {
        uint32_t id;
        bool camera;
        bool offered;
    };
    const Case cases[] = {{0, false, false}, {5, false, true}, {state.cameras.begin()->first, true, false}};
    for (const Case& c : cases) {
        // Forgets the menus of the case before, so that the count below is of this click alone.
        menu.menus.clear();
        const HTREEITEM item = c.id == 0 && !c.camera ? page->Tree().GetRootItem() : FindData(page->Tree(), c.id, c.camera);
        grouptest::RightClick(page->Tree(), item);
        EXPECT_EQ(page->Tree().GetSelectedItem(), item);  // the clicked item is selected
        if (!c.offered) {
            EXPECT_TRUE(menu.menus.empty()) << c.id;  // an empty menu shows nothing
            continue;
        }
        ASSERT_EQ(menu.menus.size(), 1u);
        // Command 106 carries the move text and 104 the delete text, and move comes first.
        EXPECT_EQ(grouptest::Commands(menu.menus[0]), (std::vector<UINT_PTR>{106, 104}));
        EXPECT_EQ(menu.menus[0][0].text, GetLangText(IDS_MOVE));
        EXPECT_EQ(menu.menus[0][1].text, GetLangText(IDS_DELETE));
    }
}

TEST_F(AddGroupPage, MovingAGroupChangesTheNvrAndTheModelAndThePresentParentSendsNothing)
{
    // Choosing the parent the group already has must end without a single packet or a balloon, so
    // the count is taken before the menu is used.
    const size_t sent = server->PacketsReceived();
    MenuOnGroup(6, CDlgNVRAddGroup::kMenuMove, 5u);  // its present parent
    EXPECT_EQ(server->PacketsReceived(), sent);
    EXPECT_TRUE(balloons.shown.empty());

    // Group 6 goes from group 5 to group 1. The NVR and the model must agree on the new parent,
    // and the moved group stays selected.
    MenuOnGroup(6, CDlgNVRAddGroup::kMenuMove, 1u);
    EXPECT_EQ(state.groups[6].parent, 1u);
    EXPECT_EQ(model.GetParentGroup(6).ID, 1u);
    EXPECT_EQ(SelectedData(), 6u);
    EXPECT_EQ(balloons.Last(), Success());

    MenuOnGroup(5, CDlgNVRAddGroup::kMenuMove, std::nullopt);  // cancelled
    EXPECT_EQ(state.groups[5].parent, 0u);
}

TEST_F(AddGroupPage, DeletingTakesEmptySubGroupsAlongAndRefusesCamerasAnywhereBelow)
{
    // Group 7 has no camera of its own; the one in group 8 is enough. The refusal comes before the
    // question, so no message box may have been shown.
    MenuOnGroup(7, CDlgNVRAddGroup::kMenuDelete);  // its sub-group holds a camera
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_DEL_NOEMPTYGRP_DENY));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(state.groups.count(7), 1u);

    // No answer has been queued, so the question is not confirmed and group 5 stays.
    MenuOnGroup(5, CDlgNVRAddGroup::kMenuDelete);  // the question declined
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetLangText(IDS_CONFIRM_DEL));
    EXPECT_EQ(messages.shown[0].title, GetLangText(IDS_CONFIRM_TITLE));
    EXPECT_EQ(state.groups.count(5), 1u);

    messages.answers = {IDOK};
    MenuOnGroup(5, CDlgNVRAddGroup::kMenuDelete);
    // The sum is zero only if both are gone: group 6 goes along with its parent though only group
    // 5 was chosen.
    EXPECT_EQ(state.groups.count(5) + state.groups.count(6), 0u);
    // The model answers an unknown id with a record whose ID is 0.
    EXPECT_EQ(model.GetGroupById(5).ID, 0u);
    EXPECT_EQ(model.GetGroupById(6).ID, 0u);
    EXPECT_EQ(balloons.Last(), Success());
    // The neighbour of the deleted group is selected in the rebuilt tree.
    EXPECT_EQ(SelectedData(), 7u);
}

// Nothing is drained between the two adds, so the second request goes out before the first reply
// is handled. Neither reply may cost the other its group or its balloon.
TEST_F(AddGroupPage, TwoWritesOutAtOnceAreBothApplied)
{
    Select(5);
    page->NameBox().SetWindowText(L"first");
    page->OnAdd();
    page->NameBox().SetWindowText(L"second");
    page->OnAdd();
    Drain();
    EXPECT_TRUE(model.GroupNameExists("first"));
    EXPECT_TRUE(model.GroupNameExists("second"));
    EXPECT_EQ(balloons.Texts(), (std::vector<std::wstring>{Success(), Success()}));
}

TEST_F(AddGroupPage, FailedRepliesShowTheirTextAndLeaveTheModelAlone)
{
    struct Case {
        std::function<void(nvrsim::SimCommandKnob&)> arm;
        std::wstring balloon;
    };
    // Three ways for a reply to fail: a refusal with code 20, whose text depends on the code; a
    // reply under the wrong code, which counts as no response; and a payload of 2 bytes, too short
    // to be read.
    const Case cases[] = {
        {[](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, ApplyFailedText(20)},
        {[](nvrsim::SimCommandKnob& k) { k.replyCode = 14; }, GetLangText(IDS_NO_RESPOND)},
        {[](nvrsim::SimCommandKnob& k) { k.payloadBytes = 2; }, GetLangText(IDS_RESPOND_FORMAT_ERROR)},
    };
    for (const Case& c : cases) {
        // Command 11 is the add request. Its knob is reset so that the fault of the case before
        // does not linger.
        nvr.knobs[11] = {};
        c.arm(nvr.knobs[11]);
        Select(5);
        // A copy of the model's root record from before the add; the failed reply must leave the
        // model equal to it.
        const NVRGroupRecord before = model.Root();
        EXPECT_EQ(Add(L"refused"), c.balloon);
        EXPECT_EQ(model.Root(), before);
        EXPECT_FALSE(page->AddButton().IsWindowEnabled());  // until the next selection
    }
}

TEST_F(AddGroupPage, AnUnansweredAddIsReportedWhenTheTransportGivesUpOnIt)
{
    nvr.knobs[11].unanswered = true;
    Select(5);
    // No reply means no new balloon either, hence the empty text.
    EXPECT_EQ(Add(L"lost"), L"");
    const NVRGroupRecord before = model.Root();
    // The fault is lifted before the clock moves on, so that only the first add goes unanswered.
    nvr.knobs.clear();
    Advance(181'000);
    Select(1);
    EXPECT_EQ(Add(L"later"), Success());  // this request finds the first one overdue
    // The later add shows two balloons, the overdue one first and then its own success, which is
    // the one Add returned.
    EXPECT_EQ(balloons.Texts().front(), GetLangText(IDS_NO_RESPOND));
    EXPECT_FALSE(model.GroupNameExists("lost"));
    EXPECT_TRUE(model.GroupNameExists("later"));
    (void)before;
}

TEST_F(AddGroupPage, PhotographsInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        // The page is dropped before the language changes and made again after it, so that its
        // texts are loaded in the new language.
        page.Drop();
        UseLanguage(language);
        page.Make(hub, 1);
        Select(1);
        page->NameBox().SetWindowText(language == pagetest::Language::Chinese ? L"\x505C\x8F66\x573A" : L"parking");
        // Checks only that the picture was written to a file, not what it shows.
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, CDlgNVRAddGroup::IDD, "main"))) << pagetest::LanguageSuffix(language);
    }
}

}  // namespace
