// The record policy page against nvrsim over TCP: the policy in either form, the checks before
// a write, the schedule popup, apply to ticked cameras, and starting and stopping recording.
#include "CDlgNVRApplyToCamera.h"
#include "CDlgNVRCameraRecordSchedule.h"
#include "CDlgNVRCameraRecordSet.h"
#include "CNVRCameraList.h"
#include "CTsWComboBox.h"
#include "CfgErrorText.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "LabelLines.h"
#include "MouseTools.h"
#include "PageFixture.h"
#include "PageTools.h"
#include "TabOrder.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <filesystem>

namespace {

using grouptest::WhenPopupOpens;
using pagetest::PageFixture;
using recordtest::Centre;
using recordtest::Drag;
using recordtest::FindItem;
using Page = CDlgNVRCameraRecordSet;

constexpr uint32_t kOnvif = 1000;
constexpr uint32_t kCamera = 1001;
constexpr uint32_t kOther = 1002;

// Three cameras of the simulator serve as subjects, and each test compares what the page shows
// with the state the simulator holds. The helpers drive the page by control id, so a test reads as
// the operator's steps.
class RecordPolicyPage : public PageFixture {
protected:
    // The policies are set before the page exists, so its first read already finds them. The 45
    // and 5 seconds for after an event are chosen because the list does not offer them and the
    // page has to settle on another entry.
    void SetUp() override
    {
        nvrsim::SimPolicy& policy = state.cameras[kCamera].policy;
        policy.retentionDays = 30;
        policy.mode = 1;
        policy.flags = 0x21;  // continuous, audio
        policy.preSeconds = 7;
        policy.postSeconds = 45;
        state.cameras[kOther].policy.postSeconds = 5;
        PageFixture::SetUp();
        page.Make(hub, 7);
        Drain();
    }
    void TearDown() override
    {
        page.Drop();
        PageFixture::TearDown();
    }

    // Selects a camera, or a group when camera is false, and waits until the policy has arrived in
    // the controls. If the item is missing, the assertion ends this helper while the calling test
    // goes on.
    void Select(uint32_t id, bool camera = true)
    {
        HTREEITEM item = FindItem(page->Tree(), id, camera);
        ASSERT_NE(item, nullptr) << id;
        page->Tree().SelectItem(item);
        Drain();
    }
    // Another item first, so that the camera is read again.
    void Reselect(uint32_t id)
    {
        // Selecting the camera that is already selected would be no change and would send no
        // query.
        Select(1, false);
        Select(id);
    }
    CWnd& Item(int id) { return *page->GetDlgItem(id); }
    bool Enabled(int id) { return Item(id).IsWindowEnabled() != FALSE; }
    // Radios and check boxes are separate classes here, so the radio is tried first. An id of any
    // other kind of control throws std::bad_cast and fails the test.
    bool Checked(int id)
    {
        CWnd& w = Item(id);
        if (auto* radio = dynamic_cast<CExRadio*>(&w))
            return radio->GetCheck() == BST_CHECKED;
        return dynamic_cast<CExCheckBox&>(w).GetCheck() == BST_CHECKED;
    }
    // A click as the mouse gives it: a check box turns over.
    void Click(int id)
    {
        // The command goes straight to the page, as the control would send it, without the mouse
        // or the focus. It does not ask whether the control is enabled, so tests check Enabled
        // separately.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id).GetSafeHwnd()));
    }
    std::wstring ComboText(int id)
    {
        auto& combo = dynamic_cast<CTsWComboBox&>(Item(id));
        std::wstring text;
        combo.GetLBText(combo.GetCurSel(), text);
        return text;
    }
    // Presses apply and lets the reply come; the balloon shown last, empty for none.
    std::wstring Apply(int button = Page::kApplyPolicy)
    {
        // Comparing the counts keeps a balloon from an earlier step from passing as the answer to
        // this one.
        const size_t before = balloons.shown.size();
        Click(button);
        Drain();
        return balloons.shown.size() > before ? balloons.Last() : L"";
    }
    std::wstring Success() { return GetLangText(IDS_APPLY_SUCCESS); }

    pagetest::PageHolder<Page> page;
};

TEST_F(RecordPolicyPage, ExtendedReplyShowsThePolicyAndItsSeconds)
{
    Select(kCamera);
    // Form 1 is the reply that carries the seconds before and after an event; form 0 comes without
    // them.
    EXPECT_EQ(page->PolicyForm(), 1);
    EXPECT_TRUE(Item(Page::kPre).IsWindowVisible());
    EXPECT_EQ(ComboText(Page::kPre), L"7");
    EXPECT_EQ(ComboText(Page::kPost), L"40");  // the last one not above 45
    EXPECT_TRUE(Checked(Page::kAlways));
    EXPECT_TRUE(Checked(Page::kNormal));
    EXPECT_TRUE(Checked(Page::kAudio));
    EXPECT_TRUE(Checked(Page::kStop));  // nvrsim's cameras start stopped
    EXPECT_FALSE(Enabled(Page::kZone1));
    EXPECT_EQ(Item(Page::kDays).GetWindowText(), L"30");
    Select(kOther);
    EXPECT_EQ(ComboText(Page::kPost), L"10");  // nothing at or below 5: the first

    // The seconds go out with form 1.
    dynamic_cast<CTsWComboBox&>(Item(Page::kPre)).SetCurSel(2);
    EXPECT_EQ(Apply(), Success());
    EXPECT_EQ(state.cameras[kOther].policy.preSeconds, 3);
}

TEST_F(RecordPolicyPage, ABasicReplyHidesTheSecondsAndTheNextWriteIs39)
{
    Select(kCamera);
    EXPECT_TRUE(Item(Page::kPre).IsWindowVisible());
    // The layout changes between two selections, so the page has to hide what the first reply
    // showed. It must also remember the form of the latest reply, since that decides which write
    // goes out.
    state.policyLayout = 0;
    Select(kOther);
    EXPECT_EQ(page->PolicyForm(), 0);
    EXPECT_FALSE(Item(Page::kPre).IsWindowVisible());
    Item(Page::kDays).SetWindowText(L"55");
    EXPECT_EQ(Apply(), Success());
    EXPECT_EQ(state.cameras[kOther].policy.retentionDays, 55u);
    EXPECT_EQ(state.cameras[kOther].policy.postSeconds, 5);  // 39 carries no seconds
}

TEST_F(RecordPolicyPage, RetentionDaysAreCheckedBeforeAnythingIsSent)
{
    Select(kCamera);
    struct Case {
        const wchar_t* text;
        bool taken;
    };
    // Whole numbers from 1 to 100000 are taken, with blanks around them allowed. 4294967297 is 2
    // to the power 32 plus 1 and would pass as 1 if it were cut to 32 bits.
    const Case cases[] = {{L"0", false},      {L"100001", false}, {L"abc", false}, {L"", false},
                          {L"12x", false},    {L"4294967297", false}, {L"100000", true}, {L" 7 ", true}};
    for (const Case& c : cases) {
        // The stored value goes back to 30 before each case, so a 30 found after a refusal shows
        // that nothing was written, even when the case before it succeeded.
        state.cameras[kCamera].policy.retentionDays = 30;
        Item(Page::kDays).SetWindowText(c.text);
        const std::wstring balloon = Apply();
        EXPECT_EQ(balloon, c.taken ? Success() : GetLangText(IDS_RECORD_RESERVED_ERR)) << c.text;
        EXPECT_EQ(state.cameras[kCamera].policy.retentionDays, c.taken ? Page::ReadDays(c.text).value() : 30u) << c.text;
    }
    // Cycle when full: the edit is not read.
    Item(Page::kDays).SetWindowText(L"abc");
    // Choosing cycle replaces the text in the edit with a word, so apply must take 1000000 from
    // the radio instead of reading a number there.
    Click(Page::kCycle);
    EXPECT_EQ(Item(Page::kDays).GetWindowText(), GetLangText(IDS_RECORD_CYCLE));
    EXPECT_EQ(Apply(), Success());
    EXPECT_EQ(state.cameras[kCamera].policy.retentionDays, 1000000u);

    // A policy read as 1000001 shows cycle when full and is written back as 1000000.
    state.cameras[kOther].policy.retentionDays = 1000001;
    Select(kOther);
    EXPECT_TRUE(Checked(Page::kCycle));
    EXPECT_EQ(Apply(), Success());
    EXPECT_EQ(state.cameras[kOther].policy.retentionDays, 1000000u);
}

TEST_F(RecordPolicyPage, EventRecordingNeedsATrigger)
{
    // Bit 0x01 for continuous is absent, so the page shows event recording, and 0x02 ticks zone 1.
    state.cameras[kCamera].policy.flags = 0x02;  // event recording on zone 1
    Select(kCamera);
    EXPECT_TRUE(Checked(Page::kEvent));
    EXPECT_TRUE(Checked(Page::kZone1));
    EXPECT_TRUE(Enabled(Page::kZone1));
    // Without zone 1 no trigger is left. Apply must stop with the balloon before it sends
    // anything, which is why the simulator still holds 0x02.
    Click(Page::kZone1);  // unticked
    EXPECT_EQ(Apply(), GetLangText(IDS_MOTION_EMPTYALL));
    EXPECT_EQ(state.cameras[kCamera].policy.flags, 0x02);
    Click(Page::kZone3);
    Click(Page::kDigitalInput);
    EXPECT_EQ(Apply(), Success());
    // Zone 3 and the digital input make up 0x18 together, and the bit of the unticked zone 1 is
    // gone.
    EXPECT_EQ(state.cameras[kCamera].policy.flags, 0x18);
}

TEST_F(RecordPolicyPage, AScheduleDrawnInThePopupIsWrittenAndReadBack)
{
    state.cameras[kCamera].policy.mode = 2;
    Select(kCamera);
    EXPECT_TRUE(Checked(Page::kSchedule));
    EXPECT_TRUE(Enabled(Page::kScheduleButton));
    EXPECT_FALSE(Enabled(Page::kNormal));
    // The steps for the popup are registered before the click, because the popup takes over until
    // it is closed and nothing after the click could reach it.
    WhenPopupOpens<CDlgNVRCameraRecordSchedule>([](CDlgNVRCameraRecordSchedule& popup) {
        CNVRScheduleCtrl& grid = popup.Grid();
        // The rows of the grid are hours and its columns days. Dragging over the headers of rows 3
        // and 4 therefore marks these two hours in all eight columns.
        Drag(grid, {Centre(grid.GetRowHeaderRect(3)), Centre(grid.GetRowHeaderRect(4))});
        popup.OnOK();
    });
    Click(Page::kScheduleButton);
    EXPECT_EQ(page->CurrentSchedule()[3], 0x01);
    EXPECT_EQ(Apply(), Success());
    const auto& written = state.cameras[kCamera].policy.schedule;
    // The schedule is one flat array with 24 entries a day, so hour 3 of day 2 is at 2 * 24 + 3 =
    // 51. Hour 5 must stay 0, which shows that the drag ended at the row of its last point.
    for (int day = 0; day < 8; ++day) {
        EXPECT_EQ(written[static_cast<size_t>(day * 24 + 3)], 0x01) << day;
        EXPECT_EQ(written[static_cast<size_t>(day * 24 + 4)], 0x01) << day;
        EXPECT_EQ(written[static_cast<size_t>(day * 24 + 5)], 0x00) << day;
    }
    // Reading the camera again proves that the schedule comes back from the NVR and is not just
    // what the page remembered.
    Reselect(kCamera);
    EXPECT_EQ(page->CurrentSchedule()[7 * 24 + 4], 0x01);

    // Cancel keeps the page's schedule.
    WhenPopupOpens<CDlgNVRCameraRecordSchedule>([](CDlgNVRCameraRecordSchedule& popup) {
        CNVRScheduleCtrl& grid = popup.Grid();
        Drag(grid, {Centre(grid.GetColumnHeaderRect(0)), Centre(grid.GetColumnHeaderRect(7))});
        popup.OnCancel();
    });
    Click(Page::kScheduleButton);
    EXPECT_EQ(page->CurrentSchedule()[3], 0x01);
}

TEST_F(RecordPolicyPage, ApplyToWritesTheTickedCameras)
{
    Select(kCamera);
    Item(Page::kDays).SetWindowText(L"77");
    WhenPopupOpens<CDlgNVRApplyToCamera>([](CDlgNVRApplyToCamera& picker) {
        // The selected camera is left unticked. It must keep its 30 days, although the 77 was
        // typed while its policy was on the page.
        picker.Tree().SetCheck(grouptest::FindData(picker.Tree(), kOther, true), TRUE);
        picker.OnOK();
    });
    EXPECT_EQ(Apply(Page::kApplyPolicyTo), Success());
    EXPECT_EQ(state.cameras[kOther].policy.retentionDays, 77u);
    EXPECT_EQ(state.cameras[kCamera].policy.retentionDays, 30u);
}

TEST_F(RecordPolicyPage, StartAndStopChangeTheNvrAndTheModel)
{
    Select(kCamera);
    Click(Page::kStart);
    EXPECT_EQ(Apply(Page::kApplyControl), Success());
    // A record status of 0 means recording and 0x200 stopped. The policy's mode must stay 1
    // through both, since starting and stopping do not rewrite the policy.
    EXPECT_EQ(state.cameras[kCamera].recordStatus, 0u);
    EXPECT_EQ(state.cameras[kCamera].policy.mode, 1);
    ASSERT_NE(model.GetCameraStatus(kCamera), nullptr);
    // The page also enters the new state in the model, so the rest of the client sees it.
    EXPECT_EQ(model.GetCameraStatus(kCamera)->RecordState, 0u);
    Click(Page::kStop);
    EXPECT_EQ(Apply(Page::kApplyControl), Success());
    EXPECT_EQ(state.cameras[kCamera].recordStatus, 0x200u);
    EXPECT_EQ(model.GetCameraStatus(kCamera)->RecordState, 0x200u);
    EXPECT_EQ(state.cameras[kCamera].policy.mode, 1);

    // Apply to: the ticked cameras, whether or not the selected one is among them.
    WhenPopupOpens<CDlgNVRApplyToCamera>([](CDlgNVRApplyToCamera& picker) {
        picker.Tree().SetCheck(grouptest::FindData(picker.Tree(), kOther, true), TRUE);
        picker.OnOK();
    });
    Click(Page::kStart);
    EXPECT_EQ(Apply(Page::kApplyControlTo), Success());
    EXPECT_EQ(state.cameras[kOther].recordStatus, 0u);
    EXPECT_EQ(state.cameras[kCamera].recordStatus, 0x200u);
}

// Each set of radios is one stop that the arrows choose along, as clicks do, and the page answers
// as to a click: start or stop is what apply writes, by schedule opens the schedule button and
// closes the modes under always, events open the triggers.
TEST_F(RecordPolicyPage, ArrowsChooseEachSetOfRadiosAsClicksDo)
{
    using uidrive::Key;
    const HWND tree = page->Tree().GetSafeHwnd();
    // A real click both selects the camera and puts the focus in the tree, where the walk by keys
    // begins.
    ASSERT_EQ(uidrive::Click(tree, pagetest::TreeItemPoint(page->Tree(), FindItem(page->Tree(), kCamera, true))), tree);
    Drain();
    const auto window = [this](int id) { return Item(id).GetSafeHwnd(); };
    // Sends a key to whatever has the focus and returns the id of the control that has it
    // afterwards, so one comparison checks where the key led.
    const auto press = [](Key key, uidrive::Modifiers modifiers = uidrive::kNoModifier) {
        uidrive::PressKey(key, modifiers);
        return ::GetDlgCtrlID(::GetFocus());
    };

    // The NVR holds the camera stopped: Tab lands on stop.
    ASSERT_EQ(pagetest::TabInto({window(Page::kStart), window(Page::kStop)}), window(Page::kStop));
    EXPECT_EQ(press(Key::left), Page::kStart);
    EXPECT_TRUE(Checked(Page::kStart));
    EXPECT_FALSE(Checked(Page::kStop));
    // One Tab leaves the whole set of start and stop and lands on its apply button, which the
    // space bar then presses.
    EXPECT_EQ(press(Key::tab), Page::kApplyControl);
    press(Key::space);
    Drain();
    EXPECT_EQ(state.cameras[kCamera].recordStatus, 0u);

    // Always, continuous: Tab lands on always.
    ASSERT_EQ(pagetest::TabInto({window(Page::kAlways), window(Page::kSchedule)}), window(Page::kAlways));
    EXPECT_EQ(press(Key::down), Page::kSchedule);
    EXPECT_TRUE(Checked(Page::kSchedule));
    EXPECT_FALSE(Checked(Page::kAlways));
    // Moving with the arrow must have the effects of a click as well: the schedule button opens,
    // and the two modes under always close.
    EXPECT_TRUE(Enabled(Page::kScheduleButton));
    EXPECT_FALSE(Enabled(Page::kNormal));
    EXPECT_FALSE(Enabled(Page::kEvent));
    EXPECT_EQ(press(Key::down), Page::kAlways);  // round the group's end
    EXPECT_TRUE(Checked(Page::kAlways));
    EXPECT_FALSE(Checked(Page::kSchedule));
    EXPECT_FALSE(Enabled(Page::kScheduleButton));
    EXPECT_TRUE(Enabled(Page::kNormal));
    EXPECT_TRUE(Enabled(Page::kEvent));

    // Under always, the next stop: continuous or on events.
    EXPECT_EQ(press(Key::tab), Page::kNormal);
    // Choosing events opens the four triggers, and going back with the up arrow closes them again.
    EXPECT_EQ(press(Key::right), Page::kEvent);
    EXPECT_TRUE(Checked(Page::kEvent));
    EXPECT_FALSE(Checked(Page::kNormal));
    for (const int trigger : {Page::kZone1, Page::kZone2, Page::kZone3, Page::kDigitalInput})
        EXPECT_TRUE(Enabled(trigger)) << trigger;
    EXPECT_EQ(press(Key::up), Page::kNormal);
    EXPECT_TRUE(Checked(Page::kNormal));
    EXPECT_FALSE(Enabled(Page::kZone1));

    // Back to the modes, by schedule, and apply writes it.
    EXPECT_EQ(press(Key::tab, uidrive::kShift), Page::kAlways);
    EXPECT_EQ(press(Key::up), Page::kSchedule);
    ASSERT_EQ(pagetest::TabInto({window(Page::kApplyPolicy)}), window(Page::kApplyPolicy));
    press(Key::space);
    Drain();
    EXPECT_EQ(state.cameras[kCamera].policy.mode, 2);
}

TEST_F(RecordPolicyPage, NothingTheOperatorDidNotChooseIsWritten)
{
    // Mode 0 matches neither radio. With no mode chosen apply stays off, so that the page cannot
    // write one by default. Choosing by schedule is enough to turn it on.
    state.cameras[kCamera].policy.mode = 0;
    Select(kCamera);
    EXPECT_FALSE(Checked(Page::kAlways));
    EXPECT_FALSE(Checked(Page::kSchedule));
    EXPECT_FALSE(Enabled(Page::kApplyPolicy));
    EXPECT_FALSE(Enabled(Page::kApplyPolicyTo));
    EXPECT_TRUE(Enabled(Page::kApplyControl));  // the state is known: stop is checked
    Click(Page::kSchedule);
    EXPECT_TRUE(Enabled(Page::kApplyPolicy));

    // A group: nothing to write.
    Select(1, false);
    EXPECT_FALSE(Enabled(Page::kApplyControl));
    EXPECT_FALSE(Enabled(Page::kApplyPolicy));
    // For a group the selected camera is 0, the value that stands for none.
    EXPECT_EQ(page->SelectedCamera(), 0u);
}

TEST_F(RecordPolicyPage, OnvifCamerasGetNoEventRecording)
{
    Select(kOnvif);
    EXPECT_FALSE(Enabled(Page::kEvent));
    // For other cameras, choosing always enables event recording. Here the click must not bring it
    // back, nor the seconds that belong to it.
    Click(Page::kAlways);
    EXPECT_FALSE(Enabled(Page::kEvent));
    EXPECT_FALSE(Enabled(Page::kPre));
}

TEST_F(RecordPolicyPage, ACameraGoneFromTheModelCountsAsNone)
{
    HTREEITEM item = FindItem(page->Tree(), kCamera, true);
    ASSERT_NE(item, nullptr);
    // Select is not used here because it would drain the messages, and the camera has to vanish
    // while the reply is still on its way.
    page->Tree().SelectItem(item);  // the query is on its way
    model.DeleteCamera(kCamera);
    Drain();
    EXPECT_EQ(page->SelectedCamera(), 0u);
    EXPECT_FALSE(Enabled(Page::kApplyPolicy));
    EXPECT_FALSE(Enabled(Page::kAlways));
}

TEST_F(RecordPolicyPage, HostileAndFailedReplies)
{
    // Form 2 with no record: the seconds hide and the form stays as it was.
    state.strangePolicyForm = 2;
    Select(kCamera);
    EXPECT_EQ(page->PolicyForm(), 2);
    EXPECT_FALSE(Item(Page::kPre).IsWindowVisible());
    EXPECT_FALSE(Checked(Page::kAlways));
    state.strangePolicyForm.reset();

    struct Case {
        uint16_t code;
        std::function<void(nvrsim::SimCommandKnob&)> arm;
        std::wstring balloon;
    };
    // Code 37 reads the policy, 134 writes it in the form with seconds, and 41 starts or stops
    // recording. Each pairs a fault with the balloon it must lead to.
    const Case cases[] = {
        {37, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(20))},
        {37, [](nvrsim::SimCommandKnob& k) { k.replyCode = 40; }, GetLangText(IDS_NO_RESPOND)},
        {37, [](nvrsim::SimCommandKnob& k) { k.payloadBytes = 7; }, GetLangText(IDS_RESPOND_FORMAT_ERROR)},
        {134, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(20))},
        {134, [](nvrsim::SimCommandKnob& k) { k.replyCode = 42; }, GetLangText(IDS_NO_RESPOND)},
        {41, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(20))},
    };
    for (const Case& c : cases) {
        nvr.knobs.clear();
        // A failed read shows as soon as the camera is selected, so its fault is set first and no
        // button is pressed. The count is compared because several cases share a text, and the
        // balloon of an earlier one could otherwise pass.
        if (c.code == 37) {
            c.arm(nvr.knobs[37]);
            const size_t before = balloons.shown.size();
            Reselect(kCamera);
            ASSERT_GT(balloons.shown.size(), before);
            EXPECT_EQ(balloons.Last(), c.balloon);
            continue;
        }
        Reselect(kCamera);
        // The write needs a good read before it, or the page would have no policy to apply; the
        // fault is therefore set after the camera has been read again.
        c.arm(nvr.knobs[c.code]);
        EXPECT_EQ(Apply(c.code == 41 ? Page::kApplyControl : Page::kApplyPolicy), c.balloon) << c.code;
    }
}

// The seconds before and after an event read on the lines of their labels, in both languages.
TEST_F(RecordPolicyPage, TheSecondsReadOnTheirLabelsLines)
{
    // Digits standing on a bar, whose foot is their baseline.
    state.cameras[kCamera].policy.preSeconds = 2;
    state.cameras[kCamera].policy.postSeconds = 20;
    for (pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        page.Drop();
        UseLanguage(language);
        // The layout with seconds is needed here, since the other one hides both boxes and there
        // would be nothing to measure.
        state.policyLayout = 1;
        page.Make(hub, 7);
        Drain();
        Select(kCamera);
        ASSERT_TRUE(Item(Page::kPre).IsWindowVisible());
        pagetest::ExpectEachLabelOnItsBoxsLine(*page, {{1213, Page::kPre}, {1214, Page::kPost}},
                                               pagetest::BaselineSlack(language));
    }
}

TEST_F(RecordPolicyPage, PhotographsInBothForms)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        page.Drop();
        UseLanguage(language);
        // The layout is set again on every turn, because the turn before it ended with the basic
        // one.
        state.policyLayout = 1;
        page.Make(hub, 7);
        Drain();
        // 0x26 is audio with two triggers and without the continuous bit, so the picture shows
        // event recording with its triggers open.
        state.cameras[kCamera].policy.flags = 0x26;
        Select(kCamera);
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "extended")));
        state.policyLayout = 0;
        // Another camera is selected so that the page reads a policy in the basic form and hides
        // the seconds before the second picture.
        Select(kOther);
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "basic")));
    }
}

}  // namespace
