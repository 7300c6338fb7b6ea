/*
 * Fills six panels with links and turns a click on a link into a page number sent to the parent
 * window. The click goes from OnLinkClicked, which finds the panel by its control id, through
 * PageTypesOf, which takes the link's position as an index, to RequestPage. The AddItem calls must
 * therefore keep the order of the numbers in PageTypesOf. Notifications from the hub rebuild the
 * camera links and show or hide the window; they can come before the window exists, so their
 * handlers test for it first.
 */
#include "CDlgNVRConfigDefault.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "LangText.h"
#include "SystemCodecs.h"
#include "TLib/assert_error.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <vector>

namespace {

// kGroups to kForwarding lie between 1260 and 1265, which lets the message map catch their clicks
// with one range. kSystem, at 1303, is outside it and has an entry of its own; an id moved out of
// both would lose its clicks.
enum : int {
    kSystem = 1303,
    kRecording = 1261,
    kForwarding = 1265,
    kGroups = 1260,
    kCameras = 1262,
    kAccounts = 1263,
    kShowPage = WM_USER + 2,
    kNetworkPage = 15,
};

const DialogItem kItems[] = {
    {kSystem, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {20, 10, 430, 145}},
    {kRecording, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {450, 10, 860, 145}},
    {kCameras, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {20, 150, 430, 285}},
    {kGroups, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {450, 150, 860, 285}},
    {kAccounts, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {20, 290, 430, 425}},
    {kForwarding, WC_STATICW, SS_NOTIFY | WS_TABSTOP, {450, 290, 860, 425}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRConfigDefault::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

// The page type of each link of a panel, by the link's position.
const std::vector<int>& PageTypesOf(int panel)
{
    // A panel without a list, such as kForwarding, gets kNone, whose size of 0 makes OnLinkClicked
    // drop the click. The lists are static, so the returned reference outlives the call.
    static const std::vector<int> kNone;
    static const std::vector<int> kGroupPages{1, 3, 2};
    static const std::vector<int> kAccountPages{9, 10, 11};
    static const std::vector<int> kRecordingPages{7, 8, 14};
    static const std::vector<int> kSystemPages{12, 15, 16, 17};
    static const std::vector<int> kCameraPages{4, 5};
    switch (panel) {
    case kGroups: return kGroupPages;
    case kAccounts: return kAccountPages;
    case kRecording: return kRecordingPages;
    case kSystem: return kSystemPages;
    case kCameras: return kCameraPages;
    default: return kNone;
    }
}

}  // namespace

// Both tests must pass: with the capability bit set but AnalysisCameras at 0 the answer is false.
bool HasAnalysisCapability()
{
    const NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    return (ability.Capabilities & kCapVideoAnalysis) != 0 && ability.AnalysisCameras > 0;
}

BEGIN_MESSAGE_MAP(CDlgNVRConfigDefault, CDialogChild)
    ON_MESSAGE(CDlgNVRConfigDefault::WM_CHECKREACH, &CDlgNVRConfigDefault::OnCheckReach)
    ON_CONTROL_RANGE(STN_CLICKED, kGroups, kForwarding, &CDlgNVRConfigDefault::OnLinkClicked)
    ON_CONTROL_RANGE(STN_CLICKED, kSystem, kSystem, &CDlgNVRConfigDefault::OnLinkClicked)
END_MESSAGE_MAP()

CDlgNVRConfigDefault::CDlgNVRConfigDefault(CWnd* parent) : CDialogChild(IDD, parent)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRActiveSink>(this);
    hub.Advise<CNVRSetActiveSink>(this);
    hub.Advise<CNVRUpdateSystemInfoSink>(this);
}

CDlgNVRConfigDefault::~CDlgNVRConfigDefault()
{
    // Undoes the three Advise calls of the constructor; a sink added there needs its line here, or
    // the hub could notify a destroyed object.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRActiveSink>(this);
    hub.Unadvise<CNVRSetActiveSink>(this);
    hub.Unadvise<CNVRUpdateSystemInfoSink>(this);
}

void CDlgNVRConfigDefault::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kSystem, m_system);
    DDX_Control(dx, kRecording, m_recording);
    DDX_Control(dx, kForwarding, m_forwarding);
    DDX_Control(dx, kGroups, m_groups);
    DDX_Control(dx, kCameras, m_cameras);
    DDX_Control(dx, kAccounts, m_accounts);
}

CSuperStaticView* CDlgNVRConfigDefault::Panel(int id)
{
    switch (id) {
    case kSystem: return &m_system;
    case kRecording: return &m_recording;
    case kForwarding: return &m_forwarding;
    case kGroups: return &m_groups;
    case kCameras: return &m_cameras;
    case kAccounts: return &m_accounts;
    default: return nullptr;
    }
}

BOOL CDlgNVRConfigDefault::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CSuperStaticView* panel : {&m_accounts, &m_recording, &m_forwarding, &m_cameras, &m_groups, &m_system})
        SkinView(panel, 2, 2);
    for (const std::wstring* key : {&IDS_ADD_GROUP, &IDS_MODIFY_PROP, &IDS_CAMERA_ADD})
        m_groups.AddItem(GetLangText(*key), true);
    for (const std::wstring* key : {&IDS_ADDCAM_ACC, &IDS_GRANT_ASSIGN, &IDS_ACC_MODIFY})
        m_accounts.AddItem(GetLangText(*key), true);
    for (const std::wstring* key : {&IDS_RECORDSETTING, &IDS_RECORD_DETAIL, &IDS_HOLIDAY_SET})
        m_recording.AddItem(GetLangText(*key), true);
    m_forwarding.SetItemStyle(2, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), FALSE);
    m_forwarding.AddItem(GetLangText(IDS_TRANS_SET), true);
    for (const std::wstring* key : {&IDS_NVR_SET, &IDS_NET_MGR, &IDS_SYSINFO, &IDS_DISK_MGR})
        m_system.AddItem(GetLangText(*key), true);
    RebuildCameraLinks();
    // Posted rather than sent, so that the question in OnCheckReach is not asked before
    // OnInitDialog has returned.
    PostMessage(WM_CHECKREACH, 0, 0);
    return TRUE;
}

// Clears the panel first, so repeated notifications add no duplicate links. The fixed link at
// position 0 opens page 4 and the optional one at position 1 opens page 5; the optional link comes
// last so that its absence shifts no other position.
void CDlgNVRConfigDefault::RebuildCameraLinks()
{
    m_cameras.ClearItems();
    m_cameras.AddItem(GetLangText(IDS_QUAL_SET), true);
    if (HasAnalysisCapability())
        m_cameras.AddItem(GetLangText(IDS_PEOPLE_SET), true);
}

void CDlgNVRConfigDefault::OnSetActive()
{
    if (IsValidWindow(this))
        ShowWindow(CNVRCommand::Instance().ActivePage == 18 ? SW_SHOW : SW_HIDE);
}

void CDlgNVRConfigDefault::OnActive()
{
    if (IsValidWindow(this))
        RebuildCameraLinks();
}

void CDlgNVRConfigDefault::OnUpdateSystemInfo()
{
    if (IsValidWindow(this))
        RebuildCameraLinks();
}

void CDlgNVRConfigDefault::OnLinkClicked(UINT id)
{
    // The map's range also covers 1264, which has no panel; Panel answers null for it.
    CSuperStaticView* panel = Panel(static_cast<int>(id));
    if (panel == nullptr)
        return;
    const int link = panel->GetClickedItem();
    const std::vector<int>& types = PageTypesOf(static_cast<int>(id));
    // Rejects a negative position and one past the list. The second link of kRecording, for
    // example, has position 1 and gives type 8.
    if (link < 0 || static_cast<size_t>(link) >= types.size())
        return;
    const int type = types[static_cast<size_t>(link)];
    // The analysis link counts only while the NVR has the capability.
    if (type == 5 && !HasAnalysisCapability())
        return;
    RequestPage(type);
}

void CDlgNVRConfigDefault::RequestPage(int type)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        AssertFail("pParent", "DlgNVRConfigDefault", __LINE__);
    // SendMessage returns after the parent has handled the request, so the page change has been
    // dealt with by then.
    pParent->SendMessage(kShowPage, static_cast<WPARAM>(type), 0);
}

LRESULT CDlgNVRConfigDefault::OnCheckReach(WPARAM, LPARAM)
{
    CNVRCmdIntra* active = CNVRCommand::Instance().ActiveNVR;
    // The question is asked for an active NVR of type 0 whose state is not 1; otherwise the
    // handler ends silently.
    if (active == nullptr || active->GetType() != 0 || active->GetState() == 1)
        return 1;
    // OK leads to page 15, the same page that the second link of kSystem opens.
    if (ShowMessageTitled(GetLangText(IDS_REMARK_SETNETWORK), GetLangText(IDS_REMARK), 1) == IDOK)
        RequestPage(kNetworkPage);
    return 1;
}
