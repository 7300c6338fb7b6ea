/*
 * Shows one camera of the active NVR for editing and sends changes, group moves and deletions to
 * the NVR. ShowCamera fills the fields from the camera list and lays them out by camera kind and
 * feature level; OnModify compares the fields with the stored record and sends just the
 * differences, marked in a mask. Requests go out asynchronously: SendWrite notes the transaction
 * number, OnCommandReply recognises the answer by it, and ApplyReply then brings the shared camera
 * list up to date from the request kept with the reply. Forwarding addresses are edited in m_rtmp
 * first and reach the NVR with the next OnModify.
 */
#include "CDlgNVRCameraModify.h"

#include "CDServer.h"
#include "CDlgModifyText.h"
#include "CDlgModifyTextEx.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CameraCodecs.h"
#include "CameraModifyLayout.h"
#include "LangText.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "TLib/Md5Digest.h"
#include "platform/files/shown_name.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <algorithm>
#include <cstring>

using namespace cameramodify;

namespace {

// Several rows overlap on purpose: the controls of the different camera kinds share the right-hand
// column, as 1111 and 1137 both do at {300, 10, 425, 32}, and UpdateKindFields shows one set at a
// time. The positions here are just the starting point, because SetLayoutMode moves whole rows up
// or down from where they stand.
const DialogItem kItems[] = {
    {1196, WC_STATICW, SS_LEFT, {10, 10, 115, 32}},
    {1146, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL, {120, 10, 290, 32}},
    {1107, WC_STATICW, SS_LEFT, {10, 38, 115, 60}},
    {1162, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {120, 38, 290, 60}},
    {1292, WC_STATICW, SS_LEFT, {10, 66, 115, 88}},
    {1293, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {120, 66, 290, 88}},
    {1111, WC_STATICW, SS_LEFT, {300, 10, 425, 32}},
    {1127, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {430, 10, 560, 32}},
    {1112, WC_STATICW, SS_LEFT, {300, 38, 425, 60}},
    {1138, WC_EDITW, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP, {430, 38, 560, 60}},
    {1142, WC_STATICW, SS_LEFT, {300, 66, 425, 88}},
    {1130, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {430, 66, 560, 88}},
    {1198, WC_STATICW, SS_LEFT, {300, 94, 425, 116}},
    {1200, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {430, 94, 560, 116}},
    {1137, WC_STATICW, SS_LEFT, {300, 10, 425, 32}},
    {1128, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {430, 10, 560, 32}},
    {1193, WC_STATICW, SS_LEFT, {300, 38, 425, 60}},
    {1147, WC_COMBOBOXW, CBS_DROPDOWN | CBS_OWNERDRAWFIXED | WS_VSCROLL, {430, 38, 560, 60}},
    {1129, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {430, 66, 560, 88}},
    {1197, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {430, 94, 560, 116}},
    {1143, WC_STATICW, SS_LEFT, {300, 38, 425, 60}},
    {1132, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {430, 38, 560, 60}},
    {1199, WC_STATICW, SS_LEFT, {300, 66, 425, 88}},
    {1201, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {430, 66, 560, 88}},
    {1140, WC_STATICW, SS_LEFT, {300, 94, 425, 116}},
    {1131, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {430, 94, 560, 116}},
    {1113, WC_STATICW, SS_LEFT, {300, 122, 425, 144}},
    {1141, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {430, 122, 560, 144}},
    {1279, WC_STATICW, SS_LEFT, {10, 150, 115, 172}},
    {1151, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {120, 151, 285, 171}},
    {1150, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {300, 148, 380, 174}},
    {1450, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {430, 150, 560, 170}},
    {1144, WC_STATICW, SS_LEFT, {10, 178, 215, 200}},
    {1296, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {220, 178, 440, 200}},
    {1473, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {445, 178, 505, 200}},
    {1475, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {510, 176, 534, 200}},
    {1114, WC_STATICW, SS_LEFT, {10, 206, 215, 228}},
    {1297, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {220, 206, 440, 228}},
    {1474, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {445, 206, 505, 228}},
    {1476, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {510, 204, 534, 228}},
    {1145, WC_STATICW, SS_LEFT, {10, 234, 215, 256}},
    {1298, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {220, 234, 440, 256}},
    {1477, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {445, 234, 505, 256}},
    {1479, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {510, 232, 534, 256}},
    {1115, WC_STATICW, SS_LEFT, {10, 262, 215, 284}},
    {1299, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {220, 262, 440, 284}},
    {1478, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {445, 262, 505, 284}},
    {1480, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {510, 260, 534, 284}},
    {1139, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {120, 176, 200, 202}},
    {1135, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {210, 176, 290, 202}},
    {1416, WC_STATICW, SS_LEFT, {10, 318, 560, 340}},
    {1446, WC_STATICW, SS_LEFT, {10, 346, 560, 368}},
    {1288, WC_STATICW, SS_LEFT, {10, 374, 100, 396}, true},
    {1294, WC_STATICW, SS_LEFT, {110, 374, 200, 396}, true},
    {1295, WC_EDITW, ES_AUTOHSCROLL, {210, 374, 290, 396}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraModify::IDD, WS_CHILD, 0, kSize, L"", kItems}};

// Stands in a password field for the password already stored, which is not itself put on screen.
// FillOnvifFields and FillAddressFields take a field holding exactly this text as unchanged, so
// what ShowCamera writes and what they compare must stay the same constant.
const wchar_t kPlaceholder[] = L"********";
// The name limit is counted in UTF-16 units of the typed text, while the limits below it are bytes
// of the converted text. A name of 20 accented letters therefore passes, though its UTF-8 form
// takes 40 bytes.
constexpr size_t kNameUnits = 20;
constexpr size_t kAccountBytes = 20;
constexpr size_t kPasswordBytes = 40;
constexpr size_t kUrlBytes = kCameraURLMax;
// Taken from the request's own arrays, so the length checks follow if those arrays change size.
// The texts carry a separate length and no terminator, so a text may fill its array to the last
// byte.
constexpr size_t kServerBytes = sizeof(RtmpTarget::Server);
constexpr size_t kStreamBytes = sizeof(RtmpTarget::Stream1);

struct KindEntry {
    uint8_t kind;
    const std::wstring* text;
};
// The order is that of the drop-down list, and the kind travels as item data, so entries can be
// reordered without touching the code that reads the kind. The texts are held by pointer and read
// when InitControls runs, not when this table is built.
const KindEntry kKinds[] = {
    {8, &IDS_SEARCH_CAM}, {2, &IDS_ACCOUNT_CAM}, {1, &IDS_IPPORT_CAM}, {16, &IDS_ONVIFSEARCH_CAM}, {32, &IDS_ONVIFSTATUC_CAM},
};

// These lists decide which control objects exist: the constructor creates one map entry for each
// ID, and DoDataExchange binds what the maps hold. An ID used elsewhere through m_labels, m_edits
// or m_buttons but absent here would get a fresh object with no window behind it.
constexpr int kLabels[] = {kKindLabel, kNameLabel, kSerialLabel, kAddressLabel, kPortLabel, kPasswordLabel, kConfirmLabel,
                           kAccountLabel, kServerLabel, kOnvifPasswordLabel, kOnvifConfirmLabel, kUuidLabel, kUrlLabel,
                           kCapacity, kOnvifCapacity, kGroupLabel, kRtmp1Label, kRtmp1Label2, kRtmp2Label, kRtmp2Label2,
                           kUnused1, kUnused2};
constexpr int kEdits[] = {kName, kSerial, kAddress, kPort, kDevicePassword, kDeviceConfirm, kAccount, kAccountPassword,
                          kAccountConfirm, kOnvifPassword, kOnvifConfirm, kUuid, kUrl, kRtmp11, kRtmp12, kRtmp21, kRtmp22, kUnused3};
// Each of these must also be in kEdits, since InitControls and ClearFields reach them through
// m_edits.
constexpr int kPasswords[] = {kAccountConfirm, kAccountPassword, kDevicePassword, kDeviceConfirm, kOnvifPassword, kOnvifConfirm};
constexpr int kWideButtons[] = {kModify, kDelete, kMove, kEdit11, kEdit12, kEdit21, kEdit22};
constexpr int kGlyphButtons[] = {kGroup, kRefresh11, kRefresh12, kRefresh21, kRefresh22};
// Refresh buttons in slot order, with the stream bit each asks for.
constexpr int kRefreshButtons[] = {kRefresh11, kRefresh12, kRefresh21, kRefresh22};

// The caller must have checked that the text fits, as neither the copy nor the length is limited
// here. FillRtmpFields does so for all six texts before its first copy.
void CopyText(const std::string& text, uint8_t* to, uint32_t& length)
{
    std::memcpy(to, text.data(), text.size());
    length = static_cast<uint32_t>(text.size());
}

// The result points into the string instead of owning a copy, so the string must outlive the use
// of the request and must not be changed meanwhile. The length is one byte, which holds at most
// 255; longer texts have to be refused before they get here.
CameraText Text(const std::string& text)
{
    return CameraText{static_cast<uint8_t>(text.size()), reinterpret_cast<const uint8_t*>(text.data())};
}

// The stored length decides where the text ends, not a zero byte, because the request's texts are
// written without a terminator.
std::string Bytes(const CameraText& text) { return std::string(reinterpret_cast<const char*>(text.Text), text.Length); }
std::string Bytes(const uint8_t* text, uint32_t length) { return std::string(reinterpret_cast<const char*>(text), length); }

// What each edit button of a forwarding address changes, and the texts of its popups.
struct RtmpEditEntry {
    int button;
    int server;  // 0 or 1
    int stream;  // 1 or 2
    const std::wstring* title;
    const std::wstring* serverRow;
    const std::wstring* nameRow;
};
// Both popups and the balloons of OnEditRtmpAddress are driven from here. The server and stream
// numbers lead to the slots of m_rtmp: the server text is at server * 3 and the stream text at
// server * 3 + stream, so kEdit22 with {1, 2} works on slots 3 and 5.
const RtmpEditEntry kRtmpEdits[] = {
    {kEdit11, 0, 1, &IDS_1_1RTMP, &IDS_1RTMP_SERVER, &IDS_1RTMP_NAME},
    {kEdit12, 0, 2, &IDS_1_2RTMP, &IDS_1RTMP_SERVER, &IDS_2RTMP_NAME},
    {kEdit21, 1, 1, &IDS_2_1RTMP, &IDS_2RTMP_SERVER, &IDS_1RTMP_NAME},
    {kEdit22, 1, 2, &IDS_2_2RTMP, &IDS_2RTMP_SERVER, &IDS_2RTMP_NAME},
};

// The read-only field of each forwarding address, by server (0 or 1) and stream (1 or 2).
int RtmpField(int server, int stream)
{
    return server == 0 ? (stream == 1 ? kRtmp11 : kRtmp12) : (stream == 1 ? kRtmp21 : kRtmp22);
}

// What the NVR's camera records can hold, capped at 3 so that a higher layout number is treated
// like 3. From 1 on there is the ONVIF type, from 2 the first forwarding target, and at 3 the
// second one as well.
uint8_t FeatureLevel() { return std::min<uint8_t>(CNVRCameraList::Instance().CameraListLayout, 3); }

}  // namespace

// The range macros hand the control's ID to the handler, which is why even single password fields
// use ON_CONTROL_RANGE: one OnPasswordFocus serves them all. A range covers every ID between its
// ends, so giving a control a new number can pull it into a range or drop it out of one.
BEGIN_MESSAGE_MAP(CDlgNVRCameraModify, CDialogChild)
    ON_CBN_SELCHANGE(kKind, &CDlgNVRCameraModify::OnKindChange)
    ON_BN_CLICKED(kModify, &CDlgNVRCameraModify::OnModify)
    ON_BN_CLICKED(kDelete, &CDlgNVRCameraModify::OnDelete)
    ON_BN_CLICKED(kGroup, &CDlgNVRCameraModify::OnPickGroup)
    ON_BN_CLICKED(kMove, &CDlgNVRCameraModify::OnMove)
    ON_BN_CLICKED_RANGE(kEdit11, kEdit12, &CDlgNVRCameraModify::OnEditRtmpAddress)
    ON_BN_CLICKED_RANGE(kEdit21, kEdit22, &CDlgNVRCameraModify::OnEditRtmpAddress)
    ON_BN_CLICKED_RANGE(kRefresh11, kRefresh12, &CDlgNVRCameraModify::OnRefreshButton)
    ON_BN_CLICKED_RANGE(kRefresh21, kRefresh22, &CDlgNVRCameraModify::OnRefreshButton)
    ON_CONTROL_RANGE(EN_SETFOCUS, kAccountConfirm, kAccountConfirm, &CDlgNVRCameraModify::OnPasswordFocus)
    ON_CONTROL_RANGE(EN_SETFOCUS, kAccountPassword, kDevicePassword, &CDlgNVRCameraModify::OnPasswordFocus)
    ON_CONTROL_RANGE(EN_SETFOCUS, kDeviceConfirm, kDeviceConfirm, &CDlgNVRCameraModify::OnPasswordFocus)
    ON_CONTROL_RANGE(EN_SETFOCUS, kOnvifPassword, kOnvifPassword, &CDlgNVRCameraModify::OnPasswordFocus)
    ON_CONTROL_RANGE(EN_SETFOCUS, kOnvifConfirm, kOnvifConfirm, &CDlgNVRCameraModify::OnPasswordFocus)
END_MESSAGE_MAP()

CDlgNVRCameraModify::CDlgNVRCameraModify(SelectedIds selectedIds, CWnd* parent)
    : CDialogChild(IDD, parent), m_selectedIds(std::move(selectedIds))
{
    // Indexing the map is enough to create the control object in place. This has to happen before
    // the window exists, because DoDataExchange walks the maps when CDialogChild::OnInitDialog
    // binds the controls.
    for (int id : kLabels)
        m_labels[id];
    for (int id : kEdits)
        m_edits[id];
    for (int id : kWideButtons)
        m_buttons[id];
    for (int id : kGlyphButtons)
        m_buttons[id];
    // From here on replies can arrive, even before the window has been created; OnCommandReply
    // guards against that. The destructor withdraws the registration, so that the hub is not left
    // with a pointer to a destroyed page.
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

CDlgNVRCameraModify::~CDlgNVRCameraModify() { CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this); }

void CDlgNVRCameraModify::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    for (auto& [id, label] : m_labels)
        DDX_Control(dx, id, label);
    for (auto& [id, edit] : m_edits)
        DDX_Control(dx, id, edit);
    for (auto& [id, button] : m_buttons)
        DDX_Control(dx, id, button);
    DDX_Control(dx, kKind, m_kind);
    DDX_Control(dx, kServer, m_server);
    DDX_Control(dx, kOnvifType, m_onvifType);
}

BOOL CDlgNVRCameraModify::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    InitControls();
    return TRUE;
}

// Runs after the controls are bound, since skins and list entries need real windows. ClearFields
// comes last because it selects the first entry of the server list filled just before.
void CDlgNVRCameraModify::InitControls()
{
    SkinCheckBox(&m_onvifType, 4, 2);
    for (int id : kWideButtons)
        SkinButton(&m_buttons[id], 4, 1);
    for (int id : kGlyphButtons)
        SkinButton(&m_buttons[id], 3, 1);
    for (auto& [id, label] : m_labels)
        SkinStatic(&label);
    for (auto& [id, edit] : m_edits) {
        if (id == kUuid || id == kUrl)
            SkinEdit(&edit);
        else
            SkinEditEx(&edit, RGB(164, 168, 179));
    }
    SkinComboBox(&m_kind, 4, 1);
    SkinComboBox(&m_server, 4, 1);
    for (int id : kPasswords)
        m_edits[id].SetPasswordChar(L'*');
    for (const KindEntry& entry : kKinds)
        m_kind.SetItemData(m_kind.AddStringW(GetLangText(*entry.text)), entry.kind);
    m_kind.SetCurSel(0);
    std::vector<std::wstring> servers;
    CDServer::Instance().GetNames(servers);
    for (const std::wstring& name : servers)
        m_server.AddStringW(name);
    m_server.SetCurSel(0);
    ClearFields();
}

// Puts the page into its state without a camera. The kind, account and server boxes are disabled;
// UpdateKindFields later enables the account box for the ONVIF kinds, while the kind and server
// boxes stay disabled.
void CDlgNVRCameraModify::ClearFields()
{
    for (int id : {kName, kAccount, kAddress, kPort, kSerial, kUuid, kUrl, kRtmp11, kRtmp12, kRtmp21, kRtmp22})
        m_edits[id].SetWindowText(L"");
    m_server.SetCurSel(0);
    for (int id : kPasswords)
        m_edits[id].SetWindowText(kPlaceholder);
    m_onvifType.SetCheck(BST_UNCHECKED);
    m_kind.EnableWindow(FALSE);
    m_edits[kAccount].EnableWindow(FALSE);
    m_server.EnableWindow(FALSE);
}

// With nothing selected the answer is 8, the searched camera. ShowCamera leaves the list that way
// for a kind that kKinds does not know, so such a camera gets the address fields and cannot have
// its IP address or port changed.
uint8_t CDlgNVRCameraModify::GetSelectedKind() const
{
    const int index = m_kind.GetCurSel();
    return index == CB_ERR ? 8 : static_cast<uint8_t>(m_kind.GetItemData(index));
}

// Fills the page from the camera list, not from the NVR, so it shows what the list last learned.
// Text typed but not yet applied, including forwarding addresses changed in the popups, is
// replaced.
void CDlgNVRCameraModify::ShowCamera(uint32_t cameraID)
{
    m_rtmp = {};
    if (cameraID == 0)
        return;
    m_shownCamera = cameraID;
    const CNVRCameraList& model = CNVRCameraList::Instance();
    const NVRCameraRecord record = model.GetCameraById(cameraID);
    int kindIndex = CB_ERR;
    for (int i = 0; i < m_kind.GetCount(); ++i)
        if (m_kind.GetItemData(i) == record.Kind) {
            kindIndex = i;
            break;
        }
    // The selection has to be made before UpdateKindFields is called below, because that method
    // takes the kind from this list and not from the record. An unknown kind leaves the index at
    // CB_ERR and clears the selection.
    m_kind.SetCurSel(kindIndex);
    // A field the user changes and the page reads back holds the NVR's text itself; one that is
    // only read (the serial, the UUID, a directory server's account, a searched camera's URL)
    // draws it by the rule for outside names.
    m_edits[kName].SetWindowText(Utf8ToWide(record.Name).c_str());
    m_edits[kSerial].SetWindowText(platform::ShownNameText(record.SerialNumber).c_str());
    m_buttons[kGroup].SetText(CNVRCameraList::GroupText(model.GetGroupById(record.GroupID)));
    if (record.Kind == 2) {
        m_edits[kAccount].SetWindowText(platform::ShownNameText(record.AccountName).c_str());
        // A server the list knows is shown by its name, any other by its address.
        const std::wstring address = IPToText(record.DirectoryServer);
        const std::wstring name = CDServer::Instance().GetNameByUrl(address);
        m_server.SetWindowText((name.empty() ? address : name).c_str());
        m_edits[kAccountPassword].SetWindowText(kPlaceholder);
        m_edits[kAccountConfirm].SetWindowText(kPlaceholder);
    } else if (record.Kind == 16 || record.Kind == 32) {
        m_edits[kAccount].SetWindowText(Utf8ToWide(record.AccountName).c_str());
        // A camera without an account shows empty password fields instead of the placeholder. If
        // an account is then added, FillOnvifFields therefore takes the password as typed and does
        // not reuse a stored one that belongs to no account.
        const wchar_t* stored = record.AccountName.empty() ? L"" : kPlaceholder;
        m_edits[kOnvifPassword].SetWindowText(stored);
        m_edits[kOnvifConfirm].SetWindowText(stored);
        m_edits[kUuid].SetWindowText(platform::ShownNameText(record.UUID).c_str());
        const std::wstring url = record.Kind == 32 ? Utf8ToWide(record.URL) : platform::ShownNameText(record.URL);
        m_edits[kUrl].SetWindowText(url.c_str());
        // The type counts only when the record says that it carries one; otherwise the box is
        // unchecked whatever value the field holds.
        m_onvifType.SetCheck(record.OnvifTypePresent != 0 && record.OnvifType != 0 ? BST_CHECKED : BST_UNCHECKED);
    } else {
        m_edits[kAddress].SetWindowText(IPToText(record.IP).c_str());
        m_edits[kPort].SetWindowText(std::to_wstring(record.Port).c_str());
        m_edits[kDevicePassword].SetWindowText(kPlaceholder);
        m_edits[kDeviceConfirm].SetWindowText(kPlaceholder);
    }
    // Six slots in two groups of three: server, first stream, second stream of target 1 in slots 0
    // to 2, the same of target 2 in slots 3 to 5. ShowRtmpAddress, OnEditRtmpAddress and
    // FillRtmpFields calculate their indexes from this order.
    m_rtmp = {record.Rtmp1Server, record.Rtmp1Stream1, record.Rtmp1Stream2,
              record.Rtmp2Server, record.Rtmp2Stream1, record.Rtmp2Stream2};
    for (int server : {0, 1})
        for (int stream : {1, 2})
            ShowRtmpAddress(server, stream);
    // The layout mode comes first because ShowCapacity reads it to decide whether the capacity
    // lines are visible.
    SetLayoutMode(cameramodify::LayoutMode(record.Kind, FeatureLevel()));
    UpdateKindFields();
    ShowCapacity();
}

// Joins the server text and the stream text with nothing between them, so any separator has to be
// part of one of them. Server 1 with stream 2 joins slots 3 and 5 and goes to the field kRtmp22.
void CDlgNVRCameraModify::ShowRtmpAddress(int server, int stream)
{
    // Only read: the texts that go back to the NVR are those kept in m_rtmp.
    const std::string& host = m_rtmp[static_cast<size_t>(server * 3)];
    const std::string& name = m_rtmp[static_cast<size_t>(server * 3 + stream)];
    m_edits[RtmpField(server, stream)].SetWindowText(platform::ShownNameText(host + name).c_str());
}

// An ID with no control in the window is skipped, so lists such as those of RowControls may name
// more than the dialog has.
void CDlgNVRCameraModify::ShowControls(std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgNVRCameraModify::OnKindChange() { UpdateKindFields(); }

// Shows the controls of the selected kind and opens those the user may change. The address fields
// are the fallback for whatever is neither a directory account (2) nor ONVIF (16, 32). Address and
// port can be edited for kind 1 alone, the URL and the ONVIF type for kind 32 alone, and for kind
// 2 just the name among these fields.
void CDlgNVRCameraModify::UpdateKindFields()
{
    const uint8_t kind = GetSelectedKind();
    const uint8_t level = FeatureLevel();
    const bool account = kind == 2;
    const bool onvif = kind == 16 || kind == 32;
    const bool address = !account && !onvif;
    ShowControls({kAddressLabel, kAddress, kPortLabel, kPort, kDevicePassword, kDeviceConfirm}, address);
    ShowControls({kPasswordLabel, kConfirmLabel}, !onvif);
    ShowControls({kAccountLabel, kAccount}, !address);
    ShowControls({kServerLabel, kServer, kAccountPassword, kAccountConfirm}, account);
    ShowControls({kOnvifPasswordLabel, kOnvifPassword, kOnvifConfirmLabel, kOnvifConfirm, kUuidLabel, kUuid, kUrlLabel, kUrl},
                 onvif);
    ShowControls({kOnvifType}, onvif && level >= 1);
    if (kind == 1 || address) {
        m_edits[kAddress].SetReadOnly(kind == 1 ? FALSE : TRUE);
        m_edits[kPort].SetReadOnly(kind == 1 ? FALSE : TRUE);
        for (int id : {kName, kDevicePassword, kDeviceConfirm})
            m_edits[id].EnableWindow(TRUE);
    } else if (account) {
        for (CWnd* control : std::initializer_list<CWnd*>{&m_edits[kAccount], &m_server, &m_edits[kAccountPassword],
                                                         &m_edits[kAccountConfirm]})
            control->EnableWindow(FALSE);
        m_edits[kName].EnableWindow(TRUE);
    } else {
        m_edits[kAccount].EnableWindow(TRUE);
        m_edits[kName].EnableWindow(TRUE);
        m_edits[kUrl].SetReadOnly(kind == 32 ? FALSE : TRUE);
        m_onvifType.EnableWindow(kind == 32 ? TRUE : FALSE);
    }
    // FeatureLevel is capped at 3, so the test for the second target below means level 3 or above.
    // At level 2 the first target's rows are shown and the second's are hidden.
    for (int id : RowControls(ShiftRow::Rtmp1))
        ShowControls({id}, level >= 2);
    for (int id : RowControls(ShiftRow::Rtmp2))
        ShowControls({id}, level == 3);
    // A target group belongs to the selection it was picked for. Showing another camera or kind
    // closes the move button until OnPickGroup has accepted a group again.
    m_buttons[kMove].EnableWindow(FALSE);
}

// Rows are moved by the difference between the new and the old shift, not to fixed places. If a
// row's shift goes from 28 to 56, its controls move down by 28, and going back moves them up by
// 28. m_layoutMode must therefore always match where the controls really are, which is why it is
// set only after every row has moved.
void CDlgNVRCameraModify::SetLayoutMode(uint8_t mode)
{
    if (mode == m_layoutMode)
        return;
    for (ShiftRow row : {ShiftRow::Name, ShiftRow::Serial, ShiftRow::Rtmp1, ShiftRow::Rtmp2, ShiftRow::Actions, ShiftRow::Group}) {
        const int by = RowShift(mode, row) - RowShift(m_layoutMode, row);
        if (by == 0)
            continue;
        for (int id : RowControls(row))
            OffsetChildById(id, 0, by);
    }
    m_layoutMode = mode;
    Invalidate();
}

// Each line gives the total and what is left of it: a capacity of 64 with 10 cameras in use is
// shown as 64 and 54. The ONVIF line is filled and shown only if the NVR supports ONVIF, and in
// layout mode 13 both lines are hidden.
void CDlgNVRCameraModify::ShowCapacity()
{
    const NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    m_labels[kCapacity].SetText(FormatLangNum2(IDS_SYS_CAMABILITY, ability.CameraCapacity,
                                               ability.CameraCapacity - ability.CamerasInUse), 0);
    if (ability.OnvifSupport != 0)
        m_labels[kOnvifCapacity].SetText(FormatLangNum2(IDS_SYS_ONVIFCOUNT, ability.OnvifCapacity,
                                                        ability.OnvifCapacity - ability.OnvifCamerasInUse), 0);
    const bool hidden = m_layoutMode == 13;
    m_labels[kCapacity].ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    m_labels[kOnvifCapacity].ShowWindow(!hidden && ability.OnvifSupport != 0 ? SW_SHOW : SW_HIDE);
    m_labels[kCapacity].Invalidate();
    m_labels[kOnvifCapacity].Invalidate();
}

// Selects the whole text, so that the first key typed replaces the placeholder. Characters added
// to the asterisks would otherwise become part of the new password.
void CDlgNVRCameraModify::OnPasswordFocus(UINT id)
{
    CTsEditBase& edit = m_edits.at(static_cast<int>(id));
    edit.SetSel(0, -1);
}

// A transaction number of 0 means that nothing was sent, whether for lack of an active NVR or
// because SendCmd failed, and the balloon at the given button says so. For a move (21) or a
// deletion (25) the button stays disabled while the answer is awaited, which prevents a second
// request for the same cameras, and is enabled again at once if nothing was sent.
void CDlgNVRCameraModify::SendWrite(uint16_t command, const void* request, CTsButtonST& at)
{
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(command, request, AUTO) : 0;
    m_pending.Add(id);
    if (command == 21)
        m_buttons[kMove].EnableWindow(id == 0 ? TRUE : FALSE);
    if (command == 25)
        m_buttons[kDelete].EnableWindow(id == 0 ? TRUE : FALSE);
    if (id == 0)
        ShowCtrlBalloon(&at, ApplyFailedText(kOperateFailed), true, 0);
}

void CDlgNVRCameraModify::OnModify()
{
    CTsButtonST& at = m_buttons[kModify];
    const NVRCameraRecord record = CNVRCameraList::Instance().GetCameraById(m_shownCamera);
    // The lookup is believed only if the record carries the ID asked for, so a camera that has
    // left the list since it was shown is refused here instead of being compared with a foreign or
    // empty record.
    if (m_shownCamera == 0 || record.ulCameraIDFromNVR != m_shownCamera) {
        ShowCtrlBalloon(&at, GetLangText(IDS_CHOOSE_CAMERA), true, 0);
        return;
    }
    const std::wstring typedName = m_edits[kName].GetWindowText();
    if (typedName.empty()) {
        ShowCtrlBalloon(&at, GetLangText(IDS_NAME_EMPTY), true, 0);
        return;
    }
    if (Utf16Length(typedName) > kNameUnits) {
        ShowCtrlBalloon(&at, FormatLangNum(IDS_NAMELEN_INVALID, kNameUnits), true, 0);
        return;
    }
    // Starts all zero, and a field is filled only together with its mask bit. What the mask does
    // not name is left at zero and is no statement about the camera.
    ModifyCameraRequest request{};
    request.CameraID = m_shownCamera;
    const std::string name = WideToUtf8(typedName);
    if (name != record.Name) {
        request.Mask |= kModifyName;
        request.Name = Text(name);
    }
    std::array<std::string, 3> texts;  // account, password and URL, alive until the request is sent
    const uint8_t kind = GetSelectedKind();
    // A directory account (2) has no fields of its own to send, so just its name and forwarding
    // addresses can change. The other two ways read the fields that UpdateKindFields has opened
    // for the kind.
    const bool filled = kind == 2                    ? true
                        : kind == 16 || kind == 32 ? FillOnvifFields(record, kind == 32, request, texts)
                                                   : FillAddressFields(record, request);
    // The helpers report the problem themselves before they return false. FillRtmpFields is not
    // run once the kind's own fields have failed, so the user gets one balloon and not two.
    if (!filled || !FillRtmpFields(record, request))
        return;
    if (request.Mask == 0) {
        ShowCtrlBalloon(&at, GetLangText(IDS_NO_MODIFY), true, 0);
        return;
    }
    SendWrite(23, &request, at);
}

// Account and password are sent as a pair even if one of them is unchanged. The request points
// into texts, which the caller owns, because strings local to this method would be gone by the
// time the request is sent.
bool CDlgNVRCameraModify::FillOnvifFields(const NVRCameraRecord& record, bool withUrl, ModifyCameraRequest& request,
                                          std::array<std::string, 3>& texts)
{
    CTsButtonST& at = m_buttons[kModify];
    std::string& account = texts[0];
    std::string& password = texts[1];
    account = WideToUtf8(m_edits[kAccount].GetWindowText());
    if (account.size() > kAccountBytes) {
        ShowCtrlBalloon(&at, GetLangText(IDS_ACCOUNT_TOO_LONG), true, 0);
        return false;
    }
    // With an empty account the password stays empty too and the password fields are not looked
    // at. Clearing the account of a camera that had one therefore differs from the record and
    // removes both.
    if (!account.empty()) {
        const std::wstring typed = m_edits[kOnvifPassword].GetWindowText();
        if (typed != m_edits[kOnvifConfirm].GetWindowText()) {
            ShowCtrlBalloon(&at, GetLangText(IDS_PASSWORD_UNEQUAL), true, 0);
            return false;
        }
        // The record holds the password already in Base64, so an unchanged one is passed on as it
        // is; encoding it again would make a different password. A typed one is limited before
        // encoding, since Base64 lengthens it: 40 bytes become 56 characters.
        if (typed == kPlaceholder) {
            password = record.AccountPassword;
        } else {
            const std::string ansi = ToString(typed);
            if (ansi.size() > kPasswordBytes) {
                ShowCtrlBalloon(&at, FormatLangNum(IDS_PWDLEN_INVALID, kPasswordBytes), true, 0);
                return false;
            }
            password = Base64EncodeString(ansi);
        }
    }
    if (account != record.AccountName || password != record.AccountPassword) {
        request.Mask |= kModifyAccount;
        request.Account = Text(account);
        request.AccountPassword = Text(password);
    }
    if (!withUrl)
        return true;
    std::string& url = texts[2];
    url = WideToUtf8(m_edits[kUrl].GetWindowText());
    if (url.empty())
        return false;
    if (url.size() > kUrlBytes) {
        ShowCtrlBalloon(&at, GetLangText(IDS_URL_TOO_LONG), true, 0);
        return false;
    }
    const uint8_t checked = m_onvifType.GetCheck() == BST_CHECKED ? 1 : 0;
    // The URL and the ONVIF type share one mask bit, so a change of either sends both. Below level
    // 1 the type is not compared, because the box is hidden there and a difference would not be
    // the user's doing.
    if (url != record.URL || (FeatureLevel() >= 1 && record.OnvifType != checked)) {
        request.Mask |= kModifyURL;
        request.URL = Text(url);
        request.OnvifType = checked;
    }
    return true;
}

// Only kind 1 has its address and port read, as they are read-only for a searched camera. The
// device password is handled for both.
bool CDlgNVRCameraModify::FillAddressFields(const NVRCameraRecord& record, ModifyCameraRequest& request)
{
    CTsButtonST& at = m_buttons[kModify];
    if (GetSelectedKind() == 1) {
        const std::wstring address = m_edits[kAddress].GetWindowText();
        if (!IsValidIP(address)) {
            ShowCtrlBalloon(&at, GetLangText(IDS_IP_INVALID), true, 0);
            return false;
        }
        const std::wstring portText = m_edits[kPort].GetWindowText();
        unsigned long port = 0;
        // The length is tested before std::stoul, which would throw on a number too large for it.
        // "00080" gives 80; "123456" has six digits and gives 0; "70000" is converted but exceeds
        // 65535. The last two are refused, as are an empty field and any text with something other
        // than digits.
        if (!portText.empty() && std::all_of(portText.begin(), portText.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            port = portText.size() <= 5 ? std::stoul(portText) : 0;
        if (port == 0 || port > 65535) {
            ShowCtrlBalloon(&at, GetLangText(IDS_PORT_INVALID), true, 0);
            return false;
        }
        const uint32_t ip = TextToIP(address);
        if (ip != record.IP || port != record.Port) {
            request.Mask |= kModifyAddress;
            request.IP = ip;
            request.Port = static_cast<uint16_t>(port);
        }
    }
    const std::wstring typed = m_edits[kDevicePassword].GetWindowText();
    if (typed != m_edits[kDeviceConfirm].GetWindowText()) {
        ShowCtrlBalloon(&at, GetLangText(IDS_PASSWORD_UNEQUAL), true, 0);
        return false;
    }
    // Passwords are compared as digests, since the record has no plain text. The placeholder keeps
    // the stored digest, and typing the password the camera already has gives the same digest, so
    // neither marks a change. An emptied field is not the placeholder and goes through the digest
    // like any other text.
    std::string digest = record.Password;
    if (typed != kPlaceholder) {
        const std::string ansi = ToString(typed);
        if (ansi.size() > kPasswordBytes) {
            ShowCtrlBalloon(&at, FormatLangNum(IDS_PWDLEN_INVALID, kPasswordBytes), true, 0);
            return false;
        }
        const std::optional<std::string> made = Md5Digest(ansi);
        if (!made) {
            ShowCtrlBalloon(&at, ApplyFailedText(kOperateFailed), true, 0);
            return false;
        }
        digest = *made;
    }
    if (digest != record.Password) {
        request.Mask |= kModifyPassword;
        std::memcpy(request.PasswordDigest, digest.data(), std::min(digest.size(), sizeof request.PasswordDigest));
    }
    return true;
}

bool CDlgNVRCameraModify::FillRtmpFields(const NVRCameraRecord& record, ModifyCameraRequest& request)
{
    // Texts longer than the request's fields are refused, never cut.
    for (size_t i = 0; i < m_rtmp.size(); ++i) {
        // Slots 0 and 3 hold the server texts and the rest the stream texts. All six are tested,
        // changed or not, because a change of one text sends its whole group.
        const size_t limit = i % 3 == 0 ? kServerBytes : kStreamBytes;
        if (m_rtmp[i].size() > limit) {
            ShowCtrlBalloon(&m_buttons[kModify], FormatLangNum(IDS_NAMELEN_INVALID, static_cast<uint32_t>(limit)), true, 0);
            return false;
        }
    }
    const auto fill = [&](RtmpTarget& target, size_t first) {
        CopyText(m_rtmp[first], target.Server, target.ServerLength);
        CopyText(m_rtmp[first + 1], target.Stream1, target.Stream1Length);
        CopyText(m_rtmp[first + 2], target.Stream2, target.Stream2Length);
    };
    // A target is sent complete: if only slot 1 differs, slots 0 and 2 go along with their present
    // values, so the NVR is not given empty texts for them.
    if (m_rtmp[0] != record.Rtmp1Server || m_rtmp[1] != record.Rtmp1Stream1 || m_rtmp[2] != record.Rtmp1Stream2) {
        request.Mask |= kModifyRtmp1;
        fill(request.Rtmp1, 0);
    }
    if (m_rtmp[3] != record.Rtmp2Server || m_rtmp[4] != record.Rtmp2Stream1 || m_rtmp[5] != record.Rtmp2Stream2) {
        request.Mask |= kModifyRtmp2;
        // The second target needs this extra bit beside its mask bit. OnRefreshButton uses the
        // same mask bit with the extended bits 1, 2, 4 and 8, so 0x10 is what marks a request that
        // really carries new texts.
        request.ExtMask |= 0x10;
        fill(request.Rtmp2, 3);
    }
    return true;
}

// Changes m_rtmp and the read-only fields only; nothing is sent until OnModify compares m_rtmp
// with the record.
void CDlgNVRCameraModify::OnEditRtmpAddress(UINT id)
{
    const RtmpEditEntry* entry = std::find_if(std::begin(kRtmpEdits), std::end(kRtmpEdits),
                                              [id](const RtmpEditEntry& e) { return e.button == static_cast<int>(id); });
    if (entry == std::end(kRtmpEdits))
        return;
    CTsButtonST& at = m_buttons[entry->button];
    std::string& server = m_rtmp[static_cast<size_t>(entry->server * 3)];
    std::string& name = m_rtmp[static_cast<size_t>(entry->server * 3 + entry->stream)];
    // Texts longer than the request's fields are refused here, before they can reach a request.
    const auto fits = [&](const std::string& text, size_t limit) {
        if (text.size() <= limit)
            return true;
        ShowCtrlBalloon(&at, FormatLangNum(IDS_NAMELEN_INVALID, static_cast<uint32_t>(limit)), true, 0);
        return false;
    };
    // Below level 3 the first target's server cannot be edited, so the simple popup changes the
    // stream text alone. From level 3 on, and for the second target, the other popup takes server
    // and stream separately.
    if (entry->server == 0 && FeatureLevel() < 3) {
        CDlgModifyText popup(GetLangText(*entry->title), GetLangText(IDS_RTMP_OLDNAME), GetLangText(IDS_RTMP_NEWNAME),
                             name, this);
        if (popup.DoModal() != IDOK)
            return;
        const std::string typed = WideToUtf8(popup.GetNewText());
        if (typed == name || !fits(typed, kStreamBytes))
            return;
        name = typed;
        ShowRtmpAddress(entry->server, entry->stream);
        return;
    }
    CDlgModifyTextEx popup(GetLangText(*entry->title), GetLangText(*entry->title), GetLangText(*entry->serverRow),
                           GetLangText(*entry->nameRow), server + name, Utf8ToWide(server), Utf8ToWide(name), this);
    if (popup.DoModal() != IDOK)
        return;
    const std::string typedServer = WideToUtf8(popup.GetValue1());
    const std::string typedName = WideToUtf8(popup.GetValue2());
    // Both texts are tested before either is stored, so a stream text that is too long does not
    // leave a new server beside the old stream.
    if ((typedServer == server && typedName == name) || !fits(typedServer, kServerBytes) || !fits(typedName, kStreamBytes))
        return;
    server = typedServer;
    name = typedName;
    // Both streams of a target share its server text, so a new server changes both fields, not
    // just the one whose button was pressed.
    ShowRtmpAddress(entry->server, 1);
    ShowRtmpAddress(entry->server, 2);
}

// Asks for one address through the modify command, with empty texts and one extended bit: slots 0
// to 3 give 1, 2, 4 and 8. The transaction number goes into m_refresh and not into m_pending,
// which lets OnCommandReply tell this answer from that of a real change. A newer press on the same
// button replaces the number, and the earlier answer is then no longer recognised.
void CDlgNVRCameraModify::OnRefreshButton(UINT id)
{
    const auto slot = static_cast<size_t>(std::find(std::begin(kRefreshButtons), std::end(kRefreshButtons), static_cast<int>(id)) -
                                          std::begin(kRefreshButtons));
    ModifyCameraRequest request{};
    request.CameraID = m_shownCamera;
    request.Mask = kModifyRtmp2;
    request.ExtMask = 1u << slot;
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    m_refresh[slot] = nvr != nullptr ? nvr->SendCmd(23, &request, AUTO) : 0;
    if (m_refresh[slot] == 0)
        ShowCtrlBalloon(&m_buttons[static_cast<int>(id)], ApplyFailedText(kOperateFailed), true, 0);
}

// All or nothing: a single ID that is 0 or is not a camera in the list, such as that of a group,
// refuses the whole selection. The balloon has then been shown, so callers treat an empty result
// as already reported.
std::vector<uint32_t> CDlgNVRCameraModify::SelectedCameras(CTsButtonST& at)
{
    std::vector<uint32_t> ids = m_selectedIds ? m_selectedIds() : std::vector<uint32_t>{};
    const CNVRCameraList& model = CNVRCameraList::Instance();
    const bool known = !ids.empty() && std::all_of(ids.begin(), ids.end(), [&](uint32_t id) {
        return id != 0 && model.GetCameraById(id).ulCameraIDFromNVR == id;
    });
    if (!known) {
        ShowCtrlBalloon(&at, GetLangText(IDS_CHOOSE_CAMERA), true, 0);
        return {};
    }
    return ids;
}

// Picks the target for a later OnMove without sending anything. The move button opens if at least
// one selected camera is in another group: with cameras in groups 3 and 5, picking 5 is accepted,
// but with all of them in 5 it is not. An empty selection also ends here, since none_of is true
// for an empty range.
void CDlgNVRCameraModify::OnPickGroup()
{
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kCameraMode, 0, nullptr);
    if (picker.DoModal() != IDOK || CNVRCommand::Instance().ActiveNVR == nullptr)
        return;
    const uint32_t picked = picker.GetChosenGroup();
    const CNVRCameraList& model = CNVRCameraList::Instance();
    const std::vector<uint32_t> ids = m_selectedIds ? m_selectedIds() : std::vector<uint32_t>{};
    if (std::none_of(ids.begin(), ids.end(), [&](uint32_t id) { return model.GetCameraById(id).GroupID != picked; }))
        return;
    m_targetGroup = picked;
    m_buttons[kGroup].SetText(CNVRCameraList::GroupText(model.GetGroupById(picked)));
    m_buttons[kMove].EnableWindow(TRUE);
}

// Takes the selection as it is now, not as it was when the group was picked. The request points to
// the IDs in the local vector, which therefore has to live until SendWrite returns.
void CDlgNVRCameraModify::OnMove()
{
    const std::vector<uint32_t> ids = SelectedCameras(m_buttons[kMove]);
    if (ids.empty())
        return;
    const MoveCameraRequest request{m_targetGroup, static_cast<uint32_t>(ids.size()), ids.data()};
    SendWrite(21, &request, m_buttons[kMove]);
}

// Does the work of OnPickGroup and OnMove in one step, without the move button having to be
// enabled first. If SelectedCameras refuses the selection, its empty result makes none_of true and
// nothing is sent.
void CDlgNVRCameraModify::MoveSelected()
{
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kCameraMode, 0, nullptr);
    if (picker.DoModal() != IDOK || CNVRCommand::Instance().ActiveNVR == nullptr)
        return;
    const uint32_t picked = picker.GetChosenGroup();
    const CNVRCameraList& model = CNVRCameraList::Instance();
    const std::vector<uint32_t> ids = SelectedCameras(m_buttons[kMove]);
    if (std::none_of(ids.begin(), ids.end(), [&](uint32_t id) { return model.GetCameraById(id).GroupID != picked; }))
        return;
    m_targetGroup = picked;
    const MoveCameraRequest request{m_targetGroup, static_cast<uint32_t>(ids.size()), ids.data()};
    SendWrite(21, &request, m_buttons[kMove]);
}

// With clearGroup the selection must be exactly one group, and the cameras in its record are
// deleted while the group itself stays. Otherwise the selected cameras are deleted. Both end in
// the same request after the user has confirmed.
void CDlgNVRCameraModify::DeleteSelected(bool clearGroup)
{
    CTsButtonST& at = m_buttons[kDelete];
    std::vector<uint32_t> ids;
    if (clearGroup) {
        const std::vector<uint32_t> selected = m_selectedIds ? m_selectedIds() : std::vector<uint32_t>{};
        if (selected.size() != 1 || selected[0] == 0)
            return;
        const NVRGroupRecord group = CNVRCameraList::Instance().GetGroupById(selected[0]);
        // A group without cameras ends here, before the question is asked, because the request
        // would have an empty list.
        if (group.ID != selected[0] || group.Cameras.empty())
            return;
        for (const NVRCameraRecord& camera : group.Cameras)
            ids.push_back(camera.ulCameraIDFromNVR);
    } else {
        ids = SelectedCameras(at);
        if (ids.empty())
            return;
    }
    const std::wstring& question = clearGroup ? IDS_CONFIRM_CLR : IDS_CONFIRM_DEL;
    // The active NVR is tested after the question, not before it: a message box keeps handling
    // messages, so the connection may have gone by the time the user answers.
    if (ShowMessageTitled(GetLangText(question), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK ||
        CNVRCommand::Instance().ActiveNVR == nullptr)
        return;
    const DeleteCameraRequest request{static_cast<uint32_t>(ids.size()), ids.data()};
    SendWrite(25, &request, at);
}

// Every page registered with the hub is told of a reply, so this one first has to find out whether
// it sent the request. The reply must come from the active NVR's connection, and its number must
// be one noted in m_refresh or m_pending.
void CDlgNVRCameraModify::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    // A number of 0 has to be turned away here, because an m_refresh slot is 0 when its request
    // could not be sent and the loop below would take such a reply for its own.
    if (hub.ActiveNVR == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) || reply.TransactionID == 0)
        return;
    // Refresh answers are dealt with before the pending writes and do not reach ApplyReply. They
    // answer the same command 23 as a modification, but their requests hold empty texts, which
    // ApplyReply would otherwise pass to the camera list as new values.
    for (size_t slot = 0; slot < m_refresh.size(); ++slot) {
        if (reply.TransactionID != m_refresh[slot])
            continue;
        uint32_t result = 0;
        const WriteOutcome outcome = ReadWriteReply(reply, result);
        if (reply.RequestCommandID != 23 || outcome == WriteOutcome::WrongReply || outcome == WriteOutcome::Unreadable)
            return;
        CTsButtonST& at = m_buttons[kRefreshButtons[slot]];
        ShowCtrlBalloon(&at, outcome == WriteOutcome::Done ? GetLangText(IDS_APPLY_SUCCESS) : ApplyFailedText(result), true, 0);
        return;
    }
    if (!m_pending.TakeLastReply())
        return;
    // Whatever the answer, a deletion no longer waits.
    if (reply.RequestCommandID == 25)
        m_buttons[kDelete].EnableWindow(TRUE);
    uint32_t result = 0;
    const WriteOutcome outcome = ReadWriteReply(reply, result);
    if (outcome == WriteOutcome::WrongReply || outcome == WriteOutcome::Unreadable)
        return;
    ApplyReply(reply, outcome == WriteOutcome::Done ? 0 : result);
}

// Applies an accepted write to the camera list, using the request kept with the reply and not the
// fields, since the user may have typed on or chosen another camera meanwhile. With a result other
// than 0 the list is left alone and the balloon appears at the button that stands for the command.
void CDlgNVRCameraModify::ApplyReply(const NVRLastReply& reply, uint32_t result)
{
    const int button = reply.RequestCommandID == 23 ? kModify : reply.RequestCommandID == 21 ? kMove : kDelete;
    CTsButtonST& at = m_buttons[button];
    if (result != 0) {
        ShowCtrlBalloon(&at, ApplyFailedText(result), true, 0);
        return;
    }
    CNVRCameraList& model = CNVRCameraList::Instance();
    switch (reply.RequestCommandID) {
        case 23: {
            const auto* kept = static_cast<const ModifyCameraRequest*>(reply.KeptRequest);
            const uint8_t level = FeatureLevel();
            // Carries the values of the request in the shape the list understands. Fields the
            // request did not set are empty or zero here, so both masks have to be passed on with
            // the record to tell them from real values.
            NVRCameraRecord record;
            record.ulCameraIDFromNVR = kept->CameraID;
            record.Name = Bytes(kept->Name);
            record.Password = Bytes(kept->PasswordDigest, sizeof kept->PasswordDigest);
            record.IP = kept->IP;
            record.Port = kept->Port;
            record.DirectoryServer = kept->ServerIP;
            record.AccountName = Bytes(kept->Account);
            record.AccountPassword = Bytes(kept->AccountPassword);
            record.UUID = Bytes(kept->UUID);
            record.URL = Bytes(kept->URL);
            record.OnvifType = kept->OnvifType;
            // The request has no such flags, so they are derived from the feature level, by the
            // same steps at which UpdateKindFields shows the controls.
            record.OnvifTypePresent = level >= 1 ? 1 : 0;
            record.Rtmp1Present = level >= 2 ? 1 : 0;
            record.Rtmp2Present = level >= 3 ? 1 : 0;
            record.Rtmp1Server = Bytes(kept->Rtmp1.Server, kept->Rtmp1.ServerLength);
            record.Rtmp1Stream1 = Bytes(kept->Rtmp1.Stream1, kept->Rtmp1.Stream1Length);
            record.Rtmp1Stream2 = Bytes(kept->Rtmp1.Stream2, kept->Rtmp1.Stream2Length);
            record.Rtmp2Server = Bytes(kept->Rtmp2.Server, kept->Rtmp2.ServerLength);
            record.Rtmp2Stream1 = Bytes(kept->Rtmp2.Stream1, kept->Rtmp2.Stream1Length);
            record.Rtmp2Stream2 = Bytes(kept->Rtmp2.Stream2, kept->Rtmp2.Stream2Length);
            model.ModifyCamera(record, kept->Mask, kept->ExtMask);
            model.NotifyCameraList(0);
            m_buttons[kModify].EnableWindow(TRUE);
            // Shows the camera on the page now, which need not be the one just changed. Reading it
            // again also puts the placeholder back over a password that was typed.
            ShowCamera(m_shownCamera);
            break;
        }
        case 21: {
            const auto* kept = static_cast<const MoveCameraRequest*>(reply.KeptRequest);
            for (uint32_t i = 0; i < kept->Count; ++i)
                model.MoveCamera(kept->GroupID, kept->IDs[i]);
            model.NotifyCameraList(0);
            // The move is done and its target used up; another one needs a new choice in
            // OnPickGroup.
            m_buttons[kMove].EnableWindow(FALSE);
            break;
        }
        case 25: {
            const auto* kept = static_cast<const DeleteCameraRequest*>(reply.KeptRequest);
            for (uint32_t i = 0; i < kept->Count; ++i)
                model.DeleteCamera(kept->IDs[i]);
            model.NotifyCameraList(0);
            const auto* deleted = static_cast<const DeleteCameraReply*>(reply.Reply);
            NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
            // The counts come from the NVR's answer instead of being reduced by the number of
            // deleted cameras. The ONVIF count is taken over only if the NVR supports ONVIF and
            // the reply includes it; otherwise the old one stays. ShowCapacity has to follow, as
            // it reads these values.
            ability.CamerasInUse = deleted->CamerasInUse;
            if (ability.OnvifSupport != 0 && deleted->HasOnvifInUse != 0)
                ability.OnvifCamerasInUse = deleted->OnvifInUse;
            ShowCapacity();
            break;
        }
        default: return;
    }
    ShowCtrlBalloon(&at, GetLangText(IDS_APPLY_SUCCESS), true, 0);
}
