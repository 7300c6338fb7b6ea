/*
 * Runs the server settings page of an NVR: it queries the device, shows its limits, ports,
 * switches and DServer link, and sends back what was edited. Activation sends command 50, and a
 * timer repeats it. The first good reply fills the controls and the stored values, later ones
 * refresh just the link state. Apply checks the input, sends the DServer data as command 54 and
 * then the values that differ from the stored ones as command 52. Replies are matched by endpoint,
 * transaction and command. The stored values move on only after the NVR accepts a request, and one
 * balloon waits for both answers.
 */
#include "CDlgNVRServerSet.h"

#include "CDServer.h"
#include "CDlgNVRBasicSet.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "NVRPageSinks.h"
#include "SystemCodecs.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// These ids tie three places together: the template in kItems, the DDX table in DoDataExchange and
// the message map. A control added to one usually needs an entry in the others, since DDX_Control
// fails for an id the dialog does not contain.
enum : int {
    kMediaTitle = 1113,
    kUserLabel = 1115,
    kUserLimit = 1120,
    kCameraLabel = 1116,
    kCameraLimit = 1121,
    kMediaPortLabel = 1118,
    kMediaPort = 1124,
    kMobilePortLabel = 1119,
    kMobilePort = 1125,
    kHttpPortLabel = 1122,
    kHttpPort = 1126,
    kUseHttp = 1160,
    kLocalView = 1161,
    kRtmp = 1162,
    kRefreshRtmp = 1141,
    kDServerTitle = 1114,
    kModeLabel = 1117,
    kMode = 1132,
    kDServerLabel = 1111,
    kDServer = 1127,
    kAccountLabel = 1137,
    kAccount = 1128,
    kPasswordLabel = 1142,
    kPassword = 1129,
    kConfirmLabel = 1148,
    kConfirm = 1130,
    kModeCheck = 1149,
    kStateCaption = 1305,
    kState = 1306,
    kForward1Label = 1138,
    kForward1 = 1133,
    kForwardPort1Label = 1123,
    kForwardPort1 = 1131,
    kForward2Label = 1139,
    kForward2 = 1140,
    kForwardPort2Label = 1134,
    kForwardPort2 = 1136,
    kSeparator = 1309,
    kBasicPlace = 1272,
    kApply = 1135,
};

// ES_NUMBER blocks typed letters but not pasted ones, so ReadNumber still checks each character of
// these boxes.
constexpr DWORD kNumber = ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// Some rectangles overlap on purpose. The HTTP port label and box share the row of kUseHttp, and
// ShowSwitches shows one or the other. The account, password and confirm rows lie under the state
// and forwarding rows. The height given for a combo box includes its drop-down list, hence 38 to
// 200 for kMode.
const DialogItem kItems[] = {
    {kMediaTitle, WC_STATICW, SS_LEFT, {20, 8, 400, 30}},
    {kUserLabel, WC_STATICW, SS_LEFT, {20, 38, 190, 60}},
    {kUserLimit, WC_EDITW, kNumber, {200, 38, 330, 60}},
    {kCameraLabel, WC_STATICW, SS_LEFT, {20, 68, 190, 90}},
    {kCameraLimit, WC_EDITW, kNumber, {200, 68, 330, 90}},
    {kMediaPortLabel, WC_STATICW, SS_LEFT, {20, 98, 190, 120}},
    {kMediaPort, WC_EDITW, kNumber, {200, 98, 330, 120}},
    {kMobilePortLabel, WC_STATICW, SS_LEFT, {20, 128, 190, 150}},
    {kMobilePort, WC_EDITW, kNumber, {200, 128, 330, 150}},
    {kHttpPortLabel, WC_STATICW, SS_LEFT, {20, 158, 190, 180}, true},
    {kHttpPort, WC_EDITW, kNumber, {200, 158, 330, 180}, true},
    {kUseHttp, WC_BUTTONW, kCheck, {20, 158, 330, 180}},
    {kLocalView, WC_BUTTONW, kCheck, {20, 188, 330, 210}},
    {kRtmp, WC_BUTTONW, kCheck, {20, 218, 250, 240}},
    {kRefreshRtmp, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {255, 216, 330, 242}},
    {kDServerTitle, WC_STATICW, SS_LEFT, {440, 8, 860, 30}, true},
    {kModeLabel, WC_STATICW, SS_LEFT, {440, 38, 600, 60}},
    {kMode, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP, {610, 38, 860, 200}},
    {kDServerLabel, WC_STATICW, SS_LEFT, {440, 68, 600, 90}},
    {kDServer, WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP, {610, 68, 860, 230}},
    {kAccountLabel, WC_STATICW, SS_LEFT, {440, 98, 600, 120}, true},
    {kAccount, WC_EDITW, ES_AUTOHSCROLL, {610, 98, 860, 120}, true},
    {kPasswordLabel, WC_STATICW, SS_LEFT, {440, 128, 600, 150}, true},
    {kPassword, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD, {610, 128, 860, 150}, true},
    {kConfirmLabel, WC_STATICW, SS_LEFT, {440, 158, 600, 180}, true},
    {kConfirm, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD, {610, 158, 860, 180}, true},
    {kModeCheck, WC_BUTTONW, kCheck, {440, 158, 600, 180}, true},
    {kStateCaption, WC_STATICW, SS_LEFT, {440, 98, 600, 120}},
    {kState, WC_STATICW, SS_LEFT, {610, 98, 860, 120}},
    {kForward1Label, WC_STATICW, SS_LEFT, {440, 128, 600, 150}},
    {kForward1, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {610, 128, 740, 150}},
    {kForwardPort1Label, WC_STATICW, SS_LEFT, {745, 128, 790, 150}},
    {kForwardPort1, WC_EDITW, kNumber, {795, 128, 860, 150}},
    {kForward2Label, WC_STATICW, SS_LEFT, {440, 158, 600, 180}},
    {kForward2, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {610, 158, 740, 180}},
    {kForwardPort2Label, WC_STATICW, SS_LEFT, {745, 158, 790, 180}},
    {kForwardPort2, WC_EDITW, kNumber, {795, 158, 860, 180}},
    {kApply, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {780, 214, 860, 240}},
    {kSeparator, WC_STATICW, SS_LEFT, {20, 256, 860, 258}},
    {kBasicPlace, WC_STATICW, SS_LEFT, {0, 266, 880, 376}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRServerSet::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

// Placeholder shown in both password boxes instead of the stored password. OnApply compares
// against this exact text to tell an untouched box from a new password, so display and comparison
// must use the same constant.
const std::wstring kUnchanged = L"********";
constexpr UINT_PTR kQueryTimer = 1;
constexpr UINT kQueryMs = 5000;
// Local code passed to GetCfgErrorText when SendCmd returns 0, where there is no result code from
// the NVR to show.
constexpr uint32_t kSendFailed = 1001;
constexpr uint32_t kMaxUsers = 200;
constexpr uint32_t kMaxCameras = 400;
// Inclusive range accepted for both the media port and the mobile port: 9500 and 12998 pass, 9499
// and 12999 are refused.
constexpr uint32_t kFirstPort = 9500;
constexpr uint32_t kLastPort = 12998;
// Layout of the flags word. With bit 16 set, the low 16 bits hold an HTTP port, so port 80 gives
// 0x10050. With it clear, bit 0 is the plain HTTP switch. Bits 17 and 18 are added on top in
// either form.
constexpr uint32_t kOwnHttpPort = 0x10000;
constexpr uint32_t kRtmpPull = 1u << 17;
constexpr uint32_t kLocalViewBit = 1u << 18;
// Lowest m_capability value at which its low bits are read as switches. 0x202 offers RTMP, while
// 0x102 has the same low bit but is below the threshold and offers nothing.
constexpr uint16_t kExtendedSwitches = 0x200;
// Counted in bytes after conversion from wide text, not in typed characters. The password limit
// applies before Base64 encoding: 40 bytes become 56 characters, which still fits the one-byte
// length in the request.
constexpr size_t kAccountBytes = 20;
constexpr size_t kPasswordBytes = 40;
constexpr unsigned kTipMs = 5000;

// Entry types of the system-information setting.
enum : uint8_t {
    // Keys of the items sent with command 52. OnApply builds items with them and OnApplyReply
    // switches on the same keys to update the stored values, so a new key needs handling in both.
    // kTypeRefreshRtmp is a trigger with no stored value behind it.
    kTypeUsers = 1,
    kTypeCameras = 2,
    kTypeMode = 3,
    kTypeMediaPort = 5,
    kTypeMobilePort = 6,
    kTypeFlags = 9,
    kTypeForward1 = 10,
    kTypeForwardPort1 = 11,
    kTypeForward2 = 12,
    kTypeForwardPort2 = 13,
    kTypeRefreshRtmp = 15,
};

// Indexed directly by the state number the NVR reports, so the order matters: 0 is IDS_CONN_NOTCON
// and 5, kStateConnected, is IDS_CONN_SUCCESS. DrawState checks the bound before indexing.
const std::wstring* const kStateKeys[] = {&IDS_CONN_NOTCON,   &IDS_CONN_CONING,  &IDS_CONN_FAILED, &IDS_CONN_CONED,
                                          &IDS_CONN_AUTHFAIL, &IDS_CONN_SUCCESS, &IDS_CONN_DISCON, &IDS_CONN_WRONGSN,
                                          &IDS_CONN_WRONGACC, &IDS_CONN_REPLOGIN};
constexpr uint32_t kStateConnected = 5;

// A whole decimal text that fits 32 bits.
std::optional<uint32_t> ReadNumber(const std::wstring& text)
{
    // Ten digits are enough for the largest 32-bit value, 4294967295. The length limit also keeps
    // stoull from overflowing, and the digit check keeps it from throwing on empty text or
    // accepting a sign or leading spaces.
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return std::nullopt;
    const unsigned long long value = std::stoull(text);
    // Ten digits can still exceed 32 bits: 4294967296 parses well but is refused here instead of
    // wrapping to 0.
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

// Copies a counted byte field into an owned string, stopping at the first zero byte or at the
// given length, whichever comes first. A null pointer gives an empty string whatever the length
// says.
std::string Cut(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr)
        return {};
    const auto* end = std::find(bytes, bytes + length, uint8_t{0});
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRServerSet, CDialogChild)
    ON_BN_CLICKED(kApply, &CDlgNVRServerSet::OnApply)
    ON_BN_CLICKED(kRefreshRtmp, &CDlgNVRServerSet::OnRefreshRtmp)
    ON_BN_CLICKED(kLocalView, &CDlgNVRServerSet::OnLocalViewClicked)
    ON_BN_CLICKED(kRtmp, &CDlgNVRServerSet::OnRtmpClicked)
    ON_CBN_SELCHANGE(kMode, &CDlgNVRServerSet::OnModeChange)
    ON_EN_SETFOCUS(kPassword, &CDlgNVRServerSet::OnPasswordFocus)
    ON_EN_SETFOCUS(kConfirm, &CDlgNVRServerSet::OnConfirmFocus)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgNVRServerSet::CDlgNVRServerSet(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Registers for the page callbacks before any window exists, which is why OnSetActive and
    // OnCommandReply begin with an IsValidWindow check.
    AdviseNVRPage(this);
    // Owned by this page through a raw pointer. Its window is created later in OnInitDialog, and
    // the destructor deletes it.
    m_pDlgBasic = new CDlgNVRBasicSet;
}

CDlgNVRServerSet::~CDlgNVRServerSet()
{
    // Unregister first, so that no callback reaches the page while its members are being torn
    // down.
    UnadviseNVRPage(this);
    // The window goes before the object: the child may never have been created, and destroying it
    // while the object is still complete lets its own overrides take part.
    if (m_pDlgBasic != nullptr && IsValidWindow(m_pDlgBasic))
        m_pDlgBasic->DestroyWindow();
    delete m_pDlgBasic;
    m_pDlgBasic = nullptr;
}

void CDlgNVRServerSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    // Binds each control id to its member. DDX_Control subclasses the window on the first
    // exchange, and the members cannot be used as controls before that.
    const std::pair<int, CWnd*> controls[] = {
        {kMediaTitle, &m_mediaTitle},       {kUserLabel, &m_userLabel},           {kUserLimit, &m_userLimitEdit},
        {kCameraLabel, &m_cameraLabel},     {kCameraLimit, &m_cameraLimitEdit},   {kMediaPortLabel, &m_mediaPortLabel},
        {kMediaPort, &m_mediaPortEdit},     {kMobilePortLabel, &m_mobilePortLabel}, {kMobilePort, &m_mobilePortEdit},
        {kHttpPortLabel, &m_httpPortLabel}, {kHttpPort, &m_httpPortEdit},         {kUseHttp, &m_useHttp},
        {kLocalView, &m_localView},         {kRtmp, &m_rtmp},                     {kRefreshRtmp, &m_refreshRtmp},
        {kDServerTitle, &m_dserverTitle},   {kModeLabel, &m_modeLabel},           {kMode, &m_mode},
        {kDServerLabel, &m_dserverLabel},   {kDServer, &m_dserver},               {kAccountLabel, &m_accountLabel},
        {kAccount, &m_account},             {kPasswordLabel, &m_passwordLabel},   {kPassword, &m_password},
        {kConfirmLabel, &m_confirmLabel},   {kConfirm, &m_confirm},               {kModeCheck, &m_modeCheck},
        {kStateCaption, &m_stateCaption},   {kState, &m_state},                   {kForward1Label, &m_forward1Label},
        {kForward1, &m_forward1},           {kForwardPort1Label, &m_forwardPort1Label}, {kForwardPort1, &m_forwardPort1},
        {kForward2Label, &m_forward2Label}, {kForward2, &m_forward2},             {kForwardPort2Label, &m_forwardPort2Label},
        {kForwardPort2, &m_forwardPort2},   {kSeparator, &m_separator},           {kBasicPlace, &m_basicPlace},
        {kApply, &m_apply},
    };
    for (const auto& [id, control] : controls)
        DDX_Control(dx, id, *control);
}

BOOL CDlgNVRServerSet::OnInitDialog()
{
    // The base call comes first because the skinning below works on controls that are attached
    // during dialog initialisation.
    CDialogChild::OnInitDialog();
    SkinButton(&m_apply, 4, 1);
    SkinButton(&m_refreshRtmp, 3, 1);
    for (CTsStaticText* label :
         {&m_mediaTitle, &m_userLabel, &m_cameraLabel, &m_mediaPortLabel, &m_mobilePortLabel, &m_httpPortLabel,
          &m_dserverTitle, &m_modeLabel, &m_dserverLabel, &m_accountLabel, &m_passwordLabel, &m_confirmLabel,
          &m_stateCaption, &m_state, &m_forward1Label, &m_forwardPort1Label, &m_forward2Label, &m_forwardPort2Label,
          &m_separator, &m_basicPlace})
        SkinStatic(label);
    for (CTsEditBase* edit : {&m_userLimitEdit, &m_cameraLimitEdit, &m_mediaPortEdit, &m_mobilePortEdit, &m_httpPortEdit,
                              &m_account, &m_password, &m_confirm, &m_forward1, &m_forwardPort1, &m_forward2,
                              &m_forwardPort2})
        SkinEditEx(edit, 0xB3A8A4);
    SkinComboBox(&m_mode, 4, 1);
    SkinComboBox(&m_dserver, 4, 1);
    for (CExCheckBox* box : {&m_useHttp, &m_localView, &m_rtmp, &m_modeCheck})
        SkinCheckBox(box, 4, 2);
    m_password.SetPasswordChar(L'*');
    m_confirm.SetPasswordChar(L'*');
    std::vector<std::wstring> names;
    CDServer::Instance().GetNames(names);
    for (const std::wstring& name : names)
        m_dserver.AddStringW(name);
    m_dserver.SetCurSel(0);
    // The order of the two entries is a rule used elsewhere: index 0 is the mode without a
    // DServer, index 1 the DServer mode. ShowSwitches, OnModeChange and OnApply all test these
    // indexes.
    m_mode.AddStringW(GetLangText(IDS_SRV_MODESG));
    m_mode.AddStringW(GetLangText(IDS_SRV_MODEDSRV));
    // No mode is selected until the first good reply tells which one the NVR uses.
    m_mode.SetCurSel(-1);
    if (m_pDlgBasic->Create(CDlgNVRBasicSet::IDD, this)) {
        m_pDlgBasic->ShowWindow(SW_HIDE);
        // kBasicPlace is only a placeholder whose rectangle decides where the nested page goes.
        // The nested page stays hidden here.
        const RECT place = GetChildRect(&m_basicPlace);
        m_pDlgBasic->MoveWindow(&place, TRUE);
    }
    return TRUE;
}

// Selects the whole placeholder so that typing replaces it. Otherwise new characters would be
// added to the eight asterisks and the mixture would be taken as the new password.
void CDlgNVRServerSet::OnPasswordFocus() { m_password.SetSel(0, -1); }
void CDlgNVRServerSet::OnConfirmFocus() { m_confirm.SetSel(0, -1); }

// Called when the active page may have changed. Shows the page and starts over from empty controls
// if page 12 is active, otherwise hides it and stops the polling.
void CDlgNVRServerSet::OnSetActive()
{
    if (!IsValidWindow(this))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    const bool mine = hub.ActivePage == 12;
    ShowWindow(mine ? SW_SHOW : SW_HIDE);
    if (!mine) {
        KillTimer(kQueryTimer);
        return;
    }
    // Dropping the endpoint and all transaction ids makes replies to requests from the earlier
    // activation fail the match in OnCommandReply.
    m_endpoint = nullptr;
    m_queryId = m_applyId = m_dserverId = m_refreshId = 0;
    m_outcomePending = false;
    // Clears what the previously shown NVR left behind, so its values do not stay on screen while
    // the new query is pending or if it fails.
    for (CWnd* box : {static_cast<CWnd*>(&m_userLimitEdit), static_cast<CWnd*>(&m_cameraLimitEdit),
                      static_cast<CWnd*>(&m_mediaPortEdit), static_cast<CWnd*>(&m_mobilePortEdit),
                      static_cast<CWnd*>(&m_httpPortEdit), static_cast<CWnd*>(&m_dserver), static_cast<CWnd*>(&m_account),
                      static_cast<CWnd*>(&m_forward1), static_cast<CWnd*>(&m_forwardPort1), static_cast<CWnd*>(&m_forward2),
                      static_cast<CWnd*>(&m_forwardPort2)})
        box->SetWindowText(L"");
    m_password.SetWindowText(kUnchanged.c_str());
    m_confirm.SetWindowText(kUnchanged.c_str());
    for (CExCheckBox* box : {&m_useHttp, &m_modeCheck, &m_localView, &m_rtmp})
        box->SetCheck(BST_UNCHECKED);
    m_endpoint = hub.ActiveNVR;
    // Makes the next good reply fill the whole page. Must be set at each activation, because later
    // replies refresh just the link state.
    m_firstFill = true;
    const EmptyRequest empty;
    m_queryId = m_endpoint != nullptr ? m_endpoint->SendCmd(50, &empty, AUTO) : 0;
    if (m_queryId == 0)
        ShowBalloon(&m_apply, GetLangText(IDS_QUERY_ERROR));
    // Started even if the first query could not be sent, so with an endpoint present the next tick
    // tries again.
    SetTimer(kQueryTimer, kQueryMs);
}

void CDlgNVRServerSet::OnTimer(UINT_PTR id)
{
    if (id == kQueryTimer && m_endpoint != nullptr) {
        // The new id replaces the old one, so an answer to an earlier query that arrives after
        // this point no longer matches and is ignored.
        const EmptyRequest empty;
        m_queryId = m_endpoint->SendCmd(50, &empty, AUTO);
    }
}

// True only if the NVR reported forwarding data and also offers the RTMP switch. It decides
// whether the four forwarding boxes are shown, whether OnApply validates them and which success
// text is used.
bool CDlgNVRServerSet::ForwardingPresent() const
{
    return m_hasForwarding && m_capability >= kExtendedSwitches && (m_capability & 0x2) != 0;
}

// Sorts each reply to its handler by transaction id and request command. Apply and RTMP refresh
// both use command 52, so only the id tells them apart.
void CDlgNVRServerSet::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const NVRLastReply reply = CNVRCommand::Instance().LastReply;
    // Idle ids are 0, so a reply with transaction 0 would otherwise match a request that was never
    // sent.
    if (reply.Connection == nullptr || reply.Connection != m_endpoint || reply.TransactionID == 0)
        return;
    if (reply.TransactionID == m_queryId && reply.RequestCommandID == 50) {
        // Each id is cleared before its handler runs. ShowApplyOutcomeWhenComplete relies on this,
        // since it reads a non-zero m_applyId as a request still in flight.
        m_queryId = 0;
        // A reply of an unexpected type is passed on as null, which the handler reports as a
        // format error. The same is done for command 52 below.
        OnQueryReply(reply.ReplyCommandID == 51 ? reply.Reply : nullptr, reply.ReplyCommandID);
    } else if (reply.TransactionID == m_applyId && reply.RequestCommandID == 52) {
        m_applyId = 0;
        OnApplyReply(reply.ReplyCommandID == 53 ? reply.Reply : nullptr, reply.ReplyCommandID, reply.KeptRequest);
    } else if (reply.TransactionID == m_refreshId && reply.RequestCommandID == 52) {
        m_refreshId = 0;
        OnRefreshReply(reply.ReplyCommandID == 53 ? reply.Reply : nullptr, reply.ReplyCommandID);
    } else if (reply.TransactionID == m_dserverId && reply.RequestCommandID == 54) {
        m_dserverId = 0;
        if (reply.ReplyCommandID == 55 && reply.Reply != nullptr)
            OnDServerReply(reply.Reply, reply.KeptRequest);
    }
}

void CDlgNVRServerSet::OnQueryReply(const void* reply, uint16_t)
{
    const auto* info = static_cast<const NVRSystemInfo*>(reply);
    // A failed query disables Apply, because the stored values that edits are compared with may
    // not be current. m_firstFill is left alone, so if the page was never filled the next good
    // reply still fills it.
    if (info == nullptr || info->Result != 0) {
        m_queryFailed = true;
        m_apply.EnableWindow(FALSE);
        ShowBalloon(&m_apply, GetLangText(info == nullptr ? IDS_RESPOND_FORMAT_ERROR : IDS_RESPOND_RESULT_ERROR));
        return;
    }
    if (m_queryFailed) {
        m_queryFailed = false;
        // An apply in flight keeps the button disabled. Its reply handler enables it again,
        // provided queries work by then.
        if (m_applyId == 0)
            m_apply.EnableWindow(TRUE);
    }
    // Polling replies must not touch the edit boxes, or input not yet applied would be overwritten
    // every five seconds. Only the link state is taken over.
    if (!m_firstFill) {
        m_dserverState = info->DSVRState;
        DrawState();
        return;
    }
    m_firstFill = false;
    StoreSystemInfo(*info);
    ShowNumbers();
    ShowDServerFields();
    ShowSwitches();
}

// Takes the NVR's values as the baseline that OnApply compares with. The strings are copied, so
// nothing here points into the reply afterwards.
void CDlgNVRServerSet::StoreSystemInfo(const NVRSystemInfo& info)
{
    m_userLimit = info.UserLimit;
    m_cameraLimit = info.CameraLimit;
    m_mediaPort = info.MediaPort;
    m_mobilePort = info.MobilePort;
    m_dserverAddress = info.DSVRAddress;
    m_dserverAccount = Cut(info.Account, info.AccountLength);
    m_dserverPassword = Cut(info.Password, info.PasswordLength);
    m_dserverMode = info.DSVRSwitch != 0;
    m_serverFlags = info.FeatureWord;
    m_capability = info.ServerFeatures;
    m_dserverState = info.DSVRState;
    m_hasForwarding = info.HasForwarding != 0;
    // Order is address 1, port 1, address 2, port 2, so row i has its address at 2 * i and its
    // port at 2 * i + 1. OnApply and ShowSwitches index it the same way.
    m_forwarding = {info.ForwardAddress1, info.ForwardPort1, info.ForwardAddress2, info.ForwardPort2};
}

void CDlgNVRServerSet::ShowNumbers()
{
    m_cameraLimitEdit.SetWindowText(std::to_wstring(m_cameraLimit).c_str());
    m_userLimitEdit.SetWindowText(std::to_wstring(m_userLimit).c_str());
    m_mediaPortEdit.SetWindowText(std::to_wstring(m_mediaPort).c_str());
    m_mobilePortEdit.SetWindowText(std::to_wstring(m_mobilePort).c_str());
}

void CDlgNVRServerSet::ShowDServerFields()
{
    const std::wstring dotted = IPToText(m_dserverAddress);
    // The list offers names while the NVR reports an address. An address with no known name is
    // shown in dotted form.
    const std::wstring name = CDServer::Instance().GetNameByUrl(dotted);
    m_dserver.SetWindowText((name.empty() ? dotted : name).c_str());
    m_account.SetWindowText(ToWString(m_dserverAccount).c_str());
    m_password.SetWindowText(kUnchanged.c_str());
    m_confirm.SetWindowText(kUnchanged.c_str());
}

// Derives visibility and check marks from the stored flags and capability, so those members must
// be current before the call. It runs after the first fill and again after an accepted apply.
void CDlgNVRServerSet::ShowSwitches()
{
    const bool ownHttp = (m_serverFlags & kOwnHttpPort) != 0;
    // Bit 0 means the HTTP switch only when bit 16 is clear. With 0x10051 it is merely the lowest
    // bit of port 81, so the box stays unchecked and the port is shown instead.
    m_useHttp.SetCheck(!ownHttp && (m_serverFlags & 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_useHttp.ShowWindow(ownHttp ? SW_HIDE : SW_SHOW);
    m_httpPortLabel.ShowWindow(ownHttp ? SW_SHOW : SW_HIDE);
    m_httpPortEdit.ShowWindow(ownHttp ? SW_SHOW : SW_HIDE);
    m_httpPortEdit.SetWindowText(ownHttp ? std::to_wstring(m_serverFlags & 0xFFFF).c_str() : L"");

    const bool extended = m_capability >= kExtendedSwitches;
    m_localView.SetCheck(extended && (m_serverFlags & kLocalViewBit) != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_rtmp.SetCheck(extended && (m_serverFlags & kRtmpPull) != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_localView.ShowWindow(extended && (m_capability & 0x1) != 0 ? SW_SHOW : SW_HIDE);
    const bool rtmp = extended && (m_capability & 0x2) != 0;
    m_rtmp.ShowWindow(rtmp ? SW_SHOW : SW_HIDE);
    m_refreshRtmp.ShowWindow(rtmp ? SW_SHOW : SW_HIDE);

    const bool forwarding = ForwardingPresent();
    ShowForwarding(forwarding);
    if (forwarding) {
        m_forward1.SetWindowText(IPToText(m_forwarding[0]).c_str());
        m_forward2.SetWindowText(IPToText(m_forwarding[2]).c_str());
        m_forwardPort1.SetWindowText(std::to_wstring(m_forwarding[1]).c_str());
        m_forwardPort2.SetWindowText(std::to_wstring(m_forwarding[3]).c_str());
    } else {
        for (CTsEditBase* edit : {&m_forward1, &m_forward2, &m_forwardPort1, &m_forwardPort2})
            edit->SetWindowText(L"");
    }

    // m_modeCheck mirrors the mode list, and it is the one OnApply reads for the mode value.
    // Setting a check or a list selection from code sends no notification, so the row is shown or
    // hidden explicitly as well.
    m_modeCheck.SetCheck(m_dserverMode ? BST_CHECKED : BST_UNCHECKED);
    ShowDServerRow(m_dserverMode);
    m_mode.SetCurSel(m_dserverMode ? 1 : 0);
    if (m_dserverMode)
        DrawState();
}

void CDlgNVRServerSet::ShowForwarding(bool show)
{
    for (CWnd* control : {static_cast<CWnd*>(&m_forward1Label), static_cast<CWnd*>(&m_forward1),
                          static_cast<CWnd*>(&m_forwardPort1Label), static_cast<CWnd*>(&m_forwardPort1),
                          static_cast<CWnd*>(&m_forward2Label), static_cast<CWnd*>(&m_forward2),
                          static_cast<CWnd*>(&m_forwardPort2Label), static_cast<CWnd*>(&m_forwardPort2)})
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgNVRServerSet::ShowDServerRow(bool show)
{
    for (CWnd* control : {static_cast<CWnd*>(&m_dserverLabel), static_cast<CWnd*>(&m_dserver),
                          static_cast<CWnd*>(&m_stateCaption), static_cast<CWnd*>(&m_state)})
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgNVRServerSet::DrawState()
{
    // A state of 10 or more has no text, so the previous text and colour stay. Colours are in
    // COLORREF order, which makes 0x0000FF red and 0x00FF00 green.
    if (m_dserverState < std::size(kStateKeys)) {
        m_state.SetTextColor(m_dserverState == kStateConnected ? 0x00FF00 : 0x0000FF);
        m_state.SetText(GetLangText(*kStateKeys[m_dserverState]), 0);
    }
    m_state.Invalidate();
}

// Handles a choice made by the user: brings m_modeCheck in line and shows or hides the DServer
// row. Nothing is sent until Apply.
void CDlgNVRServerSet::OnModeChange()
{
    const int selected = m_mode.GetCurSel();
    if (selected < 0)
        return;
    m_modeCheck.SetCheck(selected == 1 ? BST_CHECKED : BST_UNCHECKED);
    ShowDServerRow(selected == 1);
    if (selected == 1)
        DrawState();
}

// Builds the flags word from the controls. On a bad port it shows the balloon itself and returns
// false, so the caller just has to stop.
bool CDlgNVRServerSet::NewServerFlags(uint32_t& flags)
{
    // The stored word, not the user, decides the form: an NVR with its own HTTP port needs a port
    // here, the others get a plain on or off bit.
    if ((m_serverFlags & kOwnHttpPort) != 0) {
        const std::optional<uint32_t> port = ReadNumber(m_httpPortEdit.GetWindowText());
        // Accepts port 80 or 8500 to 8999. The upper limit is far below 0x10000, so adding the
        // port cannot disturb bit 16: 8500 gives 0x12134.
        if (!port || (*port != 80 && (*port < 8500 || *port > 8999))) {
            ShowBalloon(&m_httpPortEdit, GetLangText(IDS_NVRERR_HTTPPORT_INVALID));
            return false;
        }
        flags = kOwnHttpPort + *port;
    } else {
        flags = m_useHttp.GetCheck() == BST_CHECKED ? 1 : 0;
    }
    if (m_capability >= kExtendedSwitches) {
        if ((m_capability & 0x1) != 0 && m_localView.GetCheck() == BST_CHECKED)
            flags |= kLocalViewBit;
        if ((m_capability & 0x2) != 0 && m_rtmp.GetCheck() == BST_CHECKED)
            flags |= kRtmpPull;
    }
    return true;
}

// Validates every box before sending anything, stopping at the first bad one with a balloon on it.
// A rejected input therefore never leaves the NVR with half of the changes.
void CDlgNVRServerSet::OnApply()
{
    m_applyError = 0;
    const std::optional<uint32_t> users = ReadNumber(m_userLimitEdit.GetWindowText());
    if (!users || *users == 0) {
        ShowBalloon(&m_userLimitEdit, GetLangText(IDS_NUM_INVALID));
        return;
    }
    if (*users > kMaxUsers) {
        ShowBalloon(&m_userLimitEdit, FormatLangText(IDS_USERLOGINNUM_INVALID, std::to_wstring(kMaxUsers)));
        return;
    }
    const std::optional<uint32_t> cameras = ReadNumber(m_cameraLimitEdit.GetWindowText());
    if (!cameras || *cameras == 0) {
        ShowBalloon(&m_cameraLimitEdit, GetLangText(IDS_NUM_INVALID));
        return;
    }
    if (*cameras > kMaxCameras) {
        ShowBalloon(&m_cameraLimitEdit, FormatLangText(IDS_VIDEOOUTPUTNUM_INVALID, std::to_wstring(kMaxCameras)));
        return;
    }
    const std::optional<uint32_t> media = ReadNumber(m_mediaPortEdit.GetWindowText());
    if (!media || *media < kFirstPort || *media > kLastPort) {
        ShowBalloon(&m_mediaPortEdit, GetLangText(IDS_NVRERR_APPPORT_INVALID));
        return;
    }
    const std::optional<uint32_t> mobile = ReadNumber(m_mobilePortEdit.GetWindowText());
    if (!mobile || *mobile < kFirstPort || *mobile > kLastPort) {
        ShowBalloon(&m_mobilePortEdit, GetLangText(IDS_NVRERR_MOBPORT_INVALID));
        return;
    }
    // Both ports passed the same range check, so they could still be equal. The two services need
    // separate ports.
    if (*mobile == *media) {
        ShowBalloon(&m_mobilePortEdit, GetLangText(IDS_NVRERR_MOBPORT_DUPLEX));
        return;
    }
    const bool mode = m_modeCheck.GetCheck() == BST_CHECKED;
    uint32_t flags = 0;
    if (!NewServerFlags(flags))
        return;
    // Starts from the stored values. If the forwarding boxes are hidden, the pairs compare equal
    // below and no forwarding item is sent.
    std::array<uint32_t, 4> forwarding = m_forwarding;
    if (ForwardingPresent()) {
        const std::pair<CTsEditBase*, CTsEditBase*> rows[] = {{&m_forward1, &m_forwardPort1}, {&m_forward2, &m_forwardPort2}};
        for (size_t i = 0; i < 2; ++i) {
            const std::wstring address = rows[i].first->GetWindowText();
            if (address.empty() || TextToIP(address) == 0xFFFFFFFF) {
                ShowBalloon(rows[i].first, GetLangText(IDS_IP_INVALID));
                return;
            }
            const std::optional<uint32_t> port = ReadNumber(rows[i].second->GetWindowText());
            if (!port) {
                ShowBalloon(rows[i].second, GetLangText(IDS_PORT_INVALID));
                return;
            }
            forwarding[2 * i] = TextToIP(address);
            forwarding[2 * i + 1] = *port;
        }
    }
    std::vector<SysInfoItem> changes;
    // Each entry is a key with its new and stored value, and only differing pairs become items.
    // Raising the user limit from 50 to 60 and touching nothing else sends the single item {1,
    // 60}.
    const std::pair<uint8_t, std::pair<uint32_t, uint32_t>> values[] = {
        {kTypeUsers, {*users, m_userLimit}},          {kTypeCameras, {*cameras, m_cameraLimit}},
        {kTypeMediaPort, {*media, m_mediaPort}},      {kTypeMobilePort, {*mobile, m_mobilePort}},
        {kTypeMode, {mode ? 1u : 0u, m_dserverMode ? 1u : 0u}}, {kTypeFlags, {flags, m_serverFlags}},
        {kTypeForward1, {forwarding[0], m_forwarding[0]}}, {kTypeForward2, {forwarding[2], m_forwarding[2]}},
        {kTypeForwardPort1, {forwarding[1], m_forwarding[1]}}, {kTypeForwardPort2, {forwarding[3], m_forwarding[3]}},
    };
    for (const auto& [type, pair] : values)
        if (pair.first != pair.second)
            changes.push_back({type, pair.first});

    // Stays 0 when the first mode is selected, since no DServer address is needed then. Otherwise
    // a valid address is required.
    uint32_t address = 0;
    if (m_mode.GetCurSel() != 0) {
        const std::wstring text = m_dserver.GetWindowText();
        if (text.empty()) {
            ShowBalloon(&m_dserver, GetLangText(IDS_IP_INVALID));
            return;
        }
        // The text may be a listed name or a typed address. The name lookup goes first, and the
        // text itself is parsed if it finds nothing.
        const std::wstring url = CDServer::Instance().GetUrlByName(text);
        address = TextToIP(url.empty() ? text : url);
        if (address == 0 || address == 0xFFFFFFFF) {
            ShowBalloon(&m_dserver, GetLangText(IDS_IP_INVALID));
            return;
        }
    }
    // The account and password are the NVR's own, which this page neither shows nor lets
    // anyone change: they go back as they came, empty ones included.
    const std::string account = ToString(m_account.GetWindowText());
    if (account.size() > kAccountBytes) {
        ShowBalloon(&m_account, GetLangText(IDS_NAME_TOO_LONG));
        return;
    }
    const std::wstring passwordText = m_password.GetWindowText();
    if (passwordText != m_confirm.GetWindowText()) {
        ShowBalloon(&m_password, GetLangText(IDS_PASSWORD_UNEQUAL));
        return;
    }
    // An untouched box sends the stored password exactly as it came. A new one is checked for
    // length and then Base64 encoded, so the stored form must not be encoded a second time.
    std::string password = m_dserverPassword;
    if (passwordText != kUnchanged) {
        const std::string bytes = ToString(passwordText);
        if (bytes.size() > kPasswordBytes) {
            ShowBalloon(&m_password, GetLangText(IDS_PASSWORD_TOO_LONG));
            return;
        }
        password = Base64EncodeString(bytes);
    }
    // Holds pointers into the local strings account and password, which must stay unchanged until
    // SendCmd has returned.
    const SetDSVRInfoRequest dserver{address, static_cast<uint8_t>(account.size()),
                                     reinterpret_cast<const uint8_t*>(account.data()),
                                     static_cast<uint8_t>(password.size()),
                                     reinterpret_cast<const uint8_t*>(password.data())};
    // Sent on each Apply, even if nothing about the DServer changed. If it cannot be sent, the
    // changed values are not sent either.
    m_dserverId = m_endpoint != nullptr ? m_endpoint->SendCmd(54, &dserver, AUTO) : 0;
    if (m_dserverId == 0) {
        ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kSendFailed)));
        return;
    }
    // Opens a new round for the outcome balloon. With no changed values, the answer to command 54
    // alone completes it.
    m_outcomePending = true;
    m_dserverApplied = false;
    if (changes.empty())
        return;
    const SetSysInfoRequest request{static_cast<uint32_t>(changes.size()), changes.data()};
    // The endpoint needs no null check here: a non-zero m_dserverId above is only possible with
    // one.
    m_applyId = m_endpoint->SendCmd(52, &request, AUTO);
    // Disabled while the request is in flight, so a second Apply cannot replace m_applyId before
    // the answer arrives.
    m_apply.EnableWindow(m_applyId == 0 ? TRUE : FALSE);
    if (m_applyId == 0)
        ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kSendFailed)));
}

void CDlgNVRServerSet::OnApplyReply(const void* reply, uint16_t, const void* kept)
{
    // The answer has arrived, whatever its result, but the button stays disabled as long as the
    // last query failed.
    m_apply.EnableWindow(m_queryFailed ? FALSE : TRUE);
    const auto* result = static_cast<const ResultReply*>(reply);
    if (result == nullptr) {
        ShowBalloon(&m_apply, GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    if (result->Result != 0) {
        // The error is kept rather than shown, so that it appears once, after the DServer answer
        // is known too.
        m_applyError = result->Result;
        ShowApplyOutcomeWhenComplete();
        return;
    }
    // The reply carries just a result code, so the accepted values are read from the kept request.
    // Without one the stored values stay as they are.
    const auto* request = static_cast<const SetSysInfoRequest*>(kept);
    bool announce = false;
    for (uint32_t i = 0; request != nullptr && i < request->Count; ++i) {
        const SysInfoItem& item = request->Items[i];
        switch (item.Key) {
        case kTypeUsers: m_userLimit = item.Value; break;
        case kTypeCameras: m_cameraLimit = item.Value; break;
        case kTypeMode: m_dserverMode = item.Value != 0; break;
        case kTypeMediaPort:
            m_mediaPort = item.Value;
            // The shared value is updated before NotifySystemInfo below, so listeners that read it
            // see the new port. The cast loses nothing, because OnApply allows at most 12998.
            CNVRCommand::Instance().NVRAbility.MediaPort = static_cast<uint16_t>(item.Value);
            announce = true;
            break;
        case kTypeMobilePort: m_mobilePort = item.Value; break;
        case kTypeFlags:
            m_serverFlags = item.Value;
            announce = true;
            break;
        case kTypeForward1: m_forwarding[0] = item.Value; break;
        case kTypeForwardPort1: m_forwarding[1] = item.Value; break;
        case kTypeForward2: m_forwarding[2] = item.Value; break;
        case kTypeForwardPort2: m_forwarding[3] = item.Value; break;
        default: break;
        }
    }
    if (announce)
        CNVRCommand::Instance().NotifySystemInfo();
    // Redraws from the stored values, so the boxes show what was accepted, including over anything
    // typed since Apply.
    ShowNumbers();
    ShowSwitches();
    ShowApplyOutcomeWhenComplete();
}

// The caller passes on only non-null replies of the right type, so the result can be read
// directly.
void CDlgNVRServerSet::OnDServerReply(const void* reply, const void* kept)
{
    const auto* result = static_cast<const ResultReply*>(reply);
    if (result->Result != 0) {
        // Closes the round: this failure is the outcome, and a later answer to the changed values
        // must not add a success balloon.
        m_outcomePending = false;
        ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result->Result)));
        return;
    }
    const auto* request = static_cast<const SetDSVRInfoRequest*>(kept);
    if (request != nullptr) {
        // The accepted request becomes the new baseline, so the next Apply sends this password
        // again unless a new one is typed.
        m_dserverAddress = request->Address;
        m_dserverAccount = Cut(request->Account, request->AccountLength);
        m_dserverPassword = Cut(request->Password, request->PasswordLength);
    }
    ShowDServerFields();
    m_dserverApplied = true;
    ShowApplyOutcomeWhenComplete();
}

// Called from both reply handlers, because the answers may come in either order. If command 54 is
// answered first, m_applyId is still set and nothing shows. If command 52 is first,
// m_dserverApplied is still false. The second answer shows the single balloon.
void CDlgNVRServerSet::ShowApplyOutcomeWhenComplete()
{
    if (!m_outcomePending || !m_dserverApplied || m_applyId != 0)
        return;
    m_outcomePending = false;
    if (m_applyError != 0)
        ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(m_applyError)));
    else
        ShowBalloon(&m_apply, GetLangText(ForwardingPresent() ? IDS_APPLY_SUCCESS_SRS : IDS_APPLY_SUCCESS));
}

// Sends a lone trigger item, separate from Apply. It has its own id and handler, so its answer
// neither changes stored values nor counts towards the Apply outcome.
void CDlgNVRServerSet::OnRefreshRtmp()
{
    const SysInfoItem item{kTypeRefreshRtmp, 0};
    const SetSysInfoRequest request{1, &item};
    m_refreshId = m_endpoint != nullptr ? m_endpoint->SendCmd(52, &request, AUTO) : 0;
    if (m_refreshId == 0)
        ShowBalloon(&m_refreshRtmp, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kSendFailed)));
}

void CDlgNVRServerSet::OnRefreshReply(const void* reply, uint16_t)
{
    const auto* result = static_cast<const ResultReply*>(reply);
    if (result == nullptr)
        ShowBalloon(&m_refreshRtmp, GetLangText(IDS_RESPOND_FORMAT_ERROR));
    else if (result->Result == 0)
        ShowBalloon(&m_refreshRtmp, GetLangText(IDS_APPLY_SUCCESS));
    else
        ShowBalloon(&m_refreshRtmp, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result->Result)));
}

// Shows a hint only if the box now differs from the stored switch. Ticking it while bit 18 is
// clear shows the "on" text, and unticking it again shows none. The switch itself is sent by
// Apply.
void CDlgNVRServerSet::OnLocalViewClicked()
{
    if (!m_localView.IsWindowVisible())
        return;
    const bool now = m_capability >= kExtendedSwitches && (m_capability & 0x1) != 0 && m_localView.GetCheck() == BST_CHECKED;
    if (now != ((m_serverFlags & kLocalViewBit) != 0))
        ShowCtrlBalloon(&m_localView, GetLangText(now ? IDS_LOCALDISPLAY_ON_TIP : IDS_LOCALDISPLAY_OFF_TIP), true, kTipMs);
}

void CDlgNVRServerSet::OnRtmpClicked()
{
    if (!m_rtmp.IsWindowVisible())
        return;
    // Built with the same capability test as NewServerFlags, so the hint appears for a state that
    // Apply would really send as a change of bit 17.
    const bool now = m_capability >= kExtendedSwitches && (m_capability & 0x2) != 0 && m_rtmp.GetCheck() == BST_CHECKED;
    if (now != ((m_serverFlags & kRtmpPull) != 0))
        ShowCtrlBalloon(&m_rtmp, GetLangText(IDS_REBOOT_ENABLE_TIP), true, kTipMs);
}
