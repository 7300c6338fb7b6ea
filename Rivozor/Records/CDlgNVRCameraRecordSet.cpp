/*
 * Shows and changes how the cameras of the active NVR record: the start/stop switch and the
 * recording policy. Picking a camera in the tree blanks the form and sends a query; OnCommandReply
 * matches the answer by transaction and ApplyReply has ShowPolicyEx fill the controls. An apply
 * reads the controls back into one record for each target camera, and its result appears in a
 * balloon. A query and a policy write share m_pendingPolicy, so the later one takes over and the
 * reply to the earlier is ignored. m_form says whether pre- and post-record seconds are in use and
 * which write command is sent.
 */
#include "CDlgNVRCameraRecordSet.h"

#include "CDlgNVRApplyToCamera.h"
#include "CDlgNVRCameraRecordSchedule.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CRivozorMan.h"
#include "CameraListPageSinks.h"
#include "CameraTreeRefill.h"
#include "CfgErrorText.h"
#include "DecimalPrefix.h"
#include "LangText.h"
#include "RecordingCodecs.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Page = CDlgNVRCameraRecordSet;

constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// There is no CBS_SORT here: sorted as text, "10" would come before "2", and SelectSeconds needs
// the seconds in ascending order.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;

// Each set of radios is one choice, one stop: start or stop; always or by schedule, made one
// after the other as a group; and under always, continuous or on events. The controls a choice
// opens come after its group.
const DialogItem kItems[] = {
    {Page::kTreeLabel, WC_STATICW, SS_LEFT, {10, 6, 300, 28}},
    {Page::kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, {10, 30, 300, 430}},
    {Page::kStart, WC_BUTTONW, kRadio | WS_GROUP, {320, 10, 440, 32}},
    {Page::kStop, WC_BUTTONW, kRadio, {450, 10, 570, 32}},
    {Page::kApplyControl, WC_BUTTONW, kButton | WS_GROUP, {700, 8, 780, 34}},
    {Page::kApplyControlTo, WC_BUTTONW, kButton, {790, 8, 870, 34}},
    {Page::kDaysLabel, WC_STATICW, SS_LEFT, {320, 52, 420, 74}},
    {Page::kDays, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {425, 52, 545, 74}},
    {Page::kCycle, WC_BUTTONW, kCheck, {560, 52, 760, 74}},
    {Page::kAudio, WC_BUTTONW, kCheck, {320, 84, 560, 106}},
    {Page::kAlways, WC_BUTTONW, kRadio | WS_GROUP, {320, 116, 560, 138}},
    {Page::kSchedule, WC_BUTTONW, kRadio, {320, 304, 480, 326}},
    {Page::kNormal, WC_BUTTONW, kRadio | WS_GROUP, {345, 142, 560, 164}},
    {Page::kEvent, WC_BUTTONW, kRadio, {345, 168, 560, 190}},
    {Page::kZone1, WC_BUTTONW, kCheck | WS_GROUP, {370, 194, 560, 216}},
    {Page::kZone2, WC_BUTTONW, kCheck, {370, 220, 560, 242}},
    {Page::kZone3, WC_BUTTONW, kCheck, {370, 246, 560, 268}},
    {Page::kDigitalInput, WC_BUTTONW, kCheck, {370, 272, 560, 294}},
    {Page::kNote, WC_STATICW, SS_LEFT, {570, 194, 870, 294}},
    {Page::kScheduleButton, WC_BUTTONW, kButton, {490, 302, 570, 328}},
    {Page::kPreLabel, WC_STATICW, SS_LEFT, {320, 340, 440, 362}, true},
    {Page::kPre, WC_COMBOBOXW, kCombo, {445, 340, 545, 362}, true},
    {Page::kPostLabel, WC_STATICW, SS_LEFT, {560, 340, 680, 362}, true},
    {Page::kPost, WC_COMBOBOXW, kCombo, {685, 340, 785, 362}, true},
    {Page::kApplyPolicy, WC_BUTTONW, kButton, {700, 400, 780, 426}},
    {Page::kApplyPolicyTo, WC_BUTTONW, kButton, {790, 400, 870, 426}},
};
const DialogTemplateRegistration kRegistration{{Page::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

// The value of ActivePage for which this page shows itself; for another value OnSetActive hides
// it.
constexpr int kPageType = 7;
// Not a reply from the NVR: the apply handlers pass this code to GetCfgErrorText when the command
// did not go out.
constexpr uint32_t kNotSent = 1001;
// The CameraStatus::RecordState value for a camera that is not recording. QueryPolicy takes each
// other value as recording, and ApplyControlToModel stores 0 for it.
constexpr uint32_t kRecordStopped = 0x200;
// The two modes of NVRRecordPolicy::RecordState, which is a different code from the field of the
// same name in CameraStatus.
constexpr uint8_t kModeAlways = 1;
constexpr uint8_t kModeSchedule = 2;
// The bits between these two flags are the event triggers: 0x02, 0x04 and 0x08 for zones 1 to 3,
// and 0x10 for the digital input.
constexpr uint8_t kFlagContinuous = 0x01;
constexpr uint8_t kFlagAudio = 0x20;

bool IsOnvif(const NVRCameraRecord& camera) { return camera.Kind == 16 || camera.Kind == 32; }

// The camera the model holds under this id, or nothing.
std::optional<NVRCameraRecord> ModelCamera(uint32_t id)
{
    if (id == 0)
        return std::nullopt;
    // The lookup is checked by id, as a record with a different id means that the model does not
    // hold the camera.
    NVRCameraRecord camera = CNVRCameraList::Instance().GetCameraById(id);
    if (camera.ulCameraIDFromNVR != id)
        return std::nullopt;
    return camera;
}

}  // namespace

// The audio and trigger boxes have no handler here: SendPolicy reads their state at the moment of
// the apply.
BEGIN_MESSAGE_MAP(CDlgNVRCameraRecordSet, CDialogChild)
    ON_NOTIFY(TVN_SELCHANGEDW, Page::kTree, &CDlgNVRCameraRecordSet::OnTreeSelChanged)
    ON_BN_CLICKED(Page::kStart, &CDlgNVRCameraRecordSet::OnStart)
    ON_BN_CLICKED(Page::kStop, &CDlgNVRCameraRecordSet::OnStop)
    ON_BN_CLICKED(Page::kAlways, &CDlgNVRCameraRecordSet::OnAlways)
    ON_BN_CLICKED(Page::kNormal, &CDlgNVRCameraRecordSet::OnNormal)
    ON_BN_CLICKED(Page::kEvent, &CDlgNVRCameraRecordSet::OnEvent)
    ON_BN_CLICKED(Page::kSchedule, &CDlgNVRCameraRecordSet::OnScheduleRadio)
    ON_BN_CLICKED(Page::kCycle, &CDlgNVRCameraRecordSet::OnCycle)
    ON_BN_CLICKED(Page::kScheduleButton, &CDlgNVRCameraRecordSet::OnScheduleButton)
    ON_BN_CLICKED(Page::kApplyPolicy, &CDlgNVRCameraRecordSet::OnApplyPolicy)
    ON_BN_CLICKED(Page::kApplyPolicyTo, &CDlgNVRCameraRecordSet::OnApplyPolicyTo)
    ON_BN_CLICKED(Page::kApplyControl, &CDlgNVRCameraRecordSet::OnApplyControl)
    ON_BN_CLICKED(Page::kApplyControlTo, &CDlgNVRCameraRecordSet::OnApplyControlTo)
END_MESSAGE_MAP()

CDlgNVRCameraRecordSet::CDlgNVRCameraRecordSet(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Paired with the call in the destructor, so the page stays advised for its whole life,
    // including the time when it has no window.
    AdviseCameraListPage(this);
}

CDlgNVRCameraRecordSet::~CDlgNVRCameraRecordSet()
{
    UnadviseCameraListPage(this);
}

void CDlgNVRCameraRecordSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kStart, m_start);
    DDX_Control(dx, kStop, m_stop);
    DDX_Control(dx, kApplyControl, m_applyControl);
    DDX_Control(dx, kApplyControlTo, m_applyControlTo);
    DDX_Control(dx, kDays, m_days);
    DDX_Control(dx, kCycle, m_cycle);
    DDX_Control(dx, kAudio, m_audio);
    DDX_Control(dx, kPre, m_pre);
    DDX_Control(dx, kPost, m_post);
    DDX_Control(dx, kPreLabel, m_preLabel);
    DDX_Control(dx, kPostLabel, m_postLabel);
    DDX_Control(dx, kAlways, m_always);
    DDX_Control(dx, kNormal, m_normal);
    DDX_Control(dx, kEvent, m_event);
    DDX_Control(dx, kZone1, m_zone1);
    DDX_Control(dx, kZone2, m_zone2);
    DDX_Control(dx, kZone3, m_zone3);
    DDX_Control(dx, kDigitalInput, m_digitalInput);
    DDX_Control(dx, kSchedule, m_scheduleRadio);
    DDX_Control(dx, kScheduleButton, m_scheduleButton);
    DDX_Control(dx, kApplyPolicy, m_applyPolicy);
    DDX_Control(dx, kApplyPolicyTo, m_applyPolicyTo);
    DDX_Control(dx, kNote, m_note);
    DDX_Control(dx, kTreeLabel, m_treeLabel);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kDaysLabel, m_daysLabel);
}

BOOL CDlgNVRCameraRecordSet::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CTsButtonST* button : {&m_applyControlTo, &m_applyControl, &m_applyPolicy, &m_applyPolicyTo, &m_scheduleButton})
        SkinButton(button, 4, 1);
    for (CTsStaticText* text : {&m_daysLabel, &m_treeLabel, &m_note, &m_preLabel, &m_postLabel})
        SkinStatic(text);
    SkinEditEx(&m_days, RGB(164, 168, 179));
    for (CExCheckBox* box : {&m_digitalInput, &m_zone3, &m_zone2, &m_zone1, &m_audio, &m_cycle})
        SkinCheckBox(box, 4, 2);
    for (CExRadio* radio : {&m_start, &m_stop, &m_always, &m_normal, &m_event, &m_scheduleRadio})
        SkinRadio(radio, 4, 2);
    SkinComboBox(&m_pre, 4, 1);
    SkinComboBox(&m_post, 4, 1);
    SkinGenericCtrl(&m_tree);
    m_note.SetTextColor(RGB(0, 0, 255));
    ApplyCtrlFont(&m_note, 20);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
    // The item data carries the seconds, so nothing has to parse the text again. The entries run 1
    // to 10 here and 10 to 120 in tens below, both ascending.
    for (uint32_t seconds = 1; seconds <= 10; ++seconds)
        m_pre.SetItemData(m_pre.AddStringW(std::to_wstring(seconds)), seconds);
    for (uint32_t seconds = 10; seconds <= 120; seconds += 10)
        m_post.SetItemData(m_post.AddStringW(std::to_wstring(seconds)), seconds);
    // -1 equals no form, so the next call gets past the early return in SetPolicyForm and really
    // hides the seconds controls.
    m_form = -1;
    SetPolicyForm(0);
    ClearForm();
    return TRUE;
}

void CDlgNVRCameraRecordSet::OnSetActive()
{
    if (IsValidWindow(this)) {
        // The tree is filled only while this page is the active one; otherwise the page hides and
        // leaves its tree alone.
        if (CNVRCommand::Instance().ActivePage == kPageType) {
            ShowWindow(SW_SHOW);
            CNVRCameraList::Instance().FillCamTree(&m_tree, kTreeRecordSettings);
        } else {
            ShowWindow(SW_HIDE);
        }
    }
    // The form goes with the policy it came in: while a camera's policy stays on the page, so do
    // its pre- and post-record seconds, and an apply writes them as they are shown.
    if (!m_cameraSelected)
        SetPolicyForm(0);
}

void CDlgNVRCameraRecordSet::OnUpdateCameraList(uint32_t flags)
{
    RefillShownCameraTree(this, &m_tree, flags, kTreeRecordSettings);
}

void CDlgNVRCameraRecordSet::SetPolicyForm(int form)
{
    if (form == m_form)
        return;
    // Stored before the window check: SendPolicy goes by m_form, so it must be right even when
    // there are no controls to show or hide.
    m_form = form;
    if (!IsValidWindow(this))
        return;
    const int show = form == 1 ? SW_SHOW : SW_HIDE;
    for (CWnd* control : {static_cast<CWnd*>(&m_preLabel), static_cast<CWnd*>(&m_postLabel), static_cast<CWnd*>(&m_pre),
                          static_cast<CWnd*>(&m_post)})
        control->ShowWindow(show);
}

// Asks each skinned class through its own GetCheck, found by dynamic_cast. A button of neither
// class counts as unchecked, so a new kind of control needs its own branch here.
bool CDlgNVRCameraRecordSet::Checked(const CButton& button) const
{
    if (const auto* radio = dynamic_cast<const CExRadio*>(&button))
        return radio->GetCheck() == BST_CHECKED;
    if (const auto* box = dynamic_cast<const CExCheckBox*>(&button))
        return box->GetCheck() == BST_CHECKED;
    return false;
}

// Only opens or closes the boxes; their checks stay. After a switch from event to normal, a
// checked zone 1 is still sent, as 0x02 beside the continuous bit 0x01, and ShowPolicyEx ignores
// it when 0x03 comes back.
void CDlgNVRCameraRecordSet::EnableTriggers(bool enable)
{
    for (CExCheckBox* box : {&m_zone1, &m_zone2, &m_zone3, &m_digitalInput})
        box->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgNVRCameraRecordSet::CheckTriggers(bool check)
{
    for (CExCheckBox* box : {&m_zone1, &m_zone2, &m_zone3, &m_digitalInput})
        box->SetCheck(check ? BST_CHECKED : BST_UNCHECKED);
}

// Nothing the operator did not choose is written: each pair of apply buttons waits for its
// choice (start or stop; always or schedule).
void CDlgNVRCameraRecordSet::UpdateApplyButtons()
{
    const bool control = m_cameraSelected && (Checked(m_start) || Checked(m_stop));
    const bool policy = m_cameraSelected && (Checked(m_always) || Checked(m_scheduleRadio));
    m_applyControl.EnableWindow(control ? TRUE : FALSE);
    m_applyControlTo.EnableWindow(control ? TRUE : FALSE);
    m_applyPolicy.EnableWindow(policy ? TRUE : FALSE);
    m_applyPolicyTo.EnableWindow(policy ? TRUE : FALSE);
}

void CDlgNVRCameraRecordSet::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    // With nothing selected the form keeps its camera; only a selected item that is no camera
    // clears it.
    if (item == nullptr)
        return;
    int image = 0;
    int selected = 0;
    m_tree.GetItemImage(item, image, selected);
    // A camera item is told from the other items by its icon. The item data is read as a camera id
    // only after this test.
    if (image == kImageOn || image == kImageOff) {
        m_cameraSelected = true;
        const auto id = static_cast<uint32_t>(m_tree.GetItemData(item));
        // Picking the shown camera again sends no query, so edits not yet applied stay in the
        // form. ClearForm resets m_cameraID to 0, which is why the same camera is queried afresh
        // after another kind of item was selected.
        if (id != m_cameraID) {
            m_cameraID = id;
            QueryPolicy();
        }
        return;
    }
    ClearForm();
}

// Blanks the form before it asks, so the values of the camera shown before do not stand under the
// new one while the reply is on its way.
void CDlgNVRCameraRecordSet::QueryPolicy()
{
    for (CExRadio* radio : {&m_start, &m_stop, &m_always, &m_normal, &m_event, &m_scheduleRadio})
        radio->SetCheck(BST_UNCHECKED);
    for (CExCheckBox* box : {&m_audio, &m_zone1, &m_zone2, &m_zone3, &m_digitalInput, &m_cycle})
        box->SetCheck(BST_UNCHECKED);
    m_days.SetWindowText(L"");
    m_days.EnableWindow(TRUE);
    // Undoes the read-only state that cyclic retention puts on the days box.
    m_days.SetReadOnly(FALSE);
    m_cycle.EnableWindow(TRUE);
    for (CTsWComboBox* combo : {&m_pre, &m_post}) {
        combo->SetCurSel(0);
        combo->EnableWindow(TRUE);
    }
    m_normal.EnableWindow(TRUE);
    m_event.EnableWindow(TRUE);
    EnableTriggers(false);
    m_scheduleButton.EnableWindow(FALSE);
    for (CWnd* control : {static_cast<CWnd*>(&m_start), static_cast<CWnd*>(&m_stop), static_cast<CWnd*>(&m_always),
                          static_cast<CWnd*>(&m_scheduleRadio), static_cast<CWnd*>(&m_audio)})
        control->EnableWindow(TRUE);
    m_note.ShowWindow(SW_SHOW);
    m_daysLabel.SetTextColor(RGB(0, 0, 0));
    m_daysLabel.Invalidate();

    // Start or stop comes from the status in the camera list, not from the policy reply. If there
    // is no status, neither radio is checked and the control buttons stay disabled until the
    // operator chooses.
    if (m_cameraID != 0) {
        if (const CameraStatus* status = CNVRCameraList::Instance().GetCameraStatus(m_cameraID)) {
            const bool stopped = status->RecordState == kRecordStopped;
            m_start.SetCheck(stopped ? BST_UNCHECKED : BST_CHECKED);
            m_stop.SetCheck(stopped ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    // Always and schedule are both unchecked by now, so the policy buttons are disabled until the
    // reply or the operator sets one of them.
    UpdateApplyButtons();
    const GetRecordPolicyRequest request{1, &m_cameraID, 1};
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    // Storing the new id drops the one before it. When the operator moves quickly from camera to
    // camera, only the reply to the last query fills the form. 0 means that nothing was sent.
    m_pendingPolicy = nvr != nullptr ? nvr->SendCmd(37, &request, AUTO) : 0;
    if (m_pendingPolicy == 0)
        Balloon(&m_applyPolicy, GetLangText(IDS_QUERY_ERROR));
}

// Puts the page in its state without a camera: the inputs are disabled and the chosen camera is
// forgotten. ShowPolicyEx and OnAlways also come here when the model no longer holds the camera.
void CDlgNVRCameraRecordSet::ClearForm()
{
    for (CExRadio* radio : {&m_start, &m_stop, &m_always, &m_scheduleRadio, &m_normal, &m_event})
        radio->SetCheck(BST_UNCHECKED);
    m_days.SetWindowText(L"");
    for (CWnd* control :
         {static_cast<CWnd*>(&m_days), static_cast<CWnd*>(&m_event), static_cast<CWnd*>(&m_scheduleButton),
          static_cast<CWnd*>(&m_normal), static_cast<CWnd*>(&m_start), static_cast<CWnd*>(&m_stop), static_cast<CWnd*>(&m_always),
          static_cast<CWnd*>(&m_scheduleRadio), static_cast<CWnd*>(&m_audio)})
        control->EnableWindow(FALSE);
    EnableTriggers(false);
    m_daysLabel.SetTextColor(RGB(128, 128, 128));
    m_daysLabel.Invalidate();
    m_note.ShowWindow(SW_HIDE);
    m_cycle.SetCheck(BST_UNCHECKED);
    m_cycle.EnableWindow(FALSE);
    for (CTsWComboBox* combo : {&m_pre, &m_post}) {
        combo->SetCurSel(0);
        combo->EnableWindow(FALSE);
    }
    // Must come before UpdateApplyButtons, which reads this flag to disable all four apply
    // buttons.
    m_cameraSelected = false;
    m_cameraID = 0;
    UpdateApplyButtons();
}

// Picks the largest entry that is not above the given seconds, relying on ascending order. In the
// post-record list 35 passes 10, 20 and 30 and stops at 40, so 30 is chosen; 5 falls back to the
// first entry, 10, and 200 gives the last, 120. An apply then writes the chosen entry, not the
// value that was received.
void CDlgNVRCameraRecordSet::SelectSeconds(CTsWComboBox& combo, uint32_t seconds)
{
    int chosen = 0;
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetItemData(i) > seconds)
            break;
        chosen = i;
    }
    combo.SetCurSel(chosen);
}

// Form 0 has no seconds to show, so both lists go to their first entry whatever the record holds
// in those fields.
void CDlgNVRCameraRecordSet::ShowPolicy(const NVRRecordPolicy& record) { ShowPolicyEx(0, record); }

void CDlgNVRCameraRecordSet::ShowPolicyEx(int form, const NVRRecordPolicy& record)
{
    // A camera the model no longer holds (deleted while its query was on its way) counts as
    // no camera.
    const std::optional<NVRCameraRecord> camera = ModelCamera(record.CameraID);
    if (!camera) {
        ClearForm();
        return;
    }
    // Values from kRetentionCyclic up mean cyclic retention, not a number of days. The box then
    // shows a text in place of a number, and SendPolicy must look at m_cycle before it reads the
    // box.
    if (record.RetentionDays >= kRetentionCyclic) {
        m_cycle.SetCheck(BST_CHECKED);
        m_days.SetWindowText(GetLangText(IDS_RECORD_CYCLE).c_str());
        m_days.SetReadOnly(TRUE);
    } else {
        m_days.SetWindowText(std::to_wstring(record.RetentionDays).c_str());
    }
    // A record with neither mode leaves both radios unchecked, and the policy buttons then stay
    // disabled until the operator chooses.
    m_always.SetCheck(record.RecordState == kModeAlways ? BST_CHECKED : BST_UNCHECKED);
    m_scheduleRadio.SetCheck(record.RecordState == kModeSchedule ? BST_CHECKED : BST_UNCHECKED);
    const bool always = Checked(m_always);
    const bool continuous = (record.Flags & kFlagContinuous) != 0;
    m_audio.SetCheck((record.Flags & kFlagAudio) != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_audio.EnableWindow(TRUE);
    // An ONVIF camera gets no event recording, so the event radio is closed, the triggers are
    // cleared and the seconds are locked at the first entry.
    if (IsOnvif(*camera)) {
        m_event.SetCheck(BST_UNCHECKED);
        m_event.EnableWindow(FALSE);
        CheckTriggers(false);
        for (CTsWComboBox* combo : {&m_pre, &m_post}) {
            combo->SetCurSel(0);
            combo->EnableWindow(FALSE);
        }
    } else {
        // Event means always without the continuous bit. Flags of 0x26 in always mode check event,
        // zone 1 (0x02), zone 2 (0x04) and audio (0x20).
        m_event.SetCheck(always && !continuous ? BST_CHECKED : BST_UNCHECKED);
        m_event.EnableWindow(always ? TRUE : FALSE);
        // The continuous bit overrules the triggers: 0x03 shows as normal, with zone 1 unchecked.
        const uint8_t triggers = continuous ? 0 : record.Flags;
        m_zone1.SetCheck((triggers & 0x02) != 0 ? BST_CHECKED : BST_UNCHECKED);
        m_zone2.SetCheck((triggers & 0x04) != 0 ? BST_CHECKED : BST_UNCHECKED);
        m_zone3.SetCheck((triggers & 0x08) != 0 ? BST_CHECKED : BST_UNCHECKED);
        m_digitalInput.SetCheck((triggers & 0x10) != 0 ? BST_CHECKED : BST_UNCHECKED);
        for (CTsWComboBox* combo : {&m_pre, &m_post})
            combo->EnableWindow(TRUE);
        if (form == 1) {
            SelectSeconds(m_pre, record.PreEventSeconds);
            SelectSeconds(m_post, record.PostEventSeconds);
        } else {
            m_pre.SetCurSel(0);
            m_post.SetCurSel(0);
        }
    }
    m_normal.SetCheck(always && continuous ? BST_CHECKED : BST_UNCHECKED);
    m_normal.EnableWindow(always ? TRUE : FALSE);
    EnableTriggers(Checked(m_event));
    m_scheduleButton.EnableWindow(Checked(m_scheduleRadio) ? TRUE : FALSE);
    // Copied in both modes, so the schedule popup opens on the camera's own week, and an apply in
    // always mode sends that week back unchanged. The record's array must hold at least
    // m_schedule.size() bytes.
    std::memcpy(m_schedule.data(), record.Schedule, m_schedule.size());
    UpdateApplyButtons();
}

// Changes only the form; the switch goes to the NVR with an apply button.
void CDlgNVRCameraRecordSet::OnStart()
{
    m_start.SetCheck(BST_CHECKED);
    m_stop.SetCheck(BST_UNCHECKED);
    UpdateApplyButtons();
}

void CDlgNVRCameraRecordSet::OnStop()
{
    m_start.SetCheck(BST_UNCHECKED);
    m_stop.SetCheck(BST_CHECKED);
    UpdateApplyButtons();
}

void CDlgNVRCameraRecordSet::OnAlways()
{
    // Looked up again at the click, because the camera can have left the model since its policy
    // was shown.
    const std::optional<NVRCameraRecord> camera = ModelCamera(m_cameraID);
    if (!camera) {
        ClearForm();
        return;
    }
    m_always.SetCheck(BST_CHECKED);
    m_scheduleRadio.SetCheck(BST_UNCHECKED);
    // Normal and event are opened, but neither gets checked here. If the operator applies without
    // choosing one, SendPolicy sends continuous, since it tests only whether event is checked.
    m_normal.EnableWindow(TRUE);
    m_scheduleButton.EnableWindow(FALSE);
    if (IsOnvif(*camera)) {
        m_event.SetCheck(BST_UNCHECKED);
        m_event.EnableWindow(FALSE);
    } else {
        m_event.EnableWindow(TRUE);
    }
    // Event can still be checked when always is clicked a second time, and its triggers must then
    // stay open.
    EnableTriggers(Checked(m_event));
    UpdateApplyButtons();
}

void CDlgNVRCameraRecordSet::OnNormal()
{
    m_normal.SetCheck(BST_CHECKED);
    m_event.SetCheck(BST_UNCHECKED);
    EnableTriggers(false);
}

void CDlgNVRCameraRecordSet::OnEvent()
{
    m_normal.SetCheck(BST_UNCHECKED);
    m_event.SetCheck(BST_CHECKED);
    EnableTriggers(true);
}

// Under a schedule the kind of recording belongs to each hour, so the choices under always are
// cleared and closed. As event is then unchecked, SendPolicy adds the continuous bit in this mode
// too: with audio the flags are 0x21.
void CDlgNVRCameraRecordSet::OnScheduleRadio()
{
    for (CExRadio* radio : {&m_always, &m_normal, &m_event})
        radio->SetCheck(BST_UNCHECKED);
    CheckTriggers(false);
    EnableTriggers(false);
    m_normal.EnableWindow(FALSE);
    m_event.EnableWindow(FALSE);
    m_scheduleRadio.SetCheck(BST_CHECKED);
    m_scheduleButton.EnableWindow(TRUE);
    UpdateApplyButtons();
}

void CDlgNVRCameraRecordSet::OnCycle()
{
    if (Checked(m_cycle)) {
        m_days.SetWindowText(GetLangText(IDS_RECORD_CYCLE).c_str());
        m_days.SetReadOnly(TRUE);
    } else {
        // The box holds the cyclic text, not a number, so it is emptied; the operator has to type
        // the days before an apply is accepted.
        m_days.SetWindowText(L"");
        m_days.SetReadOnly(FALSE);
    }
}

// The popup works on its own copy of the week, so Cancel changes nothing here. After OK the new
// week is held only by the page until a policy apply sends it.
void CDlgNVRCameraRecordSet::OnScheduleButton()
{
    CDlgNVRCameraRecordSchedule popup(nullptr);
    popup.SetCamera(m_cameraID);
    popup.m_schedule = m_schedule;
    if (popup.DoModal() == IDOK)
        m_schedule = popup.m_schedule;
}

// Accepts digits with blanks around them and nothing else. " 30 " is cut after the 0 and passes,
// while "3a", "-5" and "3 0" give nothing, as does a blank box. Without the digit test a prefix
// reader could take "3a" as 3.
std::optional<uint32_t> CDlgNVRCameraRecordSet::ReadDays(const std::wstring& text)
{
    const size_t end = text.find_last_not_of(L" \t");
    if (end == std::wstring::npos)
        return std::nullopt;
    const std::wstring_view trimmed(text.data(), end + 1);
    const size_t first = trimmed.find_first_not_of(L" \t");
    if (trimmed.find_first_not_of(L"0123456789", first) != std::wstring_view::npos)
        return std::nullopt;
    // Only the trailing blanks have been cut, so ReadDecimalPrefix still gets the leading ones.
    return ReadDecimalPrefix<wchar_t>(trimmed);
}

// Returns false only when no command went out, and the caller then shows the failure balloon. Bad
// input returns true although nothing is sent, because this method has already put its own balloon
// at the control concerned.
bool CDlgNVRCameraRecordSet::SendPolicy(const std::list<uint32_t>& cameras)
{
    if (cameras.empty())
        return false;
    uint32_t days = kRetentionCyclic;
    if (!Checked(m_cycle)) {
        const std::optional<uint32_t> typed = ReadDays(m_days.GetWindowText());
        if (!typed || *typed < 1 || *typed > kMaxRetentionDays) {
            m_days.SetFocus();
            Balloon(&m_days, GetLangText(IDS_RECORD_RESERVED_ERR));
            return true;
        }
        days = *typed;
    }
    // The policy buttons are enabled only while always or schedule is checked, so not always means
    // schedule.
    const uint8_t mode = Checked(m_always) ? kModeAlways : kModeSchedule;
    // Builds the same bits that ShowPolicyEx reads. Event with zones 1 and 3 and audio gives 0x02
    // | 0x08 | 0x20 = 0x2A; with normal chosen the continuous bit 0x01 is added.
    uint8_t flags = 0;
    if (Checked(m_digitalInput))
        flags |= 0x10;
    if (Checked(m_zone3))
        flags |= 0x08;
    if (Checked(m_zone2))
        flags |= 0x04;
    if (Checked(m_zone1))
        flags |= 0x02;
    if (!Checked(m_event))
        flags |= kFlagContinuous;
    if (Checked(m_audio))
        flags |= kFlagAudio;
    // The low five bits are the continuous bit and the four triggers. They are all clear only when
    // event is chosen without a trigger, which leaves nothing to start a recording, so the apply
    // is refused.
    if (mode == kModeAlways && (flags & 0x1F) == 0) {
        m_zone1.SetFocus();
        Balloon(&m_zone1, GetLangText(IDS_MOTION_EMPTYALL));
        return true;
    }
    std::vector<NVRRecordPolicy> records;
    // Every target camera gets the same policy, the week included; only the id differs. The record
    // starts zeroed, so without form 1 the seconds go out as 0.
    for (uint32_t id : cameras) {
        NVRRecordPolicy record{};
        record.CameraID = id;
        record.RetentionDays = days;
        record.RecordState = mode;
        record.Flags = flags;
        std::memcpy(record.Schedule, m_schedule.data(), m_schedule.size());
        if (m_form == 1) {
            // An empty selection gives 0. The cast to one byte loses nothing, as the lists end at
            // 10 and 120.
            record.PreEventSeconds = m_pre.GetCurSel() >= 0 ? static_cast<uint8_t>(m_pre.GetItemData(m_pre.GetCurSel())) : 0;
            record.PostEventSeconds = m_post.GetCurSel() >= 0 ? static_cast<uint8_t>(m_post.GetItemData(m_post.GetCurSel())) : 0;
        }
        records.push_back(record);
    }
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    // Checked after the input, so a wrong entry is pointed out even when no NVR is active.
    if (nvr == nullptr)
        return false;
    const auto count = static_cast<uint32_t>(records.size());
    // The write follows the layout in which the policy was read: 134 carries the seconds, 39 does
    // not. ApplyReply expects reply 40 to either.
    if (m_form == 1) {
        // The request points into the local vector, so that pointer is valid only until this
        // method returns.
        const SetRecordPolicyExRequest request{1, count, records.data()};
        m_pendingPolicy = nvr->SendCmd(134, &request, AUTO);
    } else {
        const SetRecordPolicyRequest request{count, records.data()};
        m_pendingPolicy = nvr->SendCmd(39, &request, AUTO);
    }
    return m_pendingPolicy != 0;
}

bool CDlgNVRCameraRecordSet::SendRecordControl(const std::list<uint32_t>& cameras)
{
    // Anything but start means stop. That is sound only because the control buttons stay disabled
    // until one of the two radios is checked.
    const uint8_t action = Checked(m_start) ? 1 : 0;
    std::vector<RecordSwitch> switches;
    for (uint32_t id : cameras)
        switches.push_back(RecordSwitch{id, action});
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const ControlRecordRequest request{static_cast<uint32_t>(switches.size()), switches.data()};
    m_pendingControl = nvr != nullptr ? nvr->SendCmd(41, &request, AUTO) : 0;
    return m_pendingControl != 0;
}

std::optional<std::list<uint32_t>> CDlgNVRCameraRecordSet::PickCameras()
{
    CDlgNVRApplyToCamera picker(nullptr);
    // The NVR is tested after the dialog closes, since it can go away while the picker is open.
    // Cancel, a lost NVR and an empty selection all give nothing, and the callers then return
    // without a message.
    if (picker.DoModal() != IDOK || CNVRCommand::Instance().ActiveNVR == nullptr)
        return std::nullopt;
    std::list<uint32_t> cameras = picker.GetCheckedCameras();
    if (cameras.empty())
        return std::nullopt;
    return cameras;
}

void CDlgNVRCameraRecordSet::OnApplyPolicy()
{
    if (!m_cameraSelected) {
        Balloon(&m_applyPolicy, GetLangText(IDS_CHOOSE_CAMERA));
        return;
    }
    // Set before the send, because ResultButton reads it when the reply arrives, to put the
    // balloon at the button that was pressed.
    m_applyTo = false;
    if (!SendPolicy({m_cameraID}))
        Balloon(&m_applyPolicy, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kNotSent)));
}

void CDlgNVRCameraRecordSet::OnApplyPolicyTo()
{
    const auto cameras = PickCameras();
    if (!cameras)
        return;
    m_applyTo = true;
    if (!SendPolicy(*cameras))
        Balloon(&m_applyPolicyTo, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kNotSent)));
}

void CDlgNVRCameraRecordSet::OnApplyControl()
{
    if (!m_cameraSelected) {
        Balloon(&m_applyPolicy, GetLangText(IDS_CHOOSE_CAMERA));
        return;
    }
    m_applyTo = false;
    if (!SendRecordControl({m_cameraID}))
        Balloon(&m_applyControl, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kNotSent)));
}

void CDlgNVRCameraRecordSet::OnApplyControlTo()
{
    const auto cameras = PickCameras();
    if (!cameras)
        return;
    m_applyTo = true;
    if (!SendRecordControl(*cameras))
        Balloon(&m_applyControlTo, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kNotSent)));
}

void CDlgNVRCameraRecordSet::Balloon(CWnd* at, const std::wstring& text) { ShowCtrlBalloon(at, text, true, 0); }

// Picks the button for the result balloon: control or policy by the kind of request, single or
// multiple by m_applyTo.
CWnd* CDlgNVRCameraRecordSet::ResultButton(bool control)
{
    if (control)
        return m_applyTo ? static_cast<CWnd*>(&m_applyControlTo) : &m_applyControl;
    return m_applyTo ? static_cast<CWnd*>(&m_applyPolicyTo) : &m_applyPolicy;
}

void CDlgNVRCameraRecordSet::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    // Transaction 0 must be turned away here: an idle m_pendingControl or m_pendingPolicy is 0 too
    // and would match it below.
    if (!IsValidWindow(this) || hub.ActiveNVR == nullptr || reply.Connection != hub.ActiveNVR || reply.TransactionID == 0)
        return;
    if (reply.TransactionID != m_pendingControl && reply.TransactionID != m_pendingPolicy)
        return;
    // The id is cleared before the reply is handled, so a second reply under the same transaction
    // is ignored.
    if (reply.TransactionID == m_pendingControl)
        m_pendingControl = 0;
    if (reply.TransactionID == m_pendingPolicy)
        m_pendingPolicy = 0;
    ApplyReply(reply);
}

void CDlgNVRCameraRecordSet::ApplyReply(const NVRLastReply& reply)
{
    const uint16_t request = reply.RequestCommandID;
    const uint16_t code = reply.ReplyCommandID;
    // The pairs of request and reply that belong together: 41 with 42, 37 with 38 or 133, and 39
    // or 134 with 40. The casts below rely on this test, as the reply code decides which structure
    // the body is read as.
    const bool fits = (request == 41 && code == 42) || (request == 37 && (code == 38 || code == 133)) ||
                      ((request == 39 || request == 134) && code == 40);
    if (!fits) {
        Balloon(&m_applyPolicy, GetLangText(IDS_NO_RESPOND));
        return;
    }
    if (reply.Reply == nullptr) {
        Balloon(&m_applyPolicy, GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    auto outcome = [](uint32_t result) {
        return result == 0 ? GetLangText(IDS_APPLY_SUCCESS) : FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result));
    };
    if (code == 38) {
        const auto* policies = static_cast<const GetRecordPolicyReply*>(reply.Reply);
        // Reply 38 carries no seconds, so the form is set back even if an earlier camera used form
        // 1. This comes before ShowPolicy and also happens when the result is an error.
        SetPolicyForm(0);
        if (policies->Result != 0)
            Balloon(&m_applyPolicy, outcome(policies->Result));
        else if (policies->Count > 0 && policies->Entries != nullptr)
            ShowPolicy(policies->Entries[0]);
        return;
    }
    if (code == 133) {
        const auto* policies = static_cast<const GetRecordPolicyExReply*>(reply.Reply);
        // The same layout goes to SetPolicyForm and ShowPolicyEx, so the seconds are filled in
        // exactly when their controls are shown. An answer without entries leaves the form as
        // QueryPolicy blanked it.
        SetPolicyForm(policies->Layout);
        if (policies->Result != 0)
            Balloon(&m_applyPolicy, outcome(policies->Result));
        else if (policies->Count > 0 && policies->Entries != nullptr)
            ShowPolicyEx(policies->Layout, policies->Entries[0]);
        return;
    }
    // Only replies 40 and 42 get this far, and their body is read as a single result code, where 0
    // is success.
    const uint32_t result = *static_cast<const uint32_t*>(reply.Reply);
    // Only an accepted start or stop changes the camera list; a policy write leaves the list as it
    // is.
    if (request == 41 && result == 0)
        ApplyControlToModel(reply);
    Balloon(ResultButton(request == 41), outcome(result));
}

void CDlgNVRCameraRecordSet::ApplyControlToModel(const NVRLastReply& reply)
{
    // The reply gives only a result, so the cameras and their new states are taken from the
    // request that was kept with it.
    const auto* request = static_cast<const ControlRecordRequest*>(reply.KeptRequest);
    if (request == nullptr)
        return;
    CNVRCameraList& model = CNVRCameraList::Instance();
    for (uint32_t i = 0; i < request->Count; ++i) {
        const RecordSwitch& entry = request->Entries[i];
        const CameraStatus* stored = model.GetCameraStatus(entry.CameraID);
        // Starts from the stored status so that its other fields survive; a camera without one
        // gets a default status.
        CameraStatus status = stored != nullptr ? *stored : CameraStatus{};
        status.RecordState = entry.Record != 0 ? 0 : kRecordStopped;
        model.SetCameraStatus(entry.CameraID, status);
    }
    // Called once after the loop, so whoever is notified finds all the cameras of the request
    // already updated.
    model.NotifyCameraList(0);
}
