// The camera quality page against nvrsim over TCP: which controls a camera's configuration
// enables, what apply and apply-to write and read back, the recommended bit rates, the NVR's
// bit-rate ceiling, and replies that refuse, stay away or cannot be read.
#include "CDlgNVRApplyToCamera.h"
#include "CameraConfigs.h"
#include "CDlgNVRCameraCommonSet.h"
#include "CNVRCameraList.h"
#include "CfgErrorText.h"
#include "FocusRound.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TabOrder.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "VideoParamTables.h"
#include "textkeys/LangKeys.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using grouptest::FindData;
using grouptest::WhenPopupOpens;
using pagetest::PageFixture;

constexpr uint32_t kOnvif = 1000;  // camera kind 16
constexpr uint32_t kPlain = 1001;  // camera kind 1
constexpr uint32_t kOther = 1002;  // camera kind 1

uint32_t Word(const std::vector<uint8_t>& p, size_t at)
{
    return static_cast<uint32_t>(p.at(at)) << 24 | static_cast<uint32_t>(p.at(at + 1)) << 16 |
           static_cast<uint32_t>(p.at(at + 2)) << 8 | p.at(at + 3);
}

// One record of a SetCameraCfg request as it arrived.
struct Written {
    uint32_t id;
    uint8_t flags;
    uint32_t server, mobile, record;
    uint8_t timeSync, fixedTcp, mode;
};

std::vector<Written> ReadWrite(const std::vector<uint8_t>& p)
{
    std::vector<Written> out;
    const uint32_t count = Word(p, 0);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 4 + i * 30;
        out.push_back({Word(p, at), p.at(at + 4), Word(p, at + 5), Word(p, at + 9), Word(p, at + 13), p.at(at + 17),
                       p.at(at + 18), p.at(at + 19)});
    }
    return out;
}

class CameraQualityPage : public PageFixture {
protected:
    void SetUp() override
    {
        // A plain camera with the four high-definition variants (legacy frame rates); the ONVIF
        // camera with stream capability words (extended rates up to 30).
        grouptest::ConfigureCamera(state, kPlain, 0x00, 0x000F, 0, 0);
        grouptest::ConfigureCamera(state, kOther, 0x00, 0x000F, 0, 0);
        grouptest::ConfigureCamera(state, kOnvif, 0x03, 0xFFFF, 0x1E000000 | (1u << 6) | (1u << 4),
                                   0x0F000000 | (1u << 4) | 1u);
        PageFixture::SetUp();
        MakePage();
    }
    void TearDown() override
    {
        page.Drop();
        PageFixture::TearDown();
    }

    void MakePage()
    {
        page.Create();
        Activate();
    }
    void Activate()
    {
        page.Show(hub, 4);
    }
    // Selects the camera in the tree, as a click does, and lets its configuration arrive.
    void Select(uint32_t id)
    {
        HTREEITEM item = id == 0 ? page->Tree().GetRootItem() : FindData(page->Tree(), id, true);
        ASSERT_NE(item, nullptr) << id;
        page->Tree().SelectItem(item);
        Drain();
    }

    // A press on the camera's item in the tree, which takes the focus; its configuration arrives.
    void ClickCamera(uint32_t id)
    {
        const HTREEITEM item = FindData(page->Tree(), id, true);
        ASSERT_NE(item, nullptr) << id;
        const HWND tree = page->Tree().GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(tree, pagetest::TreeItemPoint(page->Tree(), item)), tree);
        Drain();
    }

    // Picks the entry with this item data in a combo box as a user does.
    void Choose(CTsWComboBox& box, uint32_t data)
    {
        for (int i = 0; i < box.GetCount(); ++i)
            if (box.GetItemData(i) == data) {
                box.SetCurSel(i);
                page->SendMessage(WM_COMMAND, MAKEWPARAM(box.GetDlgCtrlID(), CBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
                return;
            }
        ADD_FAILURE() << "no entry " << data;
    }
    static uint32_t Chosen(const CTsWComboBox& box)
    {
        const int index = box.GetCurSel();
        return index < 0 ? 0 : box.GetItemData(index);
    }
    void Click(CWnd& button) { page->SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), 0); }

    // Presses apply-to, ticks these cameras in the picker and confirms.
    void ApplyTo(std::vector<uint32_t> ticked)
    {
        WhenPopupOpens<CDlgNVRApplyToCamera>([ticked](CDlgNVRApplyToCamera& picker) {
            for (uint32_t id : ticked)
                picker.Tree().SetCheck(FindData(picker.Tree(), id, true));
            picker.OnOK();
        });
        page->OnApplyTo();
        Drain();
    }

    pagetest::PageHolder<CDlgNVRCameraCommonSet> page;
};

TEST_F(CameraQualityPage, EnablesControlsByCameraKindCapabilityAndStreamMode)
{
    struct Case {
        uint32_t camera;
        bool flag;
        uint8_t mode;
        bool record, server, mobile, radios, timeSync;
        int layout;
    };
    const Case cases[] = {
        {kPlain, true, 0, true, true, true, false, true, 0},
        {kPlain, false, 0, true, true, true, false, true, 0},
        {kOnvif, false, 3, true, false, false, false, false, 0},
        {kOnvif, true, 0, true, false, true, false, false, 0},
        {kOnvif, true, 1, true, false, false, false, false, 0},
        {kOnvif, true, 2, true, false, true, true, false, 1},
        {kOnvif, true, 3, true, true, true, false, false, 0},
        {kOnvif, true, 7, true, true, true, false, false, 0},
    };
    for (const Case& c : cases) {
        state.settings.cameraConfig[c.camera].split = c.mode;
        hub.NVRAbility.Capabilities = c.flag ? 0x01 : 0x00;
        Activate();
        EXPECT_FALSE(page->ApplyButton().IsWindowEnabled());  // nothing selected yet
        Select(c.camera);
        ASSERT_TRUE(page->Loaded());
        const std::string where = std::to_string(c.camera) + " flag " + std::to_string(c.flag) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(page->RecordStream().resolution.IsWindowEnabled() != 0, c.record) << where;
        EXPECT_EQ(page->RecordStream().bitRate.IsWindowEnabled() != 0, c.record) << where;
        EXPECT_EQ(page->ServerStream().resolution.IsWindowEnabled() != 0, c.server) << where;
        EXPECT_EQ(page->MobileStream().frameRate.IsWindowEnabled() != 0, c.mobile) << where;
        EXPECT_EQ(page->SourceRadio(1).IsWindowEnabled() != 0, c.radios) << where;
        EXPECT_EQ(page->TimeSyncBox().IsWindowEnabled() != 0, c.timeSync) << where;
        EXPECT_EQ(page->SourceLayout(), c.layout) << where;
        EXPECT_EQ(page->SourceRadio(0).IsWindowVisible() != 0, c.layout == 1) << where;
        EXPECT_EQ(page->ServerStream().resolution.IsWindowVisible() != 0, c.layout == 0) << where;
        EXPECT_TRUE(page->FixedTcpBox().IsWindowEnabled()) << where;
        EXPECT_TRUE(page->ApplyToButton().IsWindowEnabled()) << where;
    }
}

TEST_F(CameraQualityPage, ShowsTheStoredSettingsOnTheOfferedEntries)
{
    Select(kPlain);
    // Legacy scheme: resolutions 8, 9, 7, 4 and the paired rates.
    EXPECT_EQ(page->RecordStream().resolution.GetCount(), 4);
    EXPECT_EQ(page->RecordStream().frameRate.GetCount(), 10);
    EXPECT_EQ(Chosen(page->RecordStream().resolution), 8u);
    EXPECT_EQ(Chosen(page->RecordStream().frameRate), 30u);
    EXPECT_EQ(page->RecordStream().bitRate.GetPos(), 2000);
    EXPECT_EQ(Chosen(page->ServerStream().resolution), 7u);
    EXPECT_EQ(Chosen(page->MobileStream().resolution), 4u);
    EXPECT_EQ(Chosen(page->MobileStream().frameRate), 10u);
    EXPECT_EQ(page->TimeSyncBox().GetCheck(), 1);
    EXPECT_EQ(page->FixedTcpBox().GetCheck(), 0);

    // A stored 25 in the legacy scheme shows as 30/25 and is no change of the user's.
    state.settings.cameraConfig[kOther].video[2] = PackVideoParam(8, 25, 2000);
    Select(kOther);
    EXPECT_EQ(Chosen(page->RecordStream().frameRate), 30u);
    nvr.lastPayloads.clear();
    page->OnApply();
    Drain();
    EXPECT_EQ(nvr.lastPayloads.count(60), 0u);

    // Extended scheme: the stream words' resolutions and rates up to the word's 30.
    Select(kOnvif);
    EXPECT_EQ(page->RecordStream().resolution.GetCount(), 2);
    EXPECT_EQ(Chosen(page->RecordStream().resolution), 26u);
    EXPECT_EQ(Chosen(page->RecordStream().frameRate), 25u);
    EXPECT_EQ(page->MobileStream().frameRate.GetCount(), 15);  // 15 .. 1: the sub word says 15
    EXPECT_EQ(page->TimeSyncBox().GetCheck(), 0);  // ONVIF cameras keep their own clock
}

// A bit-rate slider is reached by Tab and moved by the keys of a trackbar; Space on Apply then
// writes what the keys chose.
TEST_F(CameraQualityPage, TheBitRateSliderIsReachedByTabAndMovedByKeys)
{
    Select(kPlain);
    CTsSliderCtrl& slider = page->RecordStream().bitRate;
    ASSERT_EQ(uidrive::Click(page->GetSafeHwnd(), POINT{2, 2}), page->GetSafeHwnd());
    for (int press = 0; press < 30 && ::GetFocus() != slider.GetSafeHwnd(); ++press)
        uidrive::PressKey(uidrive::Key::tab);
    ASSERT_EQ(::GetFocus(), slider.GetSafeHwnd());
    const int top = page->SliderTop();
    struct Step {
        uidrive::Key key;
        int pos;
    };
    const Step steps[] = {
        {uidrive::Key::end, top},       {uidrive::Key::home, 5},         {uidrive::Key::right, 6},
        {uidrive::Key::down, 7},        {uidrive::Key::up, 6},           {uidrive::Key::left, 5},
        {uidrive::Key::left, 5},        {uidrive::Key::page_down, 15},   {uidrive::Key::page_up, 5},
        {uidrive::Key::page_down, 15},
    };
    for (const Step& step : steps) {
        uidrive::PressKey(step.key);
        EXPECT_EQ(slider.GetPos(), step.pos);
    }
    for (int press = 0; press < 30 && ::GetFocus() != page->ApplyButton().GetSafeHwnd(); ++press)
        uidrive::PressKey(uidrive::Key::tab);
    ASSERT_EQ(::GetFocus(), page->ApplyButton().GetSafeHwnd());
    nvr.lastPayloads.clear();
    uidrive::PressKey(uidrive::Key::space);
    Drain();
    ASSERT_EQ(nvr.lastPayloads.count(60), 1u);
    EXPECT_EQ(ReadWrite(nvr.lastPayloads.at(60)).at(0).record, PackVideoParam(8, 30, 15));
}

TEST_F(CameraQualityPage, ALockedCameraShowsItsValuesWithEverySettingDisabled)
{
    state.settings.cameraConfig[kPlain].split = 0xF0;
    Select(kPlain);
    EXPECT_EQ(Chosen(page->RecordStream().resolution), 8u);
    for (CDlgNVRCameraCommonSet::Stream* s : {&page->RecordStream(), &page->ServerStream(), &page->MobileStream()}) {
        EXPECT_FALSE(s->resolution.IsWindowEnabled());
        EXPECT_FALSE(s->frameRate.IsWindowEnabled());
        EXPECT_FALSE(s->bitRate.IsWindowEnabled());
    }
    EXPECT_FALSE(page->TimeSyncBox().IsWindowEnabled());
    EXPECT_FALSE(page->FixedTcpBox().IsWindowEnabled());
    EXPECT_FALSE(page->ApplyButton().IsWindowEnabled());
    EXPECT_FALSE(page->ApplyToButton().IsWindowEnabled());
}

TEST_F(CameraQualityPage, ApplyWritesAChangeAndReadsItBack)
{
    Select(kPlain);
    nvr.lastPayloads.clear();
    page->OnApply();
    Drain();
    EXPECT_EQ(nvr.lastPayloads.count(60), 0u);  // nothing changed: nothing sent
    EXPECT_TRUE(balloons.shown.empty());

    Choose(page->RecordStream().resolution, 7);
    // A user's choice moves the slider to the recommendation: D1 at 30 gives (1000 + 250) / 2.
    EXPECT_EQ(page->RecordStream().bitRate.GetPos(), 625);
    page->FixedTcpBox().SetCheck(1);
    page->TimeSyncBox().SetCheck(0);
    page->OnApply();
    Drain();
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_APPLY_SUCCESS));
    const std::vector<Written> written = ReadWrite(nvr.lastPayloads.at(60));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].id, kPlain);
    EXPECT_EQ(written[0].flags, 0x17);
    EXPECT_EQ(written[0].record, PackVideoParam(7, 30, 625));
    EXPECT_EQ(written[0].timeSync, 0);
    EXPECT_EQ(written[0].fixedTcp, 1);
    EXPECT_EQ(written[0].mode, 0);
    EXPECT_EQ(state.settings.cameraConfig[kPlain].video[2], PackVideoParam(7, 30, 625));
    // Read back: the NVR's values on the page.
    EXPECT_EQ(nvr.lastPayloads.count(62), 1u);
    EXPECT_EQ(Chosen(page->RecordStream().resolution), 7u);
    EXPECT_EQ(page->RecordStream().bitRate.GetPos(), 625);
    EXPECT_EQ(page->FixedTcpBox().GetCheck(), 1);

    // Unticking fixed TCP travels as 2.
    page->FixedTcpBox().SetCheck(0);
    page->OnApply();
    Drain();
    EXPECT_EQ(ReadWrite(nvr.lastPayloads.at(60))[0].fixedTcp, 2);
}

TEST_F(CameraQualityPage, StreamModeTwoSendsTheSourceInTheModeByte)
{
    state.settings.cameraConfig[kOnvif].split = 0x02;
    hub.NVRAbility.Capabilities = 0x01;
    Activate();
    Select(kOnvif);
    ASSERT_EQ(page->SourceLayout(), 1);
    EXPECT_EQ(page->SourceRadio(0).GetCheck(), 1);
    Click(page->SourceRadio(1));
    EXPECT_EQ(page->SourceRadio(0).GetCheck(), 0);
    EXPECT_EQ(page->SourceRadio(1).GetCheck(), 1);
    page->OnApply();
    Drain();
    const std::vector<Written> written = ReadWrite(nvr.lastPayloads.at(60));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].flags, 0x12);  // no media-server setting, no 0x04 for ONVIF cameras
    EXPECT_EQ(written[0].mode, 0x10);
    EXPECT_EQ(state.settings.cameraConfig[kOnvif].split, 0x12);
    EXPECT_EQ(page->SourceRadio(1).GetCheck(), 1);  // read back
}

TEST_F(CameraQualityPage, ApplyToWritesTheTickedCameras)
{
    hub.NVRAbility.Capabilities = 0x01;
    Activate();
    Select(kPlain);
    nvr.lastPayloads.clear();
    ApplyTo({kPlain});  // only the shown camera, unchanged: nothing
    EXPECT_EQ(nvr.lastPayloads.count(60), 0u);

    ApplyTo({kPlain, kOther, kOnvif});
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_APPLY_SUCCESS));
    const std::vector<Written> written = ReadWrite(nvr.lastPayloads.at(60));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].id, kOnvif);  // tree order
    // An ONVIF target takes the shown camera's stream mode (0): no media-server setting, no 0x04.
    EXPECT_EQ(written[0].flags, 0x12);
    EXPECT_EQ(written[1].id, kOther);
    EXPECT_EQ(written[1].flags, 0x17);
    EXPECT_EQ(written[1].record, PackVideoParam(8, 30, 2000));
    EXPECT_EQ(state.settings.cameraConfig[kOther].option1, 1);
}

TEST_F(CameraQualityPage, ACameraTheModelLostWhileThePickerRanIsLeftOut)
{
    Select(kPlain);
    WhenPopupOpens<CDlgNVRApplyToCamera>([this](CDlgNVRApplyToCamera& picker) {
        picker.Tree().SetCheck(FindData(picker.Tree(), kOther, true));
        picker.Tree().SetCheck(FindData(picker.Tree(), kOnvif, true));
        model.DeleteCamera(kOther);
        picker.OnOK();
    });
    nvr.lastPayloads.clear();
    page->OnApplyTo();
    Drain();
    const std::vector<Written> written = ReadWrite(nvr.lastPayloads.at(60));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].id, kOnvif);
}

TEST_F(CameraQualityPage, TheNvrsSystemInformationGivesTheCeilingAndTheStreamFlag)
{
    page.Drop();
    PageFixture::TearDown();
    state.system.bitRateLimit = 6;
    state.system.capabilities &= ~0x01u;
    PageFixture::SetUp();
    MakePage();
    ASSERT_EQ(hub.NVRAbility.BitRateLimit, 6u);
    Select(kOnvif);  // stream mode 3, but the NVR relays no ONVIF streams
    EXPECT_EQ(page->SliderTop(), 6000);
    EXPECT_TRUE(page->RecordStream().resolution.IsWindowEnabled());
    EXPECT_FALSE(page->ServerStream().resolution.IsWindowEnabled());
    EXPECT_FALSE(page->MobileStream().resolution.IsWindowEnabled());
}

TEST_F(CameraQualityPage, TheCeilingBoundsTheSlidersAndAChangeReadsAgain)
{
    Select(kPlain);
    // The default word 4000 would give 4,000,000: the slider stops where a setting can carry.
    EXPECT_EQ(page->SliderTop(), 16383);
    Choose(page->RecordStream().frameRate, 30);
    EXPECT_EQ(page->RecordStream().bitRate.GetPos(), 2500);  // 1080P at 30: (4000 + 1000) / 2

    nvr.lastPayloads.erase(62);
    hub.NVRAbility.BitRateLimit = 2;
    hub.NotifySystemInfo();
    Drain();
    EXPECT_EQ(page->SliderTop(), 2000);
    EXPECT_EQ(nvr.lastPayloads.count(62), 1u);  // read again
    EXPECT_EQ(Chosen(page->RecordStream().resolution), 8u);
    Choose(page->RecordStream().frameRate, 30);
    EXPECT_EQ(page->RecordStream().bitRate.GetPos(), 2000);  // the recommendation stops at the ceiling
}

TEST_F(CameraQualityPage, RepliesThatRefuseStayAwayOrCannotBeRead)
{
    struct Case {
        uint16_t code;
        std::function<void(nvrsim::SimCommandKnob&)> arm;
        std::wstring text;
    };
    const Case cases[] = {
        {62, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 5; }, GetLangText(IDS_RESPOND_RESULT_ERROR)},
        {62, [](nvrsim::SimCommandKnob& k) { k.replyCode = 61; }, GetLangText(IDS_NO_RESPOND)},
        {62, [](nvrsim::SimCommandKnob& k) { k.payloadBytes = 20; }, GetLangText(IDS_RESPOND_FORMAT_ERROR)},
        {60, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 1001; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(1001))},
        {60, [](nvrsim::SimCommandKnob& k) { k.replyCode = 63; }, GetLangText(IDS_NO_RESPOND)},
    };
    for (const Case& c : cases) {
        nvr.knobs.clear();
        Activate();
        Select(0);
        if (c.code == 60) {
            Select(kPlain);
            page->TimeSyncBox().SetCheck(0);
        }
        c.arm(nvr.knobs[c.code]);
        if (c.code == 60)
            page->OnApply();
        else
            Select(kPlain);
        Drain();
        EXPECT_EQ(balloons.Last(), c.text) << c.code;
        if (c.code == 62) {
            EXPECT_FALSE(page->RecordStream().resolution.IsWindowEnabled()) << c.code;
        }
    }
}

TEST_F(CameraQualityPage, PhotographsInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        page.Drop();
        UseLanguage(language);
        hub.NVRAbility.Capabilities = 0x01;
        MakePage();
        Select(kPlain);
        EXPECT_FALSE(Shoot(*page, CDlgNVRCameraCommonSet::IDD, "streams").empty());
        state.settings.cameraConfig[kOnvif].split = 0x12;
        Select(kOnvif);
        EXPECT_FALSE(Shoot(*page, CDlgNVRCameraCommonSet::IDD, "sources").empty());
        state.settings.cameraConfig[kOnvif].split = 0x03;
    }
}

// From the camera tree round the page by Tab: each slider, box and button shows that it has the
// focus, and so do the sources of a camera in stream mode 2, one stop on the source chosen.
TEST_F(CameraQualityPage, TabShowsTheFocusOnEveryStopFromTheTree)
{
    struct Row {
        const char* layout;
        uint32_t camera;
        uint8_t split;
        std::vector<int> stops;  // after the tree, in order; the edits and combo boxes left out
    };
    const Row rows[] = {
        {"streams", kPlain, 0x00, {1170, 1176, 1240, 1156, 1157, 1134, 1133}},
        {"sources", kOnvif, 0x12, {1466, 1176, 1240, 1157, 1134, 1133}},
    };
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.layout);
            page.Drop();
            UseLanguage(language);
            hub.NVRAbility.Capabilities = 0x01;
            state.settings.cameraConfig[row.camera].split = row.split;
            MakePage();
            ClickCamera(row.camera);
            int shot = 0;
            const auto stops = uidrive::FocusCueRound(20, [&](HWND) {
                const std::string shown = std::string(row.layout) + "-focus" + std::to_string(++shot);
                EXPECT_FALSE(Shoot(*page, CDlgNVRCameraCommonSet::IDD, shown).empty());
            });
            std::vector<int> ids;
            for (const uidrive::FocusStop& stop : stops) {
                ids.push_back(::GetDlgCtrlID(stop.control));
                EXPECT_TRUE(stop.shows_focus) << ::GetDlgCtrlID(stop.control);
            }
            EXPECT_EQ(ids, row.stops);
        }
    }
}

// The sources of a camera in stream mode 2 are one stop: Tab lands on the source the NVR holds,
// the arrows choose along them as a click does, round the ends, the next Tab leaves them, and
// apply writes the source chosen in the mode byte.
TEST_F(CameraQualityPage, ArrowsChooseTheSourceThatApplyWrites)
{
    hub.NVRAbility.Capabilities = 0x01;
    state.settings.cameraConfig[kOnvif].split = 0x12;  // stream mode 2, source 1
    Activate();
    ClickCamera(kOnvif);
    ASSERT_TRUE(page->Loaded());
    const std::vector<HWND> sources{page->SourceRadio(0).GetSafeHwnd(), page->SourceRadio(1).GetSafeHwnd(),
                                    page->SourceRadio(2).GetSafeHwnd()};
    ASSERT_EQ(pagetest::TabInto(sources), sources[1]);
    struct Step {
        uidrive::Key key;
        int chosen;
    };
    const Step steps[] = {{uidrive::Key::right, 2}, {uidrive::Key::down, 0}, {uidrive::Key::left, 2},
                          {uidrive::Key::up, 1}, {uidrive::Key::right, 2}};
    for (const Step& step : steps) {
        uidrive::PressKey(step.key);
        EXPECT_EQ(::GetFocus(), sources[static_cast<size_t>(step.chosen)]);
        for (int source = 0; source < 3; ++source)
            EXPECT_EQ(page->SourceRadio(source).GetCheck() == BST_CHECKED, source == step.chosen) << source;
    }
    uidrive::PressKey(uidrive::Key::tab);
    EXPECT_EQ(std::count(sources.begin(), sources.end(), ::GetFocus()), 0);
    const HWND apply = page->ApplyButton().GetSafeHwnd();
    ASSERT_EQ(pagetest::TabInto({apply}), apply);
    uidrive::PressKey(uidrive::Key::space);
    Drain();
    const std::vector<Written> written = ReadWrite(nvr.lastPayloads[60]);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].id, kOnvif);
    EXPECT_EQ(written[0].flags, 0x12);  // no media-server setting in stream mode 2
    EXPECT_EQ(written[0].mode, 0x20);   // source 2
}

}  // namespace
