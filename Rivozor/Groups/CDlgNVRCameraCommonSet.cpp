/*
 * Shows and changes the recording, server and mobile stream settings of one camera, and can write
 * the same settings to several. Selecting a camera sends a read; its reply goes through
 * ShowRecord, which rebuilds the lists, shows the stored values and then keeps what the controls
 * read back as the baseline. HasChanges compares the controls with that baseline to decide whether
 * the shown camera needs a write. SendCameraCfg sends the write, and a successful reply starts a
 * new read. One m_pending id serves reads and writes, so only the latest request sent is answered
 * on the page.
 */
#include "CDlgNVRCameraCommonSet.h"

#include "ActivePageShow.h"
#include "CDlgNVRApplyToCamera.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CRivozorMan.h"
#include "CameraConfigCodecs.h"
#include "CameraTreeRefill.h"
#include "GroupWrites.h"
#include "LangText.h"
#include "SkinCtrlLookup.h"
#include "TLib/CodePages.h"
#include "VideoParamTables.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"
#include "TreeItemImage.h"

#include <algorithm>
#include <vector>

namespace {

// The three source ids must stay consecutive: the message map uses them as a range, and
// OnSourceClicked subtracts kSource0 to get the index.
enum : int {
    kSource0 = 1465,
    kSource1 = 1466,
    kSource2 = 1467,
    kNote = 1311,
    kHiddenNote = 1312,
    kFixedTcp = 1157,
    kRecordCaption = 1212,
    kTree = 1253,
    kTreeCaption = 1117,
    kApplyTo = 1133,
    kApply = 1134,
    kTimeSync = 1156,
    kMobileSlider = 1176,
    kMobileBps = 1211,
    kMobileRes = 1210,
    kMobileFps = 1209,
    kMobileResolution = 1173,
    kMobileFrameRate = 1152,
    kMobileCaption = 1208,
    kServerSlider = 1170,
    kServerBps = 1207,
    kServerFrameRate = 1147,
    kServerResolution = 1167,
    kServerRes = 1206,
    kServerFps = 1205,
    kServerCaption = 1204,
    kRecordRes = 1235,
    kRecordFps = 1234,
    kRecordBps = 1237,
    kRecordSlider = 1240,
    kRecordResolution = 1239,
    kRecordFrameRate = 1238,
};

// The heights given to these boxes in kItems include the dropped list, as Windows expects, hence
// 200 instead of the height of one row.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;

// In the order of the page: its streams top to bottom, each row left to right, the buttons
// after the settings they apply, then the camera tree at the right. Creation gives Tab its order;
// the three sources are one choice, one stop.
const DialogItem kItems[] = {
    {kSource0, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {20, 34, 190, 54}, true},
    {kSource1, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {200, 34, 370, 54}, true},
    {kSource2, WC_BUTTONW, BS_AUTORADIOBUTTON | WS_TABSTOP, {380, 34, 560, 54}, true},
    {kServerCaption, WC_STATICW, SS_LEFT | WS_GROUP, {10, 6, 560, 28}},
    {kServerRes, WC_STATICW, SS_LEFT, {20, 34, 120, 56}},
    {kServerResolution, WC_COMBOBOXW, kCombo, {124, 34, 244, 234}},
    {kServerFps, WC_STATICW, SS_LEFT, {260, 34, 360, 56}},
    {kServerFrameRate, WC_COMBOBOXW, kCombo, {364, 34, 484, 234}},
    {kServerBps, WC_STATICW, SS_LEFT, {20, 62, 120, 84}},
    {kServerSlider, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {124, 63, 284, 83}},
    {kMobileCaption, WC_STATICW, SS_LEFT, {10, 96, 560, 118}},
    {kMobileRes, WC_STATICW, SS_LEFT, {20, 124, 120, 146}},
    {kMobileResolution, WC_COMBOBOXW, kCombo, {124, 124, 244, 324}},
    {kMobileFps, WC_STATICW, SS_LEFT, {260, 124, 360, 146}},
    {kMobileFrameRate, WC_COMBOBOXW, kCombo, {364, 124, 484, 324}},
    {kMobileBps, WC_STATICW, SS_LEFT, {20, 152, 120, 174}},
    {kMobileSlider, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {124, 153, 284, 173}},
    {kRecordCaption, WC_STATICW, SS_LEFT, {10, 186, 560, 208}},
    {kRecordRes, WC_STATICW, SS_LEFT, {20, 214, 120, 236}},
    {kRecordResolution, WC_COMBOBOXW, kCombo, {124, 214, 244, 414}},
    {kRecordFps, WC_STATICW, SS_LEFT, {260, 214, 360, 236}},
    {kRecordFrameRate, WC_COMBOBOXW, kCombo, {364, 214, 484, 414}},
    {kRecordBps, WC_STATICW, SS_LEFT, {20, 242, 120, 264}},
    {kRecordSlider, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {124, 243, 284, 263}},
    {kTimeSync, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {20, 278, 280, 298}},
    {kFixedTcp, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {290, 278, 560, 298}},
    {kApply, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {20, 306, 100, 332}},
    {kApplyTo, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {110, 306, 190, 332}},
    {kNote, WC_STATICW, SS_LEFT, {10, 346, 560, 386}},
    {kHiddenNote, WC_STATICW, SS_LEFT, {10, 390, 560, 430}, true},
    {kTreeCaption, WC_STATICW, SS_LEFT, {580, 6, 870, 28}},
    {kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, {580, 30, 870, 430}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraCommonSet::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

constexpr int kPageType = 4;
// The lowest bit rate of the sliders, and the one a blank setting carries. Cleared controls
// therefore read back as a blank setting and not as a change.
constexpr int kFloor = 5;
// This value in the upper half of a record's Split byte marks a camera whose settings can't be
// changed.
constexpr int kLockedNibble = 15;
constexpr int kNoteFont = 20;
// The caption of the mobile stream sits this far above its first label.
constexpr int kMobileCaptionLift = 28;

bool IsOnvifKind(uint8_t kind)
{
    return kind == 16 || kind == 32;
}

// Returns 0 when nothing is selected, which the packed settings use as "no resolution" or "no
// frame rate".
uint32_t SelectedData(const CTsWComboBox& box)
{
    const int index = box.GetCurSel();
    return index < 0 ? 0 : box.GetItemData(index);
}

// The apply flags of a write and what a stream mode of an ONVIF camera leaves of them.
enum : uint8_t { kFlagServer = 0x01, kFlagMobile = 0x02, kFlagPage = 0x04, kFlagRecord = 0x10 };

// Removes the streams an ONVIF camera can't be given; the record flag is never removed. Starting
// from 0x17, all four flags, no stream flag leaves 0x10, mode 0 or 2 leaves 0x12, mode 1 leaves
// 0x10 and a higher mode leaves 0x13.
uint8_t OnvifFlags(uint8_t flags, bool streamFlag, uint32_t streamMode)
{
    if (!streamFlag)
        return static_cast<uint8_t>(flags & ~(kFlagServer | kFlagMobile | kFlagPage));
    if (streamMode == 0 || streamMode == 2)
        flags &= static_cast<uint8_t>(~kFlagServer);
    else if (streamMode == 1)
        flags &= static_cast<uint8_t>(~(kFlagServer | kFlagMobile));
    return static_cast<uint8_t>(flags & ~kFlagPage);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraCommonSet, CDialogChild)
    ON_BN_CLICKED(kApply, &CDlgNVRCameraCommonSet::OnApply)
    ON_BN_CLICKED(kApplyTo, &CDlgNVRCameraCommonSet::OnApplyTo)
    ON_NOTIFY(TVN_SELCHANGEDW, kTree, &CDlgNVRCameraCommonSet::OnTreeSelChanged)
    ON_CBN_SELCHANGE(kRecordResolution, &CDlgNVRCameraCommonSet::OnRecordChoice)
    ON_CBN_SELCHANGE(kRecordFrameRate, &CDlgNVRCameraCommonSet::OnRecordChoice)
    ON_CBN_SELCHANGE(kServerResolution, &CDlgNVRCameraCommonSet::OnServerChoice)
    ON_CBN_SELCHANGE(kServerFrameRate, &CDlgNVRCameraCommonSet::OnServerChoice)
    ON_CBN_SELCHANGE(kMobileResolution, &CDlgNVRCameraCommonSet::OnMobileChoice)
    ON_CBN_SELCHANGE(kMobileFrameRate, &CDlgNVRCameraCommonSet::OnMobileChoice)
    ON_BN_CLICKED_RANGE(kSource0, kSource2, &CDlgNVRCameraCommonSet::OnSourceClicked)
END_MESSAGE_MAP()

CDlgNVRCameraCommonSet::CDlgNVRCameraCommonSet(CWnd* parent) : CDialogChild(IDD, parent)
{
    // The baselines start as blank settings, not as zero, because a blank one carries the floor
    // bit rate.
    m_recordParam = m_serverParam = m_mobileParam = Blank();
    // Each sink interface is registered on its own, and the destructor must withdraw all four.
    // Notices can come before the window exists, so the handlers have to allow for that.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRSetActiveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
    hub.Advise<CNVRUpdateSystemInfoSink>(this);
    CNVRCameraList::Instance().Advise(this);
}

CDlgNVRCameraCommonSet::~CDlgNVRCameraCommonSet()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRSetActiveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
    hub.Unadvise<CNVRUpdateSystemInfoSink>(this);
    CNVRCameraList::Instance().Unadvise(this);
}

void CDlgNVRCameraCommonSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    // The index in m_sources is the source number that ReadSource returns and ShowSource expects.
    DDX_Control(dx, kSource1, m_sources[1]);
    DDX_Control(dx, kSource2, m_sources[2]);
    DDX_Control(dx, kSource0, m_sources[0]);
    DDX_Control(dx, kNote, m_note);
    DDX_Control(dx, kHiddenNote, m_hiddenNote);
    DDX_Control(dx, kFixedTcp, m_fixedTcp);
    DDX_Control(dx, kRecordCaption, m_recordCaption);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kTreeCaption, m_treeCaption);
    DDX_Control(dx, kApplyTo, m_applyTo);
    DDX_Control(dx, kApply, m_apply);
    DDX_Control(dx, kTimeSync, m_timeSync);
    DDX_Control(dx, kMobileSlider, m_mobile.bitRate);
    // The label arrays aren't ordered alike: index 2 is the frame rate label for mobile and
    // server, but the bit rate label for record. RefreshControls relies on the mobile order.
    DDX_Control(dx, kMobileBps, m_mobileLabels[0]);
    DDX_Control(dx, kMobileRes, m_mobileLabels[1]);
    DDX_Control(dx, kMobileFps, m_mobileLabels[2]);
    DDX_Control(dx, kMobileResolution, m_mobile.resolution);
    DDX_Control(dx, kMobileFrameRate, m_mobile.frameRate);
    DDX_Control(dx, kMobileCaption, m_mobileCaption);
    DDX_Control(dx, kServerSlider, m_server.bitRate);
    DDX_Control(dx, kServerBps, m_serverLabels[0]);
    DDX_Control(dx, kServerFrameRate, m_server.frameRate);
    DDX_Control(dx, kServerResolution, m_server.resolution);
    DDX_Control(dx, kServerRes, m_serverLabels[1]);
    DDX_Control(dx, kServerFps, m_serverLabels[2]);
    DDX_Control(dx, kServerCaption, m_serverCaption);
    DDX_Control(dx, kRecordRes, m_recordLabels[0]);
    DDX_Control(dx, kRecordFps, m_recordLabels[1]);
    DDX_Control(dx, kRecordBps, m_recordLabels[2]);
    DDX_Control(dx, kRecordSlider, m_record.bitRate);
    DDX_Control(dx, kRecordResolution, m_record.resolution);
    DDX_Control(dx, kRecordFrameRate, m_record.frameRate);
}

BOOL CDlgNVRCameraCommonSet::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    InitControls();
    // The state must be set before RefreshControls, which takes the slider range and the contents
    // of the lists from it.
    ResetState();
    RefreshControls(0);
    // No camera is chosen yet, so this sends nothing; the first read follows a selection in the
    // tree.
    QueryCameraCfg();
    return TRUE;
}

void CDlgNVRCameraCommonSet::InitControls()
{
    SkinButton(&m_apply, 4, 1);
    SkinButton(&m_applyTo, 4, 1);
    for (CTsStaticText* text : {&m_note, &m_hiddenNote, &m_recordCaption, &m_treeCaption, &m_mobileCaption, &m_serverCaption})
        SkinStatic(text);
    // Each pointer stands for an array of three labels.
    for (CTsStaticText* labels : {m_mobileLabels, m_serverLabels, m_recordLabels})
        for (int i = 0; i < 3; ++i)
            SkinStatic(&labels[i]);
    SkinCheckBox(&m_timeSync, 4, 2);
    SkinCheckBox(&m_fixedTcp, 4, 2);
    for (CExRadio& radio : m_sources)
        SkinRadio(&radio, 4, 2);
    for (Stream* stream : {&m_server, &m_mobile, &m_record}) {
        SkinComboBox(&stream->resolution, 4, 1);
        SkinComboBox(&stream->frameRate, 4, 1);
        SkinSlider(&stream->bitRate);
        ApplyCtrlPictures(&stream->bitRate, 1, 1);
    }
    SkinGenericCtrl(&m_tree);
    m_note.SetTextColor(RGB(0, 0, 255));
    m_hiddenNote.SetTextColor(RGB(255, 0, 0));
    ApplyCtrlFont(&m_note, kNoteFont);
    ApplyCtrlFont(&m_hiddenNote, kNoteFont);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
}

// The setting of a stream about which nothing is known: resolution 0, frame rate 0 and bit rate 5.
uint32_t CDlgNVRCameraCommonSet::Blank() const
{
    return PackVideoParam(0, 0, kFloor);
}

// The lower of the NVR's ceiling and the largest bit rate a packed setting can hold. A ceiling of
// 8000 is used as it is; one of 20000 doesn't fit 14 bits and is cut.
int CDlgNVRCameraCommonSet::SliderTop() const
{
    // A setting travels in 14 bits: the slider offers no more than that.
    return std::min(m_ceiling, static_cast<int>(kVideoParamMaxBitRate));
}

// Forgets the camera and takes the NVR's abilities afresh. It changes members only, so
// RefreshControls has to follow before the page shows the new state.
void CDlgNVRCameraCommonSet::ResetState()
{
    const NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    m_applyButton = 0;
    m_streamFlag = (ability.Capabilities & 0x01) != 0;
    // The limit is cut to 1000000 before it is multiplied, so the product is at most 1000000000
    // and fits an int. A limit of 8 gives a ceiling of 8000.
    m_ceiling = static_cast<int>(std::min<uint32_t>(ability.BitRateLimit, 1000000) * 1000);
    m_loaded = false;
    m_cameraID = 0;
    m_serial.clear();
    m_onvif = false;
    m_recordParam = m_serverParam = m_mobileParam = Blank();
    m_source = 0;
    m_timeSyncOn = m_fixedTcpOn = false;
    m_streamMode = m_resolutionWord = m_mainWord = m_subWord = 0;
}

void CDlgNVRCameraCommonSet::OnSetActive()
{
    if (!ShowIfActivePage(this, kPageType))
        return;
    // Must precede the filling of the tree: with m_cameraID at 0, selecting the camera shown
    // before counts as a new choice and is read again.
    ResetState();
    RefreshControls(0);
    QueryCameraCfg();
    CNVRCameraList::Instance().FillCamTree(&m_tree, kTreeOnline);
}

void CDlgNVRCameraCommonSet::OnUpdateCameraList(uint32_t flags)
{
    RefillShownCameraTree(this, &m_tree, flags, kTreeOnline);
}

void CDlgNVRCameraCommonSet::OnUpdateSystemInfo()
{
    if (!IsValidWindow(this))
        return;
    const NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    const bool flag = (ability.Capabilities & 0x01) != 0;
    const int ceiling = static_cast<int>(std::min<uint32_t>(ability.BitRateLimit, 1000000) * 1000);
    // Without a change the controls are left alone, so a repeated notice doesn't wipe settings the
    // user hasn't applied yet.
    if (flag == m_streamFlag && ceiling == m_ceiling)
        return;
    m_streamFlag = flag;
    m_ceiling = ceiling;
    // The rebuild clears the shown settings, so the camera's stored ones are asked for again.
    RefreshControls(0);
    QueryCameraCfg();
}

void CDlgNVRCameraCommonSet::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    // An empty selection keeps the current camera, whereas a selected group clears it through id
    // 0.
    if (item == nullptr)
        return;
    const int image = ItemImage(m_tree, item);
    const bool camera = image == kImageCameraOnline || image == kImageCameraOffline;
    SelectCamera(camera ? static_cast<uint32_t>(m_tree.GetItemData(item)) : 0);
}

// Changes the shown camera; 0 means none. Everything known about the former camera is dropped at
// once, and the controls stay disabled until the reply for the new one arrives.
void CDlgNVRCameraCommonSet::SelectCamera(uint32_t cameraID)
{
    // A notice for the same camera must not discard what the user has edited.
    if (cameraID == m_cameraID)
        return;
    // Cleared before the lookup, so a camera the model no longer holds leaves the page without
    // one.
    m_loaded = false;
    m_cameraID = 0;
    m_serial.clear();
    m_onvif = false;
    if (cameraID != 0) {
        // The model may have dropped the camera since the tree was filled: then there is none.
        const NVRCameraRecord camera = CNVRCameraList::Instance().GetCameraById(cameraID);
        if (camera.ulCameraIDFromNVR == cameraID) {
            m_cameraID = cameraID;
            m_serial = camera.SerialNumber;
            m_onvif = IsOnvifKind(camera.Kind);
        }
    }
    // The baselines and stream words belong to the former camera and would otherwise shape the
    // lists built by RefreshControls.
    m_recordParam = m_serverParam = m_mobileParam = Blank();
    m_source = 0;
    m_timeSyncOn = m_fixedTcpOn = false;
    m_streamMode = m_resolutionWord = m_mainWord = m_subWord = 0;
    RefreshControls(0);
    QueryCameraCfg();
}

// Asks for the configuration of the shown camera, and does nothing without a camera or an active
// NVR.
void CDlgNVRCameraCommonSet::QueryCameraCfg()
{
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (m_cameraID == 0 || nvr == nullptr)
        return;
    const IdListRequest request{1, &m_cameraID};
    // Overwrites the id of an earlier request. When the user moves quickly through the tree, only
    // the reply to the last read is taken.
    m_pending = nvr->SendCmd(62, &request, AUTO);
}

// Refills both lists of a stream from what the camera offers and leaves nothing selected. Without
// a camera the lists stay empty, which EnableStream later takes as a reason to disable them.
void CDlgNVRCameraCommonSet::FillStream(Stream& stream, uint32_t streamWord)
{
    stream.resolution.ResetContent();
    stream.frameRate.ResetContent();
    if (m_cameraID != 0) {
        for (uint32_t code : BuildResolutionList(m_serial, m_onvif, m_resolutionWord, streamWord)) {
            const std::string label = ResolutionLabel(m_serial, m_onvif, m_resolutionWord, code);
            // The code is stored as item data because ReadParam reads the data and never the
            // label.
            stream.resolution.SetItemData(stream.resolution.AddStringW(Utf8ToWide(label)), code);
        }
        const int ceiling = FrameRateCeiling(m_resolutionWord, streamWord);
        for (uint32_t rate : BuildFrameRateList(ceiling)) {
            // Rates above 31 do not fit a setting's frame-rate field.
            if (rate > kVideoParamMaxFrameRate)
                continue;
            const std::string label = FrameRateLabel(ceiling, static_cast<int>(rate));
            stream.frameRate.SetItemData(stream.frameRate.AddStringW(Utf8ToWide(label)), rate);
        }
    }
    stream.resolution.SetCurSel(-1);
    stream.frameRate.SetCurSel(-1);
    // The range is renewed each time, since the ceiling can change with the NVR's abilities.
    stream.bitRate.SetRange(kFloor, SliderTop(), TRUE);
    stream.bitRate.SetPos(kFloor);
}

// Enables a list only if it has entries. The slider needs just one usable list: with rates but no
// resolutions it can still be moved.
void CDlgNVRCameraCommonSet::EnableStream(Stream& stream, bool lists)
{
    const bool resolutions = lists && stream.resolution.GetCount() > 0;
    const bool rates = lists && stream.frameRate.GetCount() > 0;
    stream.resolution.EnableWindow(resolutions);
    stream.frameRate.EnableWindow(rates);
    stream.bitRate.EnableWindow(resolutions || rates);
}

// Rebuilds the lists and decides which controls work, from the camera, its kind, the stream flag
// and the stream mode. It clears every shown choice, so values must be set after it. sourceNibble
// is the upper half of a record's Split byte, or 0 when no record is at hand.
void CDlgNVRCameraCommonSet::RefreshControls(int sourceNibble)
{
    FillStream(m_record, m_mainWord);
    FillStream(m_server, m_mainWord);
    FillStream(m_mobile, m_subWord);
    m_timeSync.SetCheck(0);
    m_fixedTcp.SetCheck(0);
    for (CExRadio& radio : m_sources)
        radio.SetCheck(0);

    struct Row {
        bool record, server, mobile, radios, timeSync;
        int layout;
    };
    // True only once a reply has filled in the camera's record; until then everything stays
    // disabled.
    const bool settled = m_cameraID != 0 && m_loaded;
    Row row{false, false, false, false, false, 0};
    // A camera that isn't ONVIF has all three streams and the time setting, but no choice of
    // source.
    if (settled && !m_onvif)
        row = {true, true, true, false, true, 0};
    else if (settled && !m_streamFlag)
        row = {true, false, false, false, false, 0};
    else if (settled) {
        // For ONVIF cameras the mode decides: 0 allows record and mobile, 1 record only, 2 record
        // and mobile with the source buttons in place of the server stream, others all three
        // streams.
        switch (m_streamMode) {
            case 0: row = {true, false, true, false, false, 0}; break;
            case 1: row = {true, false, false, false, false, 0}; break;
            case 2: row = {true, false, true, true, false, 1}; break;
            default: row = {true, true, true, false, false, 0}; break;
        }
    }
    EnableStream(m_record, row.record);
    EnableStream(m_server, row.server);
    EnableStream(m_mobile, row.mobile);
    for (CExRadio& radio : m_sources)
        radio.EnableWindow(row.radios);
    m_timeSync.EnableWindow(row.timeSync);
    for (CWnd* control : {static_cast<CWnd*>(&m_fixedTcp), static_cast<CWnd*>(&m_apply), static_cast<CWnd*>(&m_applyTo)})
        control->EnableWindow(settled);
    // Showing, hiding and changing the background are done only when the layout really differs.
    if (row.layout != m_sourceLayout)
        SetSourceLayout(row.layout);

    // The NVR does not let this camera's quality change: show it, change nothing.
    if (m_cameraID != 0 && sourceNibble == kLockedNibble) {
        // Runs after the rows above because it overrides what they enabled.
        for (Stream* stream : {&m_record, &m_server, &m_mobile})
            EnableStream(*stream, false);
        for (CExRadio& radio : m_sources)
            radio.EnableWindow(FALSE);
        for (CWnd* control : {static_cast<CWnd*>(&m_timeSync), static_cast<CWnd*>(&m_fixedTcp),
                              static_cast<CWnd*>(&m_apply), static_cast<CWnd*>(&m_applyTo)})
            control->EnableWindow(FALSE);
    }

    m_hiddenNote.ShowWindow(SW_HIDE);
    RECT caption{};
    RECT label{};
    m_mobileCaption.GetWindowRect(&caption);
    m_mobileLabels[2].GetWindowRect(&label);
    // The rectangles come in screen coordinates, while MoveWindow expects those of the parent's
    // client area.
    ScreenToClient(&caption);
    ScreenToClient(&label);
    // Ties the caption to its label: with the label's top at 124, the caption goes to 124 - 28 =
    // 96, its place in the template. Its width and height stay the same.
    m_mobileCaption.MoveWindow(caption.left, label.top - kMobileCaptionLift, caption.right - caption.left,
                               caption.bottom - caption.top);
}

// Layout 1 shows the source buttons where the server stream's controls stand otherwise; both
// occupy the same rows, so one set must be hidden.
void CDlgNVRCameraCommonSet::SetSourceLayout(int layout)
{
    m_sourceLayout = layout;
    const int server = layout == 1 ? SW_HIDE : SW_SHOW;
    const int radios = layout == 1 ? SW_SHOW : SW_HIDE;
    for (CWnd* control : {static_cast<CWnd*>(&m_server.resolution), static_cast<CWnd*>(&m_server.frameRate),
                          static_cast<CWnd*>(&m_server.bitRate), static_cast<CWnd*>(&m_serverLabels[0]),
                          static_cast<CWnd*>(&m_serverLabels[1]), static_cast<CWnd*>(&m_serverLabels[2])})
        control->ShowWindow(server);
    for (CExRadio& radio : m_sources)
        radio.ShowWindow(radios);
    // If there is no picture for the layout, the present background stays.
    if (HBITMAP background = GetSkinCtrlPicture(1000, layout == 1 ? 204 : IDD))
        SetBkBitmap(background, false);
}

// Packs what the controls show now. A list without a selection gives 0 for its part, so the result
// can be incomplete; IsValidSetting tests that before a write.
uint32_t CDlgNVRCameraCommonSet::ReadParam(const Stream& stream) const
{
    return PackVideoParam(SelectedData(stream.resolution), SelectedData(stream.frameRate),
                          static_cast<uint32_t>(stream.bitRate.GetPos()));
}

// No checked button gives source 0, the same as the first button. The baseline m_source is 0 too
// when no source applies.
uint8_t CDlgNVRCameraCommonSet::ReadSource() const
{
    for (uint8_t source = 0; source < 3; ++source)
        if (m_sources[source].GetCheck() != 0)
            return source;
    return 0;
}

// Shows a packed setting in the controls of a stream. The lists must already be filled for the
// camera, as only existing entries can be selected; whatever has no match stays unselected.
void CDlgNVRCameraCommonSet::ShowSetting(Stream& stream, uint32_t param, uint32_t streamWord)
{
    stream.resolution.SetCurSel(-1);
    // The stored resolution may not be in the list, so the nearest offered one is looked for; 0
    // means there is none.
    const uint32_t nearest =
        m_cameraID != 0 ? NearestOfferedResolution(m_serial, m_onvif, m_resolutionWord, VideoParamResolution(param)) : 0;
    if (nearest != 0) {
        for (int i = 0; i < stream.resolution.GetCount(); ++i)
            if (SameResolutionFamily(stream.resolution.GetItemData(i), nearest)) {
                stream.resolution.SetCurSel(i);
                break;
            }
    }
    stream.frameRate.SetCurSel(-1);
    const int rate = static_cast<int>(VideoParamFrameRate(param));
    if (m_cameraID != 0 && rate != 0) {
        const int ceiling = FrameRateCeiling(m_resolutionWord, streamWord);
        // The comparison takes the ceiling into account, because one entry can stand for two
        // rates. The first match wins.
        for (int i = 0; i < stream.frameRate.GetCount(); ++i)
            if (SameFrameRate(static_cast<int>(stream.frameRate.GetItemData(i)), rate, ceiling)) {
                stream.frameRate.SetCurSel(i);
                break;
            }
    }
    stream.bitRate.SetPos(static_cast<int>(VideoParamBitRate(param)));
}

void CDlgNVRCameraCommonSet::ShowSource(uint8_t source)
{
    // Sets all three buttons itself, so checking one always unchecks the others.
    for (uint8_t i = 0; i < 3; ++i)
        m_sources[i].SetCheck(i == source ? 1 : 0);
}

// Takes a camera's record into the members and the controls. The order matters: first the words
// the lists depend on, then the lists, then the values, and last the baselines read back from the
// controls.
void CDlgNVRCameraCommonSet::ShowRecord(const CameraCfgEntry& entry)
{
    m_loaded = true;
    // The lower half of Split is the stream mode, the upper half the source or the lock mark. 0x12
    // means mode 2 with source 1; 0xF0 means mode 0 and locked.
    m_streamMode = entry.Split & 0x0F;
    const uint8_t high = static_cast<uint8_t>(entry.Split >> 4);
    m_resolutionWord = entry.Value16;
    m_mainWord = entry.ValueA;
    m_subWord = entry.ValueB;
    // Has to come after the words above, from which it builds the lists, and before the
    // ShowSetting calls, whose selections it would clear.
    RefreshControls(high);

    ShowSetting(m_record, entry.Video3, m_mainWord);

    uint32_t server = Blank();
    uint8_t source = 0;
    // The stored server setting is shown only where that stream applies: for cameras that aren't
    // ONVIF, or for ONVIF from mode 3 up with the stream flag. Otherwise it stays blank, and in
    // mode 2 the source takes its place.
    if (!m_onvif)
        server = entry.Video1;
    else if (m_streamFlag && m_streamMode >= 3)
        server = entry.Video1;
    else if (m_streamFlag && m_streamMode == 2)
        source = high;
    ShowSetting(m_server, server, m_mainWord);
    ShowSource(source);

    uint32_t mobile = Blank();
    // Cameras that aren't ONVIF show the mobile setting except in mode 1; ONVIF cameras show it
    // whenever the stream flag is set.
    if (!m_onvif ? m_streamMode != 1 : m_streamFlag)
        mobile = entry.Video2;
    ShowSetting(m_mobile, mobile, m_subWord);

    m_timeSync.SetCheck(!m_onvif && entry.Option1 != 0 ? 1 : 0);
    // Only 1 means on. A write sends 1 for on and 2 for off, so a stored 0 also shows as off.
    m_fixedTcp.SetCheck(entry.Option2 == 1 ? 1 : 0);

    // What the controls show is what a later apply compares with: a stored value the lists can
    // only show approximately (a rate of 25 under the entry 30/25) is no change of the user's.
    m_recordParam = ReadParam(m_record);
    m_serverParam = ReadParam(m_server);
    m_mobileParam = ReadParam(m_mobile);
    m_source = ReadSource();
    m_timeSyncOn = m_timeSync.GetCheck() != 0;
    m_fixedTcpOn = m_fixedTcp.GetCheck() != 0;
}

// Gives the bit rate to propose for the chosen resolution and frame rate of a stream. As long as
// one of the two is missing, the floor is returned.
uint32_t CDlgNVRCameraCommonSet::Recommend(Kind kind, uint32_t param) const
{
    const uint32_t code = VideoParamResolution(param);
    const int rate = static_cast<int>(VideoParamFrameRate(param));
    if (code == 0 || rate == 0)
        return kFloor;
    // The mobile stream has its own word for the frame rates; record and server share the main
    // one.
    const int ceiling = FrameRateCeiling(m_resolutionWord, kind == Kind::Mobile ? m_subWord : m_mainWord);
    uint32_t value = 0;
    switch (kind) {
        case Kind::Record: value = RecommendRecordBitRate(m_serial, m_onvif, m_resolutionWord, code, ceiling, rate); break;
        case Kind::Server: value = RecommendServerBitRate(m_serial, m_onvif, m_resolutionWord, code, ceiling, rate); break;
        case Kind::Mobile: value = RecommendMobileBitRate(m_serial, m_onvif, m_resolutionWord, code, ceiling, rate); break;
    }
    // A value of 5 or less becomes 5, a larger one is cut to the slider's top. With a top of 8000,
    // 12000 becomes 8000.
    if (value <= static_cast<uint32_t>(kFloor))
        return kFloor;
    return std::min(value, static_cast<uint32_t>(SliderTop()));
}

// A new resolution or frame rate moves the slider to the recommended bit rate and so replaces one
// the user had set by hand.
void CDlgNVRCameraCommonSet::OnChoice(Kind kind)
{
    Stream& stream = kind == Kind::Record ? m_record : kind == Kind::Server ? m_server : m_mobile;
    stream.bitRate.SetPos(static_cast<int>(Recommend(kind, ReadParam(stream))));
}

void CDlgNVRCameraCommonSet::OnRecordChoice()
{
    OnChoice(Kind::Record);
}

void CDlgNVRCameraCommonSet::OnServerChoice()
{
    OnChoice(Kind::Server);
}

void CDlgNVRCameraCommonSet::OnMobileChoice()
{
    OnChoice(Kind::Mobile);
}

void CDlgNVRCameraCommonSet::OnSourceClicked(UINT id)
{
    // The distance from the first id is the source number: 1466 - 1465 = 1.
    ShowSource(static_cast<uint8_t>(id - kSource0));
}

// Compares the controls with the baselines ShowRecord read from the same controls. Rounding to a
// list entry therefore doesn't count as a change, and without a camera there is none.
bool CDlgNVRCameraCommonSet::HasChanges() const
{
    if (m_cameraID == 0)
        return false;
    return ReadParam(m_record) != m_recordParam || ReadParam(m_server) != m_serverParam ||
           ReadParam(m_mobile) != m_mobileParam || ReadSource() != m_source ||
           (m_timeSync.GetCheck() != 0) != m_timeSyncOn || (m_fixedTcp.GetCheck() != 0) != m_fixedTcpOn;
}

void CDlgNVRCameraCommonSet::OnApply()
{
    if (m_cameraID == 0)
        return;
    std::list<uint32_t> ids;
    // Without changes the list stays empty, and SendCameraCfg returns without sending.
    if (HasChanges())
        ids.push_back(m_cameraID);
    SendCameraCfg(std::move(ids), 1);
}

void CDlgNVRCameraCommonSet::OnApplyTo()
{
    CDlgNVRApplyToCamera picker(nullptr);
    // The picker runs its own message loop, so the active NVR may be gone when it closes.
    if (picker.DoModal() != IDOK || CNVRCommand::Instance().ActiveNVR == nullptr)
        return;
    std::list<uint32_t> ids = picker.GetCheckedCameras();
    // The shown camera already has these settings if nothing was changed, so it is left out even
    // when ticked; the others still get them.
    if (!HasChanges())
        ids.remove(m_cameraID);
    SendCameraCfg(std::move(ids), 2);
}

// Tells whether a stream's setting can be written. A list that has entries must have one chosen,
// while an empty list is excused, though not both at once. With no rates on offer, a resolution
// and a bit rate other than 0 are enough.
bool CDlgNVRCameraCommonSet::IsValidSetting(const Stream& stream, uint32_t param) const
{
    const uint32_t code = VideoParamResolution(param);
    const uint32_t rate = VideoParamFrameRate(param);
    return (code != 0 || stream.resolution.GetCount() == 0) && (rate != 0 || stream.frameRate.GetCount() == 0) &&
           VideoParamBitRate(param) != 0 && (code != 0 || rate != 0);
}

// Writes the shown settings to the given cameras in one command. button is 1 for apply and 2 for
// apply to, and decides where the result's balloon appears. An empty list sends nothing.
void CDlgNVRCameraCommonSet::SendCameraCfg(std::list<uint32_t> cameraIDs, uint16_t button)
{
    if (cameraIDs.empty())
        return;
    const uint32_t record = ReadParam(m_record);
    const uint32_t server = ReadParam(m_server);
    const uint32_t mobile = ReadParam(m_mobile);
    const uint8_t source = ReadSource();
    const uint8_t timeSync = m_timeSync.GetCheck() != 0 ? 1 : 0;
    const uint8_t fixedTcp = m_fixedTcp.GetCheck() != 0 ? 1 : 2;

    // The mask tells which settings the write covers. With three valid streams it grows from 0x04
    // to 0x17; a stream without a valid setting keeps its bit clear.
    uint8_t flags = kFlagPage;
    if (IsValidSetting(m_record, record))
        flags |= kFlagRecord;
    if (IsValidSetting(m_server, server))
        flags |= kFlagServer;
    if (IsValidSetting(m_mobile, mobile))
        flags |= kFlagMobile;
    uint8_t sourceByte = 0;
    if (m_onvif) {
        // This first cut follows the kind of the shown camera and holds for every target; the loop
        // below cuts again for each target that is ONVIF itself.
        flags = OnvifFlags(flags, m_streamFlag, m_streamMode);
        if (m_streamFlag && m_streamMode == 2)
            sourceByte = static_cast<uint8_t>(source * 16);
    }

    std::vector<CameraCfgEntry> entries;
    const CNVRCameraList& model = CNVRCameraList::Instance();
    for (uint32_t id : cameraIDs) {
        // A camera the model no longer holds (changed while the picker ran) is left out.
        const NVRCameraRecord target = model.GetCameraById(id);
        if (target.ulCameraIDFromNVR != id)
            continue;
        // The entry starts with Split at 0; only an ONVIF target in mode 2 gets the source.
        CameraCfgEntry entry{id, flags, server, mobile, record, timeSync, fixedTcp, 0, 0, 0, 0};
        if (IsOnvifKind(target.Kind)) {
            entry.Mask = OnvifFlags(entry.Mask, m_streamFlag, m_streamMode);
            if (m_streamFlag && m_streamMode == 2)
                entry.Split = sourceByte;
        }
        entries.push_back(entry);
    }
    if (entries.empty())
        return;
    m_applyButton = button;
    // The request points into entries, so the vector must stay unchanged until SendCmd returns.
    const SetCameraCfgRequest request{static_cast<uint32_t>(entries.size()), entries.data()};
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(60, &request, AUTO) : 0;
    if (id == 0) {
        ShowCtrlBalloon(button == 1 ? &m_apply : &m_applyTo, ApplyFailedText(kOperateFailed), true, 0);
        // Nothing was sent, so no later result may be shown at this button.
        m_applyButton = 0;
        return;
    }
    // Set only after a successful send; after a failed one, the reply to an earlier request is
    // still accepted.
    m_pending = id;
}

// Returns null when no write has been started, and the callers then show no balloon.
CWnd* CDlgNVRCameraCommonSet::ResultButton()
{
    if (m_applyButton == 0)
        return nullptr;
    return m_applyButton == 1 ? &m_apply : &m_applyTo;
}

// Command replies reach this page whoever sent the request. It takes only the one that comes from
// the active NVR's connection and carries the awaited transaction id.
void CDlgNVRCameraCommonSet::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    if (m_pending == 0 || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) || reply.TransactionID != m_pending)
        return;
    // Cleared before ApplyReply, which may send a new read and store its id here; clearing
    // afterwards would lose that reply.
    m_pending = 0;
    EnableWindow(TRUE);
    ApplyReply(reply);
}

// Handles the replies to both commands: 62, the read, expects 63 back, and 60, the write, expects
// 61. A wrong reply command or an empty reply ends here, with the shown settings and the baselines
// unchanged.
void CDlgNVRCameraCommonSet::ApplyReply(const NVRLastReply& reply)
{
    const bool read = reply.RequestCommandID == 62;
    if (reply.ReplyCommandID != (read ? 63 : 61)) {
        ShowCtrlBalloon(&m_apply, GetLangText(IDS_NO_RESPOND), true, 0);
        return;
    }
    if (reply.Reply == nullptr) {
        ShowCtrlBalloon(&m_apply, GetLangText(IDS_RESPOND_FORMAT_ERROR), true, 0);
        return;
    }
    if (read) {
        const auto* cfg = static_cast<const GetCameraCfgReply*>(reply.Reply);
        if (cfg->Result != 0) {
            ShowCtrlBalloon(&m_apply, GetLangText(IDS_RESPOND_RESULT_ERROR), true, 0);
            return;
        }
        // A record of another camera than the one shown is dropped without a message.
        if (cfg->Count == 0 || m_cameraID == 0 || cfg->Entries[0].CameraID != m_cameraID)
            return;
        ShowRecord(cfg->Entries[0]);
        return;
    }
    const uint32_t result = *static_cast<const uint32_t*>(reply.Reply);
    // After a refusal the controls and baselines stay as they are, so the user's edits still count
    // as changes and can be applied again.
    if (result != 0) {
        if (CWnd* button = ResultButton())
            ShowCtrlBalloon(button, ApplyFailedText(result), true, 0);
        return;
    }
    if (CWnd* button = ResultButton())
        ShowCtrlBalloon(button, GetLangText(IDS_APPLY_SUCCESS), true, 0);
    // Reads the stored settings back, which renews the baselines; without this the values just
    // written would still count as changes.
    QueryCameraCfg();
}
