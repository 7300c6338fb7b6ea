// The video-analysis page against nvrsim over TCP: what selecting a camera asks, the type box
// by record type and capability bits, switching analysis on or off, the analysis server's
// address, and storing the drawing in every record type.
#include "AnalyzeChoices.h"
#include "Analysis/AnalyzeDrawing.h"
#include "CDlgNVRCameraPeopleSet.h"
#include "CNVRCameraList.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "LabelLines.h"
#include "TabOrder.h"
#include "UserInput.h"
#include "ZSimMedia.h"
#include "ZSimSample.h"
#include "ZSimServer.h"
#include "textkeys/LangKeys.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using pagetest::PageFixture;
using Page = CDlgNVRCameraPeopleSet;

// 1001 is 0x03E9, which is how it appears in the payload bytes of the account request.
constexpr uint32_t kCamera = 1001;
constexpr uint32_t kOther = 1002;
constexpr uint32_t kAllKinds = 0x20 | 0x40 | 0x80 | 0x100 | 0x200;
// Lets the page ask for the analysis server's address, and with record type 3 also splits people
// counting, kind 1, into 0x10001 and 0x20001.
constexpr uint32_t kAddressQuery = 0x10;

// Drives the page by selections and notifications, then looks at its controls, at the requests
// nvrsim received and at the settings nvrsim holds. The helpers that act on the page drain before
// they return, so unless a test holds the replies back, its next line sees their effect.
class PeopleSetPage : public PageFixture {
protected:
    void SetUp() override
    {
        // Set before the base fixture starts. A test that changes the capabilities later does it
        // through hub.NVRAbility and makes the page anew.
        state.system.capabilities = 0x05 | kAllKinds | kAddressQuery;
        state.system.analysisCameras = 3;
        PageFixture::SetUp();
        Make();
    }
    void TearDown() override
    {
        // The page goes before the base fixture takes down what it was shown with, the hub among
        // it.
        page.Drop();
        PageFixture::TearDown();
    }

    // Also called by tests after page.Drop(), when a new page has to pick up another language or
    // other capabilities.
    void Make()
    {
        page.Create();
        page.Show(hub, 5);
        Drain();
    }
    // The lookup matches the image as well as the id, and the image changes when analysis is
    // switched, so both are tried. Null when the camera is under neither.
    HTREEITEM CameraItem(uint32_t id)
    {
        HTREEITEM item = model.FindTreeItem(&page->Tree(), id, kImageOn);
        return item != nullptr ? item : model.FindTreeItem(&page->Tree(), id, kImageOff);
    }
    // Gives the item's normal image and leaves the selected one aside. The camera has to be in the
    // tree.
    int TreeImage(uint32_t id)
    {
        int image = 0;
        int selected = 0;
        page->Tree().GetItemImage(CameraItem(id), image, selected);
        return image;
    }
    // Id 0 stands for the root group. Selecting the camera already selected sends no new request,
    // so tests that need a fresh record go through another camera first. The assertion ends this
    // helper, not the test that called it.
    void Select(uint32_t id)
    {
        HTREEITEM item = id != 0 ? CameraItem(id) : page->Tree().GetRootItem();
        ASSERT_NE(item, nullptr) << id;
        page->Tree().SelectItem(item);
        Drain();
    }
    CWnd& Item(int id) { return *page->GetDlgItem(id); }
    // The cast to a reference throws if the control is of another class, so a wrong id fails the
    // test instead of reading a wrong object.
    CTsWComboBox& Combo(int id) { return dynamic_cast<CTsWComboBox&>(Item(id)); }
    bool Shown(int id) { return Item(id).IsWindowVisible() != FALSE; }
    // Radios and check boxes are separate classes here. The pointer cast tries the radio first; a
    // control that is neither makes the second cast throw.
    bool Checked(int id)
    {
        CWnd& w = Item(id);
        if (auto* radio = dynamic_cast<CExRadio*>(&w))
            return radio->GetCheck() == BST_CHECKED;
        return dynamic_cast<CExCheckBox&>(w).GetCheck() == BST_CHECKED;
    }
    // Sends the page the notification a click would cause, without touching the button itself.
    // Check marks that differ afterwards were therefore set by the page's handler. A disabled
    // button does not stop the message either, so tests look at IsWindowEnabled separately.
    void Click(int id)
    {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id).GetSafeHwnd()));
        Drain();
    }
    // Setting the selection by code sends no notification, so the page is told of it by hand, as
    // if the user had picked the item. An index of -1 clears the selection first.
    void Choose(int combo, int index)
    {
        Combo(combo).SetCurSel(index);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(combo).GetSafeHwnd()));
        Drain();
    }
    // The kinds come from the items' data, so the expected lists hold whatever language the item
    // texts are in.
    std::vector<uint32_t> Kinds()
    {
        std::vector<uint32_t> kinds;
        for (int i = 0; i < Combo(Page::kType).GetCount(); ++i)
            kinds.push_back(static_cast<uint32_t>(Combo(Page::kType).GetItemData(i)));
        return kinds;
    }
    // 0 when nothing is selected; no item in the expected lists has that value.
    uint32_t SelectedKind()
    {
        const int selection = Combo(Page::kType).GetCurSel();
        return selection >= 0 ? static_cast<uint32_t>(Combo(Page::kType).GetItemData(selection)) : 0;
    }
    // Counts the requests since the fixture started, not since the last step, so later checks in a
    // test expect running totals.
    size_t Sent(uint16_t code) { return static_cast<size_t>(std::count(nvr.requests.begin(), nvr.requests.end(), code)); }
    // `before` is the number of balloons shown before the step. Without it an older balloon could
    // pass for the answer to this step.
    std::wstring LastBalloon(size_t before) { return balloons.shown.size() > before ? balloons.Last() : L""; }
    // Presses the button and lets the reply come; the balloon shown, empty for none.
    std::wstring Press(int id)
    {
        const size_t before = balloons.shown.size();
        Click(id);
        return LastBalloon(before);
    }

    // A stored people-counting drawing: a quadrilateral (corners stored top left, top right,
    // bottom left, bottom right), the scale rectangle, line 1 and the
    // direction.
    static nvrsim::SimAnalysis PeopleDrawing(uint32_t kind)
    {
        AnalyzeDrawRecord record{};
        record.Words[0] = kind;
        // Coordinates are ten-thousandths of the picture's width and height: 1000 is a tenth of
        // the way across. The helper functions give the first word of each shape, since the place
        // can depend on the kind.
        Place(record, analyze::QuadrilateralWord(kind), {1000, 1000, 9000, 1000, 1000, 9000, 9000, 9000});
        Place(record, analyze::ScaleRectWord(kind), {4000, 4000, 5000, 5500});
        Place(record, analyze::LineWord(kind, 0), {2000, 5000, 8000, 5000});
        // The line's coordinates and its enabled mark are kept apart: the words hold where it
        // lies, LineMask whether it counts.
        analyze::SetLineEnabled(record, 0, true);
        record.Direction = 1;
        return ToSim(record);
    }
    // Writes the values into consecutive words from `word` on, so a rectangle takes four and a
    // quadrilateral eight. They have to fit within the record.
    static void Place(AnalyzeDrawRecord& record, int word, std::initializer_list<uint32_t> values)
    {
        for (uint32_t value : values)
            record.Words[word++] = value;
    }
    // The simulator keeps the same words in its own structure. The whole array is copied, so its
    // array must be at least as long as the record's.
    static nvrsim::SimAnalysis ToSim(const AnalyzeDrawRecord& record)
    {
        nvrsim::SimAnalysis a;
        std::copy(std::begin(record.Words), std::end(record.Words), a.words.begin());
        a.lineMask = record.LineMask;
        a.direction = record.Direction;
        return a;
    }

    pagetest::PageHolder<Page> page;
};

TEST(AnalyzeChoices, KindsFollowTheRecordTypeAndTheCapabilityBits)
{
    // The record type limits the kinds and the capability bits pick among them. Type 0 gives
    // people counting whatever the bits say, and so does the unknown type 7. Kind 5 needs type 2
    // or higher: with all bits set, type 1 stops at kind 4. The split people kinds need type 3
    // together with the address bit.
    struct Case {
        uint8_t type;
        uint32_t capabilities;
        std::vector<uint32_t> kinds;
    };
    const Case cases[] = {
        {0, kAllKinds, {1}},
        {1, kAllKinds, {1, 2, 3, 4}},
        {2, kAllKinds, {1, 2, 3, 4, 5}},
        {3, kAllKinds, {1, 2, 3, 4, 5}},
        {3, kAllKinds | kAddressQuery, {0x10001, 0x20001, 2, 3, 4, 5}},
        {3, 0x20 | 0x100, {1, 4}},
        {2, 0x40 | 0x200, {2, 5}},
        {7, kAllKinds, {1}},
        {2, 0, {1}},  // nothing offered: people counting all the same
        {0, 0x40, {1}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> kinds;
        for (const AnalyzeChoice& choice : AnalyzeKindChoices(c.type, c.capabilities))
            kinds.push_back(choice.Value);
        EXPECT_EQ(kinds, c.kinds) << int(c.type) << " " << c.capabilities;
    }
}

TEST_F(PeopleSetPage, SelectingACameraAsksForTheAddressAndTheDrawing)
{
    EXPECT_FALSE(Shown(Page::kAddress));
    EXPECT_EQ(dynamic_cast<CTsStaticText&>(Item(Page::kTreeLabel)).GetText(), GetLangText(IDS_CAMERALIST) + L": 3");
    Select(kCamera);
    // One selection sends both requests, 150 for the analysis server's address and 147 for the
    // camera's drawing.
    EXPECT_EQ(Sent(150), 1u);
    EXPECT_EQ(Sent(147), 1u);
    const std::vector<uint8_t> asked = nvr.lastPayloads[147];
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0], 3);  // the page asks for the newest record type
    EXPECT_EQ(page->SelectedCamera(), kCamera);
    EXPECT_TRUE(page->RecordReceived());
    // nvrsim's address arrived: shown, writable, the label greyed.
    EXPECT_TRUE(Shown(Page::kAddress));
    EXPECT_TRUE(Shown(Page::kApplyAddress));
    EXPECT_EQ(Item(Page::kAddress).GetWindowText(), L"127.0.0.9");
    EXPECT_FALSE(Item(Page::kAddressLabel).IsWindowEnabled());
    // The page was made with the address bit, so plain kind 1 is replaced by its two separate
    // counts.
    EXPECT_EQ(Kinds(), (std::vector<uint32_t>{0x10001, 0x20001, 2, 3, 4, 5}));
    // Drawing is off after the first record; the people kinds' boxes show.
    EXPECT_TRUE(Checked(Page::kDrawOff));
    EXPECT_TRUE(Checked(Page::kPeopleQuad));
    EXPECT_TRUE(Checked(Page::kPeopleLines));
    EXPECT_TRUE(Shown(Page::kPeopleElement));
    // The list of elements is visible but greyed, because it is used for drawing and drawing is
    // off.
    EXPECT_FALSE(Item(Page::kPeopleElement).IsWindowEnabled());
    EXPECT_FALSE(Shown(Page::kHotElement));

    // The same camera again asks nothing; the root group is no camera.
    Select(kCamera);
    EXPECT_EQ(Sent(147), 1u);
    Select(0);
    // The root clears the selected camera, which hides the address and greys the buttons that
    // would write to a camera.
    EXPECT_EQ(page->SelectedCamera(), 0u);
    EXPECT_FALSE(Shown(Page::kAddress));
    EXPECT_FALSE(Item(Page::kApplyDrawing).IsWindowEnabled());
    EXPECT_FALSE(Item(Page::kAnalysisOn).IsWindowEnabled());
}

TEST_F(PeopleSetPage, WithoutTheAddressBitNoAddressIsAsked)
{
    // The old page goes before the bit is cleared, so that the page Make creates knows nothing of
    // it.
    page.Drop();
    hub.NVRAbility.Capabilities &= ~kAddressQuery;
    Make();
    Select(kCamera);
    EXPECT_EQ(Sent(150), 0u);
    EXPECT_EQ(Sent(147), 1u);
    EXPECT_FALSE(Shown(Page::kAddress));
    EXPECT_FALSE(Shown(Page::kApplyAddress));
    // Type 3 without the separate counts offers plain people counting.
    EXPECT_EQ(Kinds(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

// The page asks for type 3 whatever the NVR is, so the list of kinds has to follow the type in the
// reply, not the one in the request.
TEST_F(PeopleSetPage, TheTypeBoxFollowsTheRecordTypeTheNVRAnswers)
{
    state.settings.analysis[kCamera] = PeopleDrawing(1);
    struct Case {
        uint8_t type;
        std::vector<uint32_t> kinds;
        uint32_t selected;
    };
    // A people record of an NVR that offers only separate counts selects entries and exits.
    const Case cases[] = {{0, {1}, 1}, {1, {1, 2, 3, 4}, 1}, {2, {1, 2, 3, 4, 5}, 1}, {3, {0x10001, 0x20001, 2, 3, 4, 5}, 0x20001}};
    for (const Case& c : cases) {
        state.settings.analysisType = c.type;
        // Going by way of the other camera forces a new request; selecting the same camera twice
        // would leave the previous type's list in place.
        Select(kOther);
        Select(kCamera);
        EXPECT_EQ(Kinds(), c.kinds) << int(c.type);
        EXPECT_EQ(SelectedKind(), c.selected) << int(c.type);
    }
    // Type 0 falls back to its first item whatever is picked.
    state.settings.analysisType = 0;
    Select(kOther);
    Select(kCamera);
    // Leaves the box without a selection and reports the change, which is the hardest case for the
    // fallback: there is no item to read a kind from.
    Combo(Page::kType).SetCurSel(-1);
    Choose(Page::kType, -1);
    EXPECT_EQ(Combo(Page::kType).GetCurSel(), 0);
}

// The analysis type reads on the line of its label, in both languages.
TEST_F(PeopleSetPage, TheAnalysisTypeReadsOnItsLabelsLine)
{
    state.settings.analysis[kCamera] = PeopleDrawing(1);
    for (pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        // Made anew for each language, so that the page's texts and layout are built in it.
        page.Drop();
        UseLanguage(language);
        Make();
        Select(kCamera);
        // Without a selected item the box would show no text to compare with the label's line.
        ASSERT_GE(Combo(Page::kType).GetCurSel(), 0);
        pagetest::ExpectEachLabelOnItsBoxsLine(*page, {{Page::kTypeLabel, Page::kType}},
                                               pagetest::BaselineSlack(language));
    }
}

TEST_F(PeopleSetPage, KindControlsAndTheInvasionBoxes)
{
    // Kind 4 is intrusion. Its word 54 tells how the areas are given: 1 by lines, 0 by regions. 7
    // is neither, which leaves the page to choose.
    state.settings.analysis[kCamera].words[0] = 4;
    state.settings.analysis[kCamera].words[54] = 7;  // neither lines nor regions
    Select(kCamera);
    EXPECT_EQ(SelectedKind(), 4u);
    EXPECT_TRUE(Checked(Page::kInvadeLines));  // neither was checked: lines
    EXPECT_FALSE(Checked(Page::kInvadeRegions));
    EXPECT_TRUE(Shown(Page::kInvadeLineElement));
    EXPECT_FALSE(Shown(Page::kInvadeRegionElement));
    EXPECT_FALSE(Shown(Page::kPeopleQuad));
    // Swaps one element list for the other. The new one stays greyed until drawing is turned on.
    Click(Page::kInvadeRegions);
    EXPECT_FALSE(Shown(Page::kInvadeLineElement));
    EXPECT_TRUE(Shown(Page::kInvadeRegionElement));
    EXPECT_FALSE(Item(Page::kInvadeRegionElement).IsWindowEnabled());
    Click(Page::kDrawOn);
    EXPECT_TRUE(Item(Page::kInvadeRegionElement).IsWindowEnabled());
    EXPECT_TRUE(Item(Page::kClear).IsWindowEnabled());
    EXPECT_EQ(Combo(Page::kInvadeRegionElement).GetCount(), 11);
    EXPECT_EQ(Combo(Page::kInvadeLineElement).GetCount(), 11);
    EXPECT_EQ(Combo(Page::kPeopleElement).GetCount(), 9);

    // Another kind shows only its own boxes.
    Choose(Page::kType, 3);  // kind 3
    // The list is 0x10001, 0x20001, 2, 3, 4, 5, so index 3 holds kind 3 only because people
    // counting takes the first two places. With plain counting the same index would be kind 4.
    EXPECT_EQ(SelectedKind(), 3u);
    EXPECT_TRUE(Shown(Page::kFaceScale));
    // Drawing was on for intrusion a moment ago, yet the new kind's element list is greyed:
    // choosing a kind does not carry drawing over.
    EXPECT_FALSE(Item(Page::kFaceElement).IsWindowEnabled());
    EXPECT_FALSE(Shown(Page::kInvadeRegionElement));
    EXPECT_FALSE(Shown(Page::kInvadeLines));
}

// Apply has to answer in the type the NVR used, or the NVR would get a record of a size it did not
// send. The 32 bytes between 727 and 759 are as much as eight four-byte words, and word 188
// survives only from type 2 on.
TEST_F(PeopleSetPage, ApplyStoresTheDrawingInTheRecordTypeOfTheReply)
{
    struct Case {
        uint8_t type;
        uint32_t kind;
        size_t bytes;
    };
    const Case cases[] = {{0, 1, 151}, {1, 1, 727}, {2, 5, 759}, {3, 0x20001, 759}};
    for (const Case& c : cases) {
        nvrsim::SimAnalysis stored = PeopleDrawing(kAnalyzePeople);
        stored.words[0] = c.kind;
        // Each marked word holds its own index. Word 180 shows that the longer part came through,
        // word 188 that the part added with type 2 did.
        stored.words[180] = 180;
        stored.words[188] = 188;
        state.settings.analysis[kCamera] = stored;
        state.settings.analysisType = c.type;
        Select(kOther);
        Select(kCamera);
        // The first two types are left out here; both rows use people counting, and the stored
        // kind is checked below.
        if (c.type >= 2) {
            EXPECT_EQ(SelectedKind(), c.kind) << int(c.type);
        }
        // Removes the stored drawing, so that what is read back below can only be what apply
        // wrote.
        state.settings.analysis.erase(kCamera);
        EXPECT_EQ(Press(Page::kApplyDrawing), GetLangText(IDS_APPLY_SUCCESS)) << int(c.type);
        ASSERT_EQ(nvr.lastPayloads[145].size(), c.bytes) << int(c.type);
        EXPECT_EQ(nvr.lastPayloads[145][0], c.type);
        const nvrsim::SimAnalysis& written = state.settings.analysis[kCamera];
        for (uint32_t word = 1; word <= 37; ++word)
            EXPECT_EQ(written.words[word], stored.words[word]) << int(c.type) << " word " << word;
        EXPECT_EQ(written.lineMask, stored.lineMask);
        EXPECT_EQ(written.direction, stored.direction);
        // A type 0 record comes back as kind 1, the one kind that type offers.
        EXPECT_EQ(written.words[0], c.type == 0 ? 1u : c.kind);
        // Words beyond the shorter record arrive as zero, which shows that they were not sent.
        EXPECT_EQ(written.words[180], c.type == 0 ? 0u : 180u);
        EXPECT_EQ(written.words[188], c.type >= 2 ? 188u : 0u);
    }
}

TEST_F(PeopleSetPage, AQuadrilateralClickedInTheVideoChildIsStoredByApply)
{
    state.settings.analysisType = 2;
    Select(kCamera);
    // In a window of 100 by 100 pixels one pixel is 100 units, so a click at 10 is stored as 1000
    // and one at 90 as 9000.
    page->Video().MoveWindow(0, 0, 100, 100, TRUE);
    // Drawing is off: clicks draw nothing.
    page->Video().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(page->Video().GetDrawRecord().Words[1], 0u);
    Click(Page::kDrawOn);
    ASSERT_EQ(Combo(Page::kPeopleElement).GetCurSel(), 0);  // the quadrilateral
    // Clicked round the outline but stored row by row: the third click, at 90,90, ends in words 7
    // and 8, and the fourth, at 10,90, in words 5 and 6.
    for (POINT p : {POINT{10, 10}, POINT{90, 10}, POINT{90, 90}, POINT{10, 90}})
        page->Video().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(Press(Page::kApplyDrawing), GetLangText(IDS_APPLY_SUCCESS));
    ASSERT_EQ(nvr.lastPayloads[145].size(), 759u);
    const uint32_t corners[8] = {1000, 1000, 9000, 1000, 1000, 9000, 9000, 9000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(state.settings.analysis[kCamera].words[static_cast<size_t>(1 + i)], corners[i]) << "word " << 1 + i;

    // Clear takes the quadrilateral away; Undo brings back what was loaded (nothing).
    Click(Page::kClear);
    // Applying after Clear writes the emptied drawing, so the corners stored a moment ago become
    // zero at the NVR too.
    EXPECT_EQ(Press(Page::kApplyDrawing), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_EQ(state.settings.analysis[kCamera].words[1], 0u);
    for (POINT p : {POINT{20, 20}, POINT{80, 20}, POINT{80, 80}, POINT{20, 80}})
        page->Video().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    // 20 pixels are 2000 units. The new corners are in the child's record alone, as apply has not
    // been pressed again.
    EXPECT_EQ(page->Video().GetDrawRecord().Words[1], 2000u);
    Click(Page::kUndo);
    EXPECT_EQ(page->Video().GetDrawRecord().Words[1], 0u);
}

// Two ways an apply can fail have different texts: a reply under a code the page does not expect
// counts as no response, while a refusal names the NVR's error.
TEST_F(PeopleSetPage, RepliesUnderAnotherCodeOrRefusedAreReported)
{
    Select(kCamera);
    nvr.knobs[145].replyCode = 999;
    EXPECT_EQ(Press(Page::kApplyDrawing), GetLangText(IDS_NO_RESPOND));
    // Resets the knob first; otherwise the refusal would also come under the wrong code and be
    // reported as no response.
    nvr.knobs[145] = {};
    nvr.knobs[145].refuseWith = 5;
    EXPECT_EQ(Press(Page::kApplyDrawing), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(5)));
    nvr.knobs[141].replyCode = 999;
    EXPECT_EQ(Press(Page::kApplySwitch), GetLangText(IDS_NO_RESPOND));
    nvr.knobs[141] = {};
    nvr.knobs[141].refuseWith = 5;
    EXPECT_EQ(Press(Page::kApplySwitch), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(5)));

    // The drawing under another code: nothing received, the drawing controls stay off.
    nvr.knobs[147].replyCode = 999;
    const size_t before = balloons.shown.size();
    Select(kOther);
    EXPECT_EQ(LastBalloon(before), GetLangText(IDS_NO_RESPOND));
    EXPECT_FALSE(page->RecordReceived());
    EXPECT_FALSE(Item(Page::kApplyDrawing).IsWindowEnabled());
    // Now the address reply is the wrong one and the drawing's is right again. The failure is
    // reported, but the two requests stand apart, so the record still counts as received.
    nvr.knobs[150].replyCode = 999;
    nvr.knobs[147] = {};
    const size_t again = balloons.shown.size();
    Select(kCamera);
    EXPECT_EQ(LastBalloon(again), GetLangText(IDS_NO_RESPOND));
    EXPECT_TRUE(page->RecordReceived());
}

TEST_F(PeopleSetPage, RepliesToAnEarlierCameraAreIgnored)
{
    // The earlier camera is given intrusion, so that using its late reply would show the wrong
    // boxes and fail the checks below.
    state.settings.analysis[kOther].words[0] = 4;
    // Both selections send their requests while no reply comes back, so the replies for the first
    // camera arrive when the second is already selected.
    server->holdReplies = true;
    Select(kOther);
    Select(kCamera);
    server->holdReplies = false;
    server->ReleaseHeld(false);
    Drain();
    // Only the second camera's record counts: people counting, not invasion.
    EXPECT_EQ(page->SelectedCamera(), kCamera);
    EXPECT_TRUE(page->RecordReceived());
    EXPECT_TRUE(Shown(Page::kPeopleQuad));
    EXPECT_FALSE(Shown(Page::kInvadeLines));
}

TEST_F(PeopleSetPage, SwitchingAnalysisOnStartsTheVideoOnlyAfterTheReply)
{
    Select(kCamera);
    EXPECT_EQ(TreeImage(kCamera), kImageOff);
    EXPECT_TRUE(Checked(Page::kAnalysisOff));
    Click(Page::kAnalysisOn);
    // The message reached only the page, so it is the page that takes the mark off the other
    // radio.
    EXPECT_FALSE(Checked(Page::kAnalysisOff));
    server->holdReplies = true;
    Click(Page::kApplySwitch);
    // The NVR has already carried out the change; only its reply is held. The page must wait for
    // that reply and not take the request as done.
    EXPECT_EQ(state.cameras[kCamera].analysis, 1);
    EXPECT_EQ(Sent(139), 0u);  // no account asked before the NVR said yes
    server->holdReplies = false;
    const size_t before = balloons.shown.size();
    server->ReleaseHeld(false);
    Drain();
    EXPECT_EQ(LastBalloon(before), GetLangText(IDS_APPLY_SUCCESS));
    // The reply updates the model and the tree's image as well as the video, so the three agree on
    // the camera's state.
    EXPECT_EQ(model.GetCameraStatus(kCamera)->Analysis, 1u);
    EXPECT_EQ(TreeImage(kCamera), kImageOn);
    EXPECT_EQ(Sent(139), 1u);  // the video child starts for the camera
    // Four bytes, high byte first: 0x03 times 256 plus 0xE9, which is 233, makes 1001.
    EXPECT_EQ(nvr.lastPayloads[139], (std::vector<uint8_t>{0, 0, 0x03, 0xE9}));
    EXPECT_TRUE(Checked(Page::kAnalysisOn));

    Click(Page::kAnalysisOff);
    EXPECT_EQ(Press(Page::kApplySwitch), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_EQ(state.cameras[kCamera].analysis, 0);
    EXPECT_EQ(TreeImage(kCamera), kImageOff);
}

// Each pair of radios is one stop that the arrows choose along, as clicks do, and the page
// answers as to a click: analysis on is what its apply writes, drawing on opens the element list
// and Clear, regions show their own list, and apply writes lines or regions in the drawing.
TEST_F(PeopleSetPage, ArrowsChooseEachPairOfRadiosAsClicksDo)
{
    state.settings.analysis[kCamera].words[0] = 4;   // intrusion
    state.settings.analysis[kCamera].words[54] = 1;  // by lines
    const HWND tree = page->Tree().GetSafeHwnd();
    // Uses real mouse input, unlike Select, and so has to wait until both the selection and the
    // camera's record have come.
    ASSERT_EQ(uidrive::Click(tree, pagetest::TreeItemPoint(page->Tree(), CameraItem(kCamera))), tree);
    ASSERT_TRUE(Settle([this] { return page->SelectedCamera() == kCamera && page->RecordReceived(); }));
    const auto window = [this](int id) { return Item(id).GetSafeHwnd(); };
    // Gives the id of the control that has the focus after the key, which is how the checks see
    // where an arrow or Tab led.
    const auto press = [](uidrive::Key key) {
        uidrive::PressKey(key);
        return ::GetDlgCtrlID(::GetFocus());
    };

    // Analysis is off for the camera: Tab lands on off.
    ASSERT_EQ(pagetest::TabInto({window(Page::kAnalysisOn), window(Page::kAnalysisOff)}), window(Page::kAnalysisOff));
    EXPECT_EQ(press(uidrive::Key::left), Page::kAnalysisOn);
    EXPECT_TRUE(Checked(Page::kAnalysisOn));
    EXPECT_FALSE(Checked(Page::kAnalysisOff));
    // Tab goes from the chosen radio straight to the apply button without stopping at the other
    // radio.
    EXPECT_EQ(press(uidrive::Key::tab), Page::kApplySwitch);
    press(uidrive::Key::space);
    Drain();
    EXPECT_EQ(state.cameras[kCamera].analysis, 1);

    // Drawing is off after the record came.
    ASSERT_EQ(pagetest::TabInto({window(Page::kDrawOn), window(Page::kDrawOff)}), window(Page::kDrawOff));
    EXPECT_FALSE(Item(Page::kInvadeLineElement).IsWindowEnabled());
    EXPECT_EQ(press(uidrive::Key::down), Page::kDrawOn);  // round the pair's end
    EXPECT_TRUE(Checked(Page::kDrawOn));
    EXPECT_FALSE(Checked(Page::kDrawOff));
    EXPECT_TRUE(Item(Page::kInvadeLineElement).IsWindowEnabled());
    EXPECT_TRUE(Item(Page::kClear).IsWindowEnabled());

    // The drawing is by lines.
    ASSERT_EQ(pagetest::TabInto({window(Page::kInvadeLines), window(Page::kInvadeRegions)}),
              window(Page::kInvadeLines));
    // The arrow both moves the focus and chooses, so the page swaps the element lists with no
    // further key.
    EXPECT_EQ(press(uidrive::Key::right), Page::kInvadeRegions);
    EXPECT_TRUE(Checked(Page::kInvadeRegions));
    EXPECT_FALSE(Checked(Page::kInvadeLines));
    EXPECT_TRUE(Shown(Page::kInvadeRegionElement));
    EXPECT_FALSE(Shown(Page::kInvadeLineElement));
    // Reached by Tab like the rest, so the drawing is applied without the mouse.
    ASSERT_EQ(pagetest::TabInto({window(Page::kApplyDrawing)}), window(Page::kApplyDrawing));
    press(uidrive::Key::space);
    Drain();
    // Was 1, by lines, before the arrow; 0 is by regions.
    EXPECT_EQ(state.settings.analysis[kCamera].words[54], 0u);
}

// Takes four plain decimal numbers with no leading zero. A last number of 0, the all-zero and the
// all-255 address, a missing number, one above 255, a host name and an empty text are refused
// before anything is sent.
TEST_F(PeopleSetPage, OnlyAValidHostAddressIsSent)
{
    Select(kCamera);
    struct Case {
        const wchar_t* text;
        uint32_t stored;  // 0: refused
    };
    const Case cases[] = {{L"10.1.2.3", 0x0A010203}, {L"10.1.2.0", 0}, {L"0.0.0.0", 0}, {L"255.255.255.255", 0},
                          {L"10.1.2", 0},            {L"010.1.2.3", 0}, {L"10.1.2.256", 0}, {L"host", 0},
                          {L"", 0},                  {L"192.168.1.254", 0xC0A801FE}};
    for (const Case& c : cases) {
        // A known value and an erased payload before each row, so a refused address shows as 1
        // left unchanged and no request, whatever the row before it did.
        state.settings.analysisServer = 1;
        nvr.lastPayloads.erase(149);
        Item(Page::kAddress).SetWindowText(c.text);
        const std::wstring balloon = Press(Page::kApplyAddress);
        // An accepted address shows no balloon, unlike the page's other two apply buttons, which
        // report success.
        EXPECT_EQ(balloon, c.stored != 0 ? L"" : GetLangText(IDS_IP_INVALID)) << c.text;
        EXPECT_EQ(nvr.lastPayloads.count(149), c.stored != 0 ? 1u : 0u) << c.text;
        EXPECT_EQ(state.settings.analysisServer, c.stored != 0 ? c.stored : 1u) << c.text;
    }
}

TEST_F(PeopleSetPage, LeavingThePageForgetsTheCamera)
{
    Select(kCamera);
    ASSERT_EQ(page->SelectedCamera(), kCamera);
    // The page was shown as page 5, so making 7 active hides it. The selection and the video
    // child's camera both have to go, or the child would keep a camera for a page no one sees.
    hub.SetActivePage(7);
    Drain();
    EXPECT_FALSE(page->IsWindowVisible());
    EXPECT_EQ(page->SelectedCamera(), 0u);
    EXPECT_EQ(page->Video().GetCamera(), 0u);
    hub.SetActivePage(5);
    Drain();
    EXPECT_TRUE(page->IsWindowVisible());
}


// The page over the camera's live picture: nvrsim hands out the temporary account, zsim at the
// NVR's address streams a 1080p picture, and the video child's own server manager brings it.
class PeopleSetLive : public PeopleSetPage {
protected:
    // The camera, its drawing and the media state are laid down before the page is made. The media
    // server starts afterwards, but its port reaches the hub before a test selects a camera, which
    // is when the video child first needs it.
    void SetUp() override
    {
        state.cameras[kCamera].analysis = 1;
        state.settings.analysis[kCamera] = Drawing();
        zstate = zsim::SampleState(ANALYSIS_FRAMES_DIR);
        zstate.user = state.settings.tmpUser;
        zstate.password = state.settings.tmpPassword;
        // The media service knows the camera by the number the NVR uses, so the child can open it
        // under the id that was selected.
        zstate.cameras = {{1, "analysed", "SN-1001", kCamera, 11, 3, 4, {1, 2, 3}}};
        const std::vector<uint8_t> picture = zsim::ReadFile(std::string(ANALYSIS_FRAMES_DIR) + "/high_1920x1080.h264");
        zstate.frames = {zsim::MakeFrame(zsim::kTypeH264, picture), zsim::MakeFrame(zsim::kTypeH264, picture)};
        PeopleSetPage::SetUp();
        media = std::make_unique<zsim::ZSimServer>(zstate);
        const uint16_t mediaPort = media->Start(0);
        ASSERT_NE(mediaPort, 0);
        hub.NVRAbility.MediaPort = mediaPort;
    }
    void TearDown() override
    {
        // The page, with the video child in it, goes before the media server it may still be
        // streaming from. The base class drops the page once more.
        page.Drop();
        media.reset();
        PeopleSetPage::TearDown();
    }

    // One record holding areas of three kinds: people counting (entries and exits), heat map
    // and intrusion regions; the type box picks which are shown.
    static nvrsim::SimAnalysis Drawing()
    {
        AnalyzeDrawRecord record{};
        const nvrsim::SimAnalysis people = PeopleDrawing(kAnalyzePeopleInOut);
        std::copy(people.words.begin(), people.words.end(), std::begin(record.Words));
        // Bits 0 and 1 turn on both lines. The record from PeopleDrawing had only the first, and
        // the second is placed below.
        record.LineMask = 0x03;
        record.Direction = people.direction;
        Place(record, analyze::LineWord(kAnalyzePeopleInOut, 1), {2000, 7000, 8000, 6500});
        Place(record, analyze::QuadrilateralWord(kAnalyzeHotLine), {2500, 2000, 7500, 2500, 3000, 7500, 7000, 8000});
        Place(record, analyze::ScaleRectWord(kAnalyzeHotLine), {500, 500, 1500, 2000});
        // The kind is intrusion while the regions are placed and enabled, and is put back at the
        // end.
        record.Words[0] = kAnalyzeInvade;
        Place(record, analyze::RegionWord(0), {1000, 2000, 4000, 2000, 1000, 6000, 4000, 6000});
        Place(record, analyze::RegionWord(1), {6000, 3000, 9000, 3500, 5500, 8000, 8500, 9000});
        analyze::SetRegionEnabled(record, 0, true);
        analyze::SetRegionEnabled(record, 1, true);
        Place(record, analyze::ScaleRectWord(kAnalyzeInvade), {4500, 4500, 5500, 5500});
        // The kind left here is the one the type box selects when the record arrives, so the
        // pictures start with people counting.
        record.Words[0] = kAnalyzePeopleInOut;
        return ToSim(record);
    }
    bool WaitForPicture()
    {
        return Settle([&] { return page->Video().GetBackground() != nullptr; }, 100);
    }
    // Searches by the item's data because a kind's place in the list depends on what the NVR
    // offers. A kind that is not offered is reported as a failure, and the selection stays as it
    // was.
    void ChooseKind(uint32_t kind)
    {
        for (int i = 0; i < Combo(Page::kType).GetCount(); ++i)
            if (Combo(Page::kType).GetItemData(i) == kind)
                return Choose(Page::kType, i);
        ADD_FAILURE() << kind;
    }

    zsim::ZState zstate;
    std::unique_ptr<zsim::ZSimServer> media;
};

// One pass per language over a single running media server; the page is made anew, so each pass
// logs in and waits for its own first picture.
TEST_F(PeopleSetLive, TheLivePictureIsTheBackgroundOfTheDrawnAreas)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        page.Drop();
        UseLanguage(language);
        Make();
        // Taken before a camera is selected, as the page looks when it is opened.
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "nocamera")));
        Select(kCamera);
        EXPECT_EQ(TreeImage(kCamera), kImageOn);
        ASSERT_TRUE(WaitForPicture());
        // Message 118 (the out count, then the in count): the counts appear over the
        // people-counting areas.
        media->Push(118, {0, 0, 0, 7, 0, 0, 0, 12});
        // The counts come over the media connection, apart from the page's own requests, so
        // draining those would not be enough.
        ASSERT_TRUE(Settle([&] { return page->Video().HasResult(); }));
        EXPECT_EQ(page->Video().GetInCount(), 12u);
        EXPECT_EQ(page->Video().GetOutCount(), 7u);
        EXPECT_EQ(SelectedKind(), static_cast<uint32_t>(kAnalyzePeopleInOut));
        Click(Page::kPeopleScale);
        Click(Page::kPeopleDirection);
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "people")));
        // The record already holds areas for this kind, so a new choice in the box is enough to
        // draw them over the same picture.
        ChooseKind(kAnalyzeHotLine);
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "heatmap")));
        ChooseKind(kAnalyzeInvade);
        Click(Page::kInvadeRegions);
        // With drawing on, the element list and Clear are enabled in the picture that follows.
        Click(Page::kDrawOn);
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "regions")));
        // Drawing() places no areas for this kind or the next, so these pictures show their
        // controls over the camera's picture.
        ChooseKind(kAnalyzeFaceLine);
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "faceline")));
        ChooseKind(kAnalyzeLostLine);
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "lostline")));
    }
}

}  // namespace
