/*
 * Lets the operator choose a camera in the tree, switch its analysis on or off, and edit and store
 * the kind and drawing of that analysis. A selection passes through SelectCamera, which clears the
 * old state before QueryAddress and QueryDrawing send requests; OnCommandReply matches each answer
 * to a pending transaction ID and hands it to the method for that request. m_record is the drawing
 * as last received, while m_video holds the one being edited, and OnApplyDrawing reads the latter.
 * The show and draw controls reach the picture through UpdateShowFlags, which turns them into
 * element bits and a drawing mode.
 */
#include "CDlgNVRCameraPeopleSet.h"

#include "ActivePageShow.h"
#include "AnalyzeChoices.h"
#include "Analysis/AnalyzeDrawing.h"
#include "Analysis/AnalyzeWireForm.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CRivozorMan.h"
#include "CameraListPageSinks.h"
#include "CfgErrorText.h"
#include "TLib/IPv4Text.h"
#include "LangText.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"

#include <initializer_list>

namespace {

using Page = CDlgNVRCameraPeopleSet;

constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCombo = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;

// The controls of every kind share the column right of the picture; only the selected kind's
// are shown. Each pair of radios is one choice, one stop: a group from its first to the control
// after it.
const DialogItem kItems[] = {
    {Page::kTreeLabel, WC_STATICW, SS_LEFT, {10, 6, 300, 28}},
    {Page::kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, {10, 30, 300, 430}},
    {Page::kAnalysisOn, WC_BUTTONW, kRadio | WS_GROUP, {320, 10, 460, 32}},
    {Page::kAnalysisOff, WC_BUTTONW, kRadio, {470, 10, 610, 32}},
    {Page::kApplySwitch, WC_BUTTONW, kButton | WS_GROUP, {790, 8, 870, 34}},
    {Page::kAddressLabel, WC_STATICW, SS_LEFT, {320, 42, 480, 64}},
    {Page::kAddress, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {485, 42, 635, 64}},
    {Page::kApplyAddress, WC_BUTTONW, kButton, {790, 40, 870, 66}},
    {Page::kTypeLabel, WC_STATICW, SS_LEFT, {320, 74, 480, 96}},
    {Page::kType, WC_COMBOBOXW, kCombo, {485, 74, 765, 96}},
    {Page::kDrawOn, WC_BUTTONW, kRadio | WS_GROUP, {320, 106, 420, 128}},
    {Page::kDrawOff, WC_BUTTONW, kRadio, {420, 106, 550, 128}},
    {Page::kClear, WC_BUTTONW, kButton | WS_GROUP, {560, 104, 695, 130}},
    {Page::kUndo, WC_BUTTONW, kButton, {700, 104, 780, 130}},
    {Page::kApplyDrawing, WC_BUTTONW, kButton, {790, 104, 870, 130}},
    {Page::kPeopleQuad, WC_BUTTONW, kCheck, {695, 140, 875, 162}},
    {Page::kPeopleScale, WC_BUTTONW, kCheck, {695, 166, 875, 188}},
    {Page::kPeopleDirection, WC_BUTTONW, kCheck, {695, 192, 875, 214}},
    {Page::kPeopleLines, WC_BUTTONW, kCheck, {695, 218, 875, 240}},
    {Page::kPeopleElement, WC_COMBOBOXW, kCombo, {695, 252, 870, 274}},
    {Page::kHotQuad, WC_BUTTONW, kCheck, {695, 140, 875, 162}},
    {Page::kHotScale, WC_BUTTONW, kCheck, {695, 166, 875, 188}},
    {Page::kHotElement, WC_COMBOBOXW, kCombo, {695, 252, 870, 274}},
    {Page::kFaceScale, WC_BUTTONW, kCheck, {695, 140, 875, 162}},
    {Page::kFaceElement, WC_COMBOBOXW, kCombo, {695, 252, 870, 274}},
    {Page::kInvadeLines, WC_BUTTONW, kRadio | WS_GROUP, {695, 140, 875, 162}},
    {Page::kInvadeRegions, WC_BUTTONW, kRadio, {695, 166, 875, 188}},
    {Page::kInvadeScale, WC_BUTTONW, kCheck | WS_GROUP, {695, 192, 875, 214}},
    {Page::kInvadeLineElement, WC_COMBOBOXW, kCombo, {695, 252, 870, 274}},
    {Page::kInvadeRegionElement, WC_COMBOBOXW, kCombo, {695, 252, 870, 274}},
    {Page::kLostQuad, WC_BUTTONW, kCheck, {695, 140, 875, 162}},
    {Page::kLostElement, WC_COMBOBOXW, kCombo, {695, 252, 870, 274}},
};
const DialogTemplateRegistration kRegistration{{Page::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

constexpr int kPageType = 5;
constexpr RECT kVideoRect{320, 140, 685, 430};
constexpr uint8_t kQueryType = 3;
constexpr uint32_t kCapAnalysisCount = 0x04;
constexpr uint32_t kCapAnalysisServer = 0x10;
constexpr uint32_t kRecordStopped = 0x200;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
// Index in the draw record of the word that picks between lines and regions for the invade kind: 1
// checks the lines radio, 0 the regions radio.
constexpr int kInvadeLinesWord = 54;

bool Checked(const CExCheckBox& box) { return box.GetCheck() == BST_CHECKED; }
bool Checked(const CExRadio& radio) { return radio.GetCheck() == BST_CHECKED; }
int Check(bool on) { return on ? BST_CHECKED : BST_UNCHECKED; }
BOOL Enable(bool on) { return on ? TRUE : FALSE; }

// The data of the box's selection, or 0 without one.
uint32_t SelectedData(const CTsWComboBox& combo)
{
    // 0 can stand for no selection because drawing mode 0 means drawing off and SelectedKind
    // replaces a kind of 0 with people counting.
    const int selection = combo.GetCurSel();
    return selection >= 0 ? static_cast<uint32_t>(combo.GetItemData(selection)) : 0;
}

// The text is for the operator and the item data for the code, so an entry can be found by value
// whatever the language. ResetContent also drops the selection, so callers must choose an entry
// afterwards.
void Fill(CTsWComboBox& combo, const std::vector<AnalyzeChoice>& choices)
{
    combo.ResetContent();
    for (const AnalyzeChoice& choice : choices)
        combo.SetItemData(combo.AddStringW(GetLangText(*choice.Key)), choice.Value);
}

// Returns -1 when no entry carries the value. Passed to SetCurSel that would clear the selection,
// so ApplyDrawingReply tests for it first.
int FindData(const CTsWComboBox& combo, uint32_t data)
{
    for (int i = 0; i < combo.GetCount(); ++i)
        if (static_cast<uint32_t>(combo.GetItemData(i)) == data)
            return i;
    return -1;
}

void ShowAll(std::initializer_list<CWnd*> controls, bool show)
{
    for (CWnd* control : controls)
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableAll(std::initializer_list<CWnd*> controls, bool enable)
{
    for (CWnd* control : controls)
        control->EnableWindow(Enable(enable));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraPeopleSet, CDialogChild)
    ON_NOTIFY(TVN_SELCHANGEDW, Page::kTree, &CDlgNVRCameraPeopleSet::OnTreeSelChanged)
    ON_BN_CLICKED(Page::kApplyAddress, &CDlgNVRCameraPeopleSet::OnApplyAddress)
    ON_BN_CLICKED(Page::kApplySwitch, &CDlgNVRCameraPeopleSet::OnApplySwitch)
    ON_BN_CLICKED(Page::kApplyDrawing, &CDlgNVRCameraPeopleSet::OnApplyDrawing)
    ON_BN_CLICKED(Page::kClear, &CDlgNVRCameraPeopleSet::OnClear)
    ON_BN_CLICKED(Page::kUndo, &CDlgNVRCameraPeopleSet::OnUndo)
    ON_BN_CLICKED(Page::kAnalysisOn, &CDlgNVRCameraPeopleSet::OnAnalysisOn)
    ON_BN_CLICKED(Page::kAnalysisOff, &CDlgNVRCameraPeopleSet::OnAnalysisOff)
    ON_BN_CLICKED(Page::kDrawOn, &CDlgNVRCameraPeopleSet::OnDrawOn)
    ON_BN_CLICKED(Page::kDrawOff, &CDlgNVRCameraPeopleSet::OnDrawOff)
    ON_BN_CLICKED(Page::kInvadeLines, &CDlgNVRCameraPeopleSet::OnInvadeLines)
    ON_BN_CLICKED(Page::kInvadeRegions, &CDlgNVRCameraPeopleSet::OnInvadeRegions)
    ON_BN_CLICKED(Page::kPeopleQuad, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_BN_CLICKED(Page::kPeopleDirection, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_BN_CLICKED(Page::kPeopleScale, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_BN_CLICKED(Page::kPeopleLines, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_BN_CLICKED(Page::kHotQuad, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_BN_CLICKED(Page::kHotScale, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_BN_CLICKED(Page::kFaceScale, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_BN_CLICKED(Page::kLostQuad, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_CBN_SELCHANGE(Page::kType, &CDlgNVRCameraPeopleSet::OnTypeChanged)
    ON_CBN_SELCHANGE(Page::kPeopleElement, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_CBN_SELCHANGE(Page::kHotElement, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_CBN_SELCHANGE(Page::kFaceElement, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_CBN_SELCHANGE(Page::kInvadeLineElement, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_CBN_SELCHANGE(Page::kInvadeRegionElement, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
    ON_CBN_SELCHANGE(Page::kLostElement, &CDlgNVRCameraPeopleSet::OnShowFlagChanged)
END_MESSAGE_MAP()

CDlgNVRCameraPeopleSet::CDlgNVRCameraPeopleSet(CWnd* parent) : CDialogChild(IDD, parent), m_video(this)
{
    // Registration happens before the window exists, so the update handlers test IsValidWindow
    // before they touch a control.
    AdviseCameraListPage(this);
    CNVRCommand::Instance().Advise<CNVRUpdateSystemInfoSink>(this);
}

CDlgNVRCameraPeopleSet::~CDlgNVRCameraPeopleSet()
{
    CNVRCommand::Instance().Unadvise<CNVRUpdateSystemInfoSink>(this);
    UnadviseCameraListPage(this);
}

// Binds each control ID to its member; a control missing here would be skinned, filled or enabled
// in OnInitDialog without a window behind it.
void CDlgNVRCameraPeopleSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kTreeLabel, m_treeLabel);
    DDX_Control(dx, kAnalysisOn, m_analysisOn);
    DDX_Control(dx, kAnalysisOff, m_analysisOff);
    DDX_Control(dx, kApplySwitch, m_applySwitch);
    DDX_Control(dx, kAddressLabel, m_addressLabel);
    DDX_Control(dx, kAddress, m_address);
    DDX_Control(dx, kApplyAddress, m_applyAddress);
    DDX_Control(dx, kTypeLabel, m_typeLabel);
    DDX_Control(dx, kType, m_type);
    DDX_Control(dx, kDrawOn, m_drawOn);
    DDX_Control(dx, kDrawOff, m_drawOff);
    DDX_Control(dx, kPeopleQuad, m_peopleQuad);
    DDX_Control(dx, kPeopleScale, m_peopleScale);
    DDX_Control(dx, kPeopleDirection, m_peopleDirection);
    DDX_Control(dx, kPeopleLines, m_peopleLines);
    DDX_Control(dx, kPeopleElement, m_peopleElement);
    DDX_Control(dx, kHotQuad, m_hotQuad);
    DDX_Control(dx, kHotScale, m_hotScale);
    DDX_Control(dx, kHotElement, m_hotElement);
    DDX_Control(dx, kFaceScale, m_faceScale);
    DDX_Control(dx, kFaceElement, m_faceElement);
    DDX_Control(dx, kInvadeLines, m_invadeLines);
    DDX_Control(dx, kInvadeRegions, m_invadeRegions);
    DDX_Control(dx, kInvadeScale, m_invadeScale);
    DDX_Control(dx, kInvadeLineElement, m_invadeLineElement);
    DDX_Control(dx, kInvadeRegionElement, m_invadeRegionElement);
    DDX_Control(dx, kLostQuad, m_lostQuad);
    DDX_Control(dx, kLostElement, m_lostElement);
    DDX_Control(dx, kClear, m_clear);
    DDX_Control(dx, kUndo, m_undo);
    DDX_Control(dx, kApplyDrawing, m_applyDrawing);
}

BOOL CDlgNVRCameraPeopleSet::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CTsButtonST* button : {&m_applySwitch, &m_applyAddress, &m_clear, &m_undo, &m_applyDrawing})
        SkinButton(button, 4, 1);
    for (CTsStaticText* text : {&m_treeLabel, &m_addressLabel, &m_typeLabel})
        SkinStatic(text);
    SkinEditEx(&m_address, RGB(164, 168, 179));
    for (CExRadio* radio : {&m_analysisOn, &m_analysisOff, &m_drawOn, &m_drawOff, &m_invadeLines, &m_invadeRegions})
        SkinRadio(radio, 4, 2);
    for (CExCheckBox* box : {&m_peopleQuad, &m_peopleScale, &m_peopleDirection, &m_peopleLines, &m_hotQuad, &m_hotScale,
                             &m_faceScale, &m_invadeScale, &m_lostQuad})
        SkinCheckBox(box, 4, 2);
    for (CTsWComboBox* combo : {&m_type, &m_peopleElement, &m_hotElement, &m_faceElement, &m_invadeLineElement,
                                &m_invadeRegionElement, &m_lostElement})
        SkinComboBox(combo, 4, 1);
    SkinGenericCtrl(&m_tree);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);

    m_video.Create(CDlgAnalyzeVideo::IDD, this);
    m_video.SetWindowPos(nullptr, kVideoRect.left, kVideoRect.top, kVideoRect.right - kVideoRect.left,
                         kVideoRect.bottom - kVideoRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    m_video.ShowWindow(SW_SHOW);

    // Record type 0 has people counting as its sole candidate, so the type box holds exactly one
    // entry until a drawing reply brings the real type.
    FillTypeBox(0);
    for (CTsWComboBox* combo : {&m_peopleElement, &m_hotElement, &m_faceElement, &m_invadeLineElement,
                                &m_invadeRegionElement, &m_lostElement})
        Fill(*combo, AnalyzeElementChoices(combo->GetDlgCtrlID()));

    // Each show box is written in the colour its element is drawn in.
    auto legend = [](CTsButtonBasic& control, uint32_t flag) {
        for (int state = 0; state < 3; ++state)
            control.SetTextColor(analyze::ElementColour(flag), state);
    };
    for (CExCheckBox* box : {&m_peopleQuad, &m_hotQuad, &m_lostQuad})
        legend(*box, analyze::kQuadrilateral);
    for (CExCheckBox* box : {&m_peopleScale, &m_hotScale, &m_faceScale, &m_invadeScale})
        legend(*box, analyze::kScaleRect);
    legend(m_peopleDirection, analyze::kDirection);
    legend(m_peopleLines, analyze::kAllLines);
    legend(m_invadeLines, analyze::kAllLines);
    legend(m_invadeRegions, analyze::kAllRegions);

    ResetSelection();
    return TRUE;
}

// When another page is active, dropping the selection also stops the video, because the child then
// gets camera 0. When this page is active, the reset makes m_camera 0, so SelectCamera sees a
// change and asks the NVR again even if the tree still has the same camera selected.
void CDlgNVRCameraPeopleSet::OnSetActive()
{
    if (!ShowIfActivePage(this, kPageType)) {
        if (IsValidWindow(this))
            ResetSelection();
        return;
    }
    RefreshTreeLabel();
    CNVRCameraList::Instance().FillCamTree(&m_tree, kTreeAnalysis);
    ResetSelection();
    TakeTreeSelection();
}

// The address query is repeated here because it depends on a capability bit that this update may
// have brought; without a camera it does nothing.
void CDlgNVRCameraPeopleSet::OnUpdateSystemInfo()
{
    if (!IsValidWindow(this))
        return;
    RefreshTreeLabel();
    QueryAddress();
}

// A hidden page skips the update, because OnSetActive refills the tree anyway. The handler does
// not ask for the drawing again; it only brings the video and the radios in line with the stored
// status.
void CDlgNVRCameraPeopleSet::OnUpdateCameraList(uint32_t flags)
{
    if (!IsValidWindow(this) || !IsWindowVisible() || (flags & kTreeAnalysis) == 0)
        return;
    CNVRCameraList::Instance().FillCamTree(&m_tree, kTreeAnalysis);
    RefreshVideo();
    UpdateSwitchRadios();
}

void CDlgNVRCameraPeopleSet::RefreshTreeLabel()
{
    const NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    std::wstring text = GetLangText(IDS_CAMERALIST);
    // The count is added only if the NVR reports it and it is nonzero; 4 cameras give the list
    // caption followed by a colon and 4.
    if ((ability.Capabilities & kCapAnalysisCount) != 0 && ability.AnalysisCameras != 0)
        text += L": " + std::to_wstring(ability.AnalysisCameras);
    m_treeLabel.SetText(text, 0);
    m_treeLabel.Invalidate();
}

// Zeroing the pending IDs makes OnCommandReply ignore answers still on their way for the previous
// camera. With m_received false, the next drawing reply counts as the first and resets the
// controls.
void CDlgNVRCameraPeopleSet::ForgetRecord()
{
    m_pendingAddress = m_pendingSwitch = m_pendingDrawing = 0;
    m_received = false;
    m_recordType = 0;
    m_record = AnalyzeDrawRecord{};
}

void CDlgNVRCameraPeopleSet::ResetSelection()
{
    m_camera = 0;
    ShowNewSelection();
}

// The controls and the video for the camera just chosen (or none), before its drawing is known.
void CDlgNVRCameraPeopleSet::ShowNewSelection()
{
    // The order matters: the record is emptied first, then the type box is filled and selected,
    // because SelectedKind reads that box to set Words[0]. The record goes to the video as not
    // loaded until ApplyDrawingReply delivers the real one.
    ForgetRecord();
    RefreshVideo();
    FillTypeBox(0);
    m_type.SetCurSel(0);
    m_record.Words[0] = SelectedKind();
    m_video.SetDrawRecord(m_record, false);
    UpdateAddressControls();
    UpdateSwitchRadios();
    UpdateDrawingControls(true);
}

void CDlgNVRCameraPeopleSet::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    TakeTreeSelection();
}

void CDlgNVRCameraPeopleSet::TakeTreeSelection()
{
    uint32_t camera = 0;
    // Only items showing the on or off image count as cameras; for another item, or none, the
    // camera becomes 0 and the item's data is not read.
    if (const HTREEITEM item = m_tree.GetSelectedItem()) {
        int image = 0;
        int selected = 0;
        m_tree.GetItemImage(item, image, selected);
        if (image == kImageOn || image == kImageOff)
            camera = static_cast<uint32_t>(m_tree.GetItemData(item));
    }
    SelectCamera(camera);
}

// Choosing the same camera again returns early and so keeps an unsaved drawing. For a new one,
// ShowNewSelection must come before the queries, because ForgetRecord would wipe the pending IDs
// they store.
void CDlgNVRCameraPeopleSet::SelectCamera(uint32_t camera)
{
    if (camera == m_camera)
        return;
    m_camera = camera;
    ShowNewSelection();
    QueryAddress();
    QueryDrawing();
}

// A camera without a status entry counts as analysis off. SetCamera ignores unchanged values, so
// calling this on each list update does not restart the stream.
void CDlgNVRCameraPeopleSet::RefreshVideo()
{
    const CameraStatus* status = m_camera != 0 ? CNVRCameraList::Instance().GetCameraStatus(m_camera) : nullptr;
    m_video.SetCamera(m_camera, status != nullptr && status->Analysis != 0);
}

// The request is empty because the address belongs to the NVR and not to a camera; a selected
// camera is required nevertheless, since the address controls are hidden without one.
void CDlgNVRCameraPeopleSet::QueryAddress()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (m_camera == 0 || (hub.NVRAbility.Capabilities & kCapAnalysisServer) == 0 || hub.ActiveNVR == nullptr)
        return;
    const EmptyRequest empty{};
    m_pendingAddress = hub.ActiveNVR->SendCmd(150, &empty, AUTO);
}

// m_pendingDrawing is shared with OnApplyDrawing, so the newer request displaces the older one,
// and a load answered after a store was sent is ignored.
void CDlgNVRCameraPeopleSet::QueryDrawing()
{
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (m_camera == 0 || nvr == nullptr)
        return;
    const GetAnalyzeCameraRequest request{kQueryType, m_camera};
    m_pendingDrawing = nvr->SendCmd(147, &request, AUTO);
}

// Uses the capabilities the NVR reports now, so the same record type may give a shorter or longer
// list. Selecting entry 0 works in each case, as AnalyzeKindChoices does not return an empty list.
void CDlgNVRCameraPeopleSet::FillTypeBox(uint8_t record_type)
{
    Fill(m_type, AnalyzeKindChoices(record_type, CNVRCommand::Instance().NVRAbility.Capabilities));
    if (m_type.GetCurSel() < 0)
        m_type.SetCurSel(0);
}

// A box without selection counts as people counting.
uint32_t CDlgNVRCameraPeopleSet::SelectedKind() const
{
    const uint32_t kind = SelectedData(m_type);
    return kind != 0 ? kind : kAnalyzePeople;
}

// Acts only when no camera is chosen. With a camera, the controls are left as they are until
// ApplyAddressReply shows them, so going from one camera to another keeps the address in view.
void CDlgNVRCameraPeopleSet::UpdateAddressControls()
{
    if (m_camera != 0)
        return;
    ShowAll({&m_addressLabel, &m_address, &m_applyAddress}, false);
    EnableAll({&m_addressLabel, &m_applyAddress}, false);
    m_address.SetWindowText(L"");
    m_address.SetReadOnly(TRUE);
}

void CDlgNVRCameraPeopleSet::UpdateSwitchRadios()
{
    // Without a status entry neither radio is checked, so an unknown state is not shown as off.
    const CameraStatus* status = m_camera != 0 ? CNVRCameraList::Instance().GetCameraStatus(m_camera) : nullptr;
    m_analysisOn.SetCheck(Check(status != nullptr && status->Analysis != 0));
    m_analysisOff.SetCheck(Check(status != nullptr && status->Analysis == 0));
    EnableAll({&m_analysisOn, &m_analysisOff, &m_applySwitch}, m_camera != 0);
}

// Brings the drawing controls in line with Drawable(). reset puts them back to their starting
// state and is true for a new selection and for the first drawing reply after it; false keeps the
// operator's choices. Checks and selections are set before UpdateShowFlags, which reads them.
void CDlgNVRCameraPeopleSet::UpdateDrawingControls(bool reset)
{
    const bool drawable = Drawable();
    EnableAll({&m_applyDrawing, &m_drawOn, &m_drawOff, &m_type, &m_peopleQuad, &m_peopleScale, &m_peopleDirection,
               &m_peopleLines, &m_invadeLines, &m_invadeRegions},
              drawable);
    // The other kinds always show their elements: their show boxes stay checked and fixed.
    EnableAll({&m_hotQuad, &m_hotScale, &m_faceScale, &m_invadeScale, &m_lostQuad}, false);
    // Only disables: when drawing is possible, UpdateShowFlags decides on these controls, because
    // six of the eight also need the draw radio to be on.
    if (!drawable)
        EnableAll({&m_peopleElement, &m_hotElement, &m_faceElement, &m_invadeLineElement, &m_invadeRegionElement,
                   &m_lostElement, &m_clear, &m_undo},
                  false);
    m_typeLabel.SetTextColor(drawable ? kBlack : kGrey);
    m_typeLabel.Invalidate();

    if (drawable && reset) {
        m_drawOn.SetCheck(BST_UNCHECKED);
        m_drawOff.SetCheck(BST_CHECKED);
        m_peopleQuad.SetCheck(BST_CHECKED);
        m_peopleLines.SetCheck(BST_CHECKED);
        m_peopleScale.SetCheck(BST_UNCHECKED);
        m_peopleDirection.SetCheck(BST_UNCHECKED);
        for (CExCheckBox* box : {&m_hotQuad, &m_hotScale, &m_faceScale, &m_invadeScale, &m_lostQuad})
            box->SetCheck(BST_CHECKED);
        // A value other than 0 or 1 leaves both radios clear, and UpdateShowFlags then chooses
        // lines if the kind is invade.
        m_invadeLines.SetCheck(Check(m_record.Words[kInvadeLinesWord] == 1));
        m_invadeRegions.SetCheck(Check(m_record.Words[kInvadeLinesWord] == 0));
        for (CTsWComboBox* combo : {&m_peopleElement, &m_hotElement, &m_faceElement, &m_invadeLineElement,
                                    &m_invadeRegionElement, &m_lostElement})
            combo->SetCurSel(0);
    } else if (!drawable) {
        for (CExRadio* radio : {&m_drawOn, &m_drawOff, &m_invadeLines, &m_invadeRegions})
            radio->SetCheck(BST_UNCHECKED);
        for (CExCheckBox* box : {&m_peopleQuad, &m_peopleScale, &m_peopleDirection, &m_peopleLines, &m_hotQuad,
                                 &m_hotScale, &m_faceScale, &m_invadeScale, &m_lostQuad})
            box->SetCheck(BST_UNCHECKED);
        for (CTsWComboBox* combo : {&m_peopleElement, &m_hotElement, &m_faceElement, &m_invadeLineElement,
                                    &m_invadeRegionElement, &m_lostElement})
            combo->SetCurSel(-1);
    }
    ShowKindControls();
    UpdateShowFlags();
}

// For the invade kind the two element boxes are left to UpdateShowFlags, which must follow this
// call and shows one of them according to the lines or regions radio. For the other kinds both are
// hidden here.
void CDlgNVRCameraPeopleSet::ShowKindControls()
{
    const uint32_t kind = SelectedKind();
    ShowAll({&m_peopleQuad, &m_peopleScale, &m_peopleDirection, &m_peopleLines, &m_peopleElement},
            analyze::IsPeopleKind(kind));
    ShowAll({&m_hotQuad, &m_hotScale, &m_hotElement}, kind == kAnalyzeHotLine);
    ShowAll({&m_faceScale, &m_faceElement}, kind == kAnalyzeFaceLine);
    ShowAll({&m_invadeLines, &m_invadeRegions, &m_invadeScale}, kind == kAnalyzeInvade);
    if (kind != kAnalyzeInvade)
        ShowAll({&m_invadeLineElement, &m_invadeRegionElement}, false);
    ShowAll({&m_lostQuad, &m_lostElement}, kind == kAnalyzeLostLine);
}

// Turns the controls into the two values the video needs: the element bits to show and the one
// element being drawn, which is 0 while drawing is off. After a reset with a people kind,
// quadrilateral and lines are checked and drawing is off, giving kQuadrilateral | kAllLines and
// mode 0.
void CDlgNVRCameraPeopleSet::UpdateShowFlags()
{
    const bool drawing = Checked(m_drawOn);
    EnableAll({&m_peopleElement, &m_hotElement, &m_invadeLineElement, &m_invadeRegionElement, &m_clear, &m_undo},
              Drawable() && drawing);
    // These two boxes stay disabled even while drawing; their current entry still supplies the
    // drawing mode below.
    EnableAll({&m_faceElement, &m_lostElement}, false);
    if (!Drawable()) {
        m_video.SetShowFlags(0, 0);
        return;
    }
    auto mode = [drawing](const CTsWComboBox& combo) { return drawing ? SelectedData(combo) : 0u; };
    auto flag = [](const CExCheckBox& box, uint32_t bit) { return Checked(box) ? bit : 0u; };
    uint32_t flags = 0;
    uint32_t drawingMode = 0;
    switch (const uint32_t kind = SelectedKind(); kind) {
    case kAnalyzeHotLine:
        flags = flag(m_hotQuad, analyze::kQuadrilateral) | flag(m_hotScale, analyze::kScaleRect);
        drawingMode = mode(m_hotElement);
        break;
    case kAnalyzeFaceLine:
        flags = flag(m_faceScale, analyze::kScaleRect);
        drawingMode = mode(m_faceElement);
        break;
    case kAnalyzeInvade: {
        // One of the two must be on, as the choice decides both the bits and which element box is
        // shown.
        if (!Checked(m_invadeLines) && !Checked(m_invadeRegions))
            m_invadeLines.SetCheck(BST_CHECKED);
        const bool lines = Checked(m_invadeLines);
        m_invadeLineElement.ShowWindow(lines ? SW_SHOW : SW_HIDE);
        m_invadeRegionElement.ShowWindow(lines ? SW_HIDE : SW_SHOW);
        flags = (lines ? analyze::kAllLines : analyze::kAllRegions) | flag(m_invadeScale, analyze::kScaleRect);
        drawingMode = mode(lines ? m_invadeLineElement : m_invadeRegionElement);
        break;
    }
    case kAnalyzeLostLine:
        // The operator cannot choose an entry in this disabled box; without a selection the mode
        // would be 0 and drawing would stay off.
        if (m_lostElement.GetCurSel() < 0)
            m_lostElement.SetCurSel(0);
        flags = flag(m_lostQuad, analyze::kQuadrilateral);
        drawingMode = mode(m_lostElement);
        break;
    default:
        if (analyze::IsPeopleKind(kind)) {
            flags = flag(m_peopleQuad, analyze::kQuadrilateral) | flag(m_peopleScale, analyze::kScaleRect) |
                    flag(m_peopleDirection, analyze::kDirection) | flag(m_peopleLines, analyze::kAllLines);
            drawingMode = mode(m_peopleElement);
        }
        break;
    }
    m_video.SetShowFlags(flags, drawingMode);
}

void CDlgNVRCameraPeopleSet::OnShowFlagChanged() { UpdateShowFlags(); }

// Before a reply has arrived, or with record type 0, the choice falls back to the first entry. The
// video gets m_record back with only the kind word changed, so the geometry is that of the last
// reply, not of edits made since.
void CDlgNVRCameraPeopleSet::OnTypeChanged()
{
    if (m_type.GetCurSel() < 0 || !m_received || m_recordType == 0)
        m_type.SetCurSel(0);
    m_record.Words[0] = SelectedKind();
    m_video.SetDrawRecord(m_record, m_received);
    ShowKindControls();
    UpdateShowFlags();
}

// Changes the radios alone; the NVR hears of it when OnApplySwitch runs.
void CDlgNVRCameraPeopleSet::OnAnalysisOn()
{
    m_analysisOn.SetCheck(BST_CHECKED);
    m_analysisOff.SetCheck(BST_UNCHECKED);
}

void CDlgNVRCameraPeopleSet::OnAnalysisOff()
{
    m_analysisOn.SetCheck(BST_UNCHECKED);
    m_analysisOff.SetCheck(BST_CHECKED);
}

// The radio must be set before UpdateShowFlags, which reads m_drawOn to decide on the mode and on
// the clear, undo and element controls.
void CDlgNVRCameraPeopleSet::OnDrawOn()
{
    m_drawOn.SetCheck(BST_CHECKED);
    m_drawOff.SetCheck(BST_UNCHECKED);
    UpdateShowFlags();
}

void CDlgNVRCameraPeopleSet::OnDrawOff()
{
    m_drawOn.SetCheck(BST_UNCHECKED);
    m_drawOff.SetCheck(BST_CHECKED);
    UpdateShowFlags();
}

void CDlgNVRCameraPeopleSet::OnInvadeLines()
{
    m_invadeLines.SetCheck(BST_CHECKED);
    m_invadeRegions.SetCheck(BST_UNCHECKED);
    UpdateShowFlags();
}

// The lines radio has to be cleared here, since UpdateShowFlags looks at lines first and would
// ignore the regions radio while lines is still checked.
void CDlgNVRCameraPeopleSet::OnInvadeRegions()
{
    m_invadeLines.SetCheck(BST_UNCHECKED);
    m_invadeRegions.SetCheck(BST_CHECKED);
    UpdateShowFlags();
}

void CDlgNVRCameraPeopleSet::OnApplyAddress()
{
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (m_camera == 0 || nvr == nullptr)
        return;
    const std::wstring text = m_address.GetWindowText();
    // Rejected text does not leave the page: the balloon points at the field and no request is
    // sent. TextToIP thus gets only text that has passed the check.
    if (!IsValidHostIP(text)) {
        Balloon(&m_address, GetLangText(IDS_IP_INVALID));
        return;
    }
    const SetAnalyzeServerRequest request{TextToIP(text)};
    nvr->SendCmd(149, &request, AUTO);
}

void CDlgNVRCameraPeopleSet::OnApplySwitch()
{
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (m_camera == 0 || nvr == nullptr)
        return;
    const AnalyzeControlRequest request{m_camera, static_cast<uint8_t>(Checked(m_analysisOn) ? 1 : 0)};
    m_pendingSwitch = nvr->SendCmd(141, &request, AUTO);
}

void CDlgNVRCameraPeopleSet::OnApplyDrawing()
{
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (!Drawable() || nvr == nullptr)
        return;
    // Takes the drawing from the video, where the edits are, and not from m_record. The record
    // type is sent back as it came in the last drawing reply.
    const AnalyzeSettings request = analyze::RequestFromDrawRecord(m_recordType, m_camera, m_video.GetDrawRecord(),
                                                                   Checked(m_invadeLines), Checked(m_invadeRegions));
    m_pendingDrawing = nvr->SendCmd(145, &request, AUTO);
}

void CDlgNVRCameraPeopleSet::OnClear()
{
    if (Drawable())
        m_video.ClearElement();
}

void CDlgNVRCameraPeopleSet::OnUndo()
{
    if (Drawable())
        m_video.UndoElement();
}

void CDlgNVRCameraPeopleSet::Balloon(CWnd* at, const std::wstring& text) { ShowCtrlBalloon(at, text, true, 0); }

// Checks the two ways an answer can fail and tells the operator: a different reply code gives the
// no-response text, the right code with a null body the format error. In both cases the result is
// null, so callers need only that test. Body must be the type that belongs to code, because the
// cast is unchecked; 142, for example, goes with AnalyzeControlReply.
template <class Body>
const Body* CDlgNVRCameraPeopleSet::AwaitedReply(const NVRLastReply& reply, uint16_t code, CWnd* wrongCodeAt,
                                                 CWnd* unreadableAt)
{
    if (reply.ReplyCommandID != code) {
        Balloon(wrongCodeAt, GetLangText(IDS_NO_RESPOND));
        return nullptr;
    }
    if (reply.Reply == nullptr)
        Balloon(unreadableAt, GetLangText(IDS_RESPOND_FORMAT_ERROR));
    return static_cast<const Body*>(reply.Reply);
}

void CDlgNVRCameraPeopleSet::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    // ID 0 has to be refused here, since idle pending slots hold 0 and would match it.
    if (!IsValidWindow(this) || hub.ActiveNVR == nullptr || reply.Connection != hub.ActiveNVR || reply.TransactionID == 0)
        return;
    const uint16_t id = reply.TransactionID;
    if (id != m_pendingAddress && id != m_pendingSwitch && id != m_pendingDrawing)
        return;
    // The slot is freed before the reply is handled, so a request is answered once.
    // RequestCommandID then picks the handler, which is how a load (147) and a store (145) sharing
    // one slot are told apart.
    for (uint16_t* pending : {&m_pendingAddress, &m_pendingSwitch, &m_pendingDrawing})
        if (*pending == id)
            *pending = 0;
    switch (reply.RequestCommandID) {
    case 150:
        ApplyAddressReply(reply);
        break;
    case 141:
        ApplySwitchReply(reply);
        break;
    case 145:
        ApplyStoreReply(reply);
        break;
    case 147:
        ApplyDrawingReply(reply);
        break;
    default:
        break;
    }
}

void CDlgNVRCameraPeopleSet::ApplyAddressReply(const NVRLastReply& reply)
{
    const auto* server = AwaitedReply<GetAnalyzeServerReply>(reply, 151, &m_address, &m_address);
    if (server == nullptr)
        return;
    const std::wstring text = IPToText(server->Address);
    // An address that fails the check is not shown, but the field opens for input all the same, so
    // the operator can enter another one.
    if (IsValidHostIP(text))
        m_address.SetWindowText(text.c_str());
    m_addressLabel.EnableWindow(FALSE);
    m_address.SetReadOnly(FALSE);
    m_applyAddress.EnableWindow(TRUE);
    ShowAll({&m_addressLabel, &m_address, &m_applyAddress}, true);
}

void CDlgNVRCameraPeopleSet::ApplySwitchReply(const NVRLastReply& reply)
{
    const auto* control = AwaitedReply<AnalyzeControlReply>(reply, 142, &m_applySwitch, &m_applySwitch);
    if (control == nullptr)
        return;
    const uint32_t result = control->Result;
    if (result != 0) {
        Balloon(&m_applySwitch, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
        return;
    }
    // The kept request tells what was actually asked; the radios may have been moved since it was
    // sent.
    const auto* request = static_cast<const AnalyzeControlRequest*>(reply.KeptRequest);
    if (request != nullptr) {
        CNVRCameraList& model = CNVRCameraList::Instance();
        const CameraStatus* stored = model.GetCameraStatus(request->CameraID);
        // Starts from the stored status, so that the other fields keep their values and only
        // Analysis changes; a camera without an entry starts from kRecordStopped.
        CameraStatus status = stored != nullptr ? *stored : CameraStatus{kRecordStopped, 0, 0};
        status.Analysis = request->Enable;
        // No change, no broadcast: an empty mask would ask every tree to refill.
        if (const uint32_t changed = model.SetCameraStatus(request->CameraID, status); changed != 0)
            model.NotifyCameraList(changed);
    }
    Balloon(&m_applySwitch, GetLangText(IDS_APPLY_SUCCESS));
}

// Only reports the outcome; neither m_record nor the drawing in the video is changed.
void CDlgNVRCameraPeopleSet::ApplyStoreReply(const NVRLastReply& reply)
{
    const auto* stored = AwaitedReply<SetAnalyzeCameraReply>(reply, 146, &m_applyDrawing, &m_video);
    if (stored == nullptr)
        return;
    const uint32_t result = stored->Result;
    Balloon(&m_applyDrawing, result == 0 ? GetLangText(IDS_APPLY_SUCCESS)
                                         : FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
}

void CDlgNVRCameraPeopleSet::ApplyDrawingReply(const NVRLastReply& reply)
{
    const auto* received = AwaitedReply<AnalyzeSettings>(reply, 148, &m_video, &m_video);
    if (received == nullptr)
        return;
    const AnalyzeSettings& settings = *received;
    // Read before m_received is set, because it decides whether the controls are reset at the end.
    const bool first = !m_received;
    m_received = true;
    m_recordType = settings.LayoutType;
    FillTypeBox(m_recordType);
    m_record = analyze::DrawRecordFromReply(settings);
    int item = FindData(m_type, m_record.Words[0]);
    // People counting and its in-out form stand in for each other when the box lacks the stored
    // one. With record type 3 and capabilities 0x30, the box holds the in and in-out kinds, so a
    // stored kAnalyzePeople selects kAnalyzePeopleInOut.
    if (item < 0 && m_record.Words[0] == kAnalyzePeople)
        item = FindData(m_type, kAnalyzePeopleInOut);
    if (item < 0 && m_record.Words[0] == kAnalyzePeopleInOut)
        item = FindData(m_type, kAnalyzePeople);
    // A kind still not found falls back to the first entry, and Words[0] then follows the
    // selection, so box and record agree.
    m_type.SetCurSel(item >= 0 ? item : 0);
    m_record.Words[0] = SelectedKind();
    m_video.SetDrawRecord(m_record, m_received);
    UpdateDrawingControls(first);
}
