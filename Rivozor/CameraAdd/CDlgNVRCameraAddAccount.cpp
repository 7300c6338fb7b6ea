#include "CDlgNVRCameraAddAccount.h"

#include "CDServer.h"
#include "CDlgAddCamWithAccount.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRMoveToGroup.h"
#include "CDlgWaiting.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CamAddRows.h"
#include "CameraCodecs.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int {
    kDelete = 1291,
    kAddToList = 1290,
    kList = 1159,
    kGroupLabel = 1279,
    kGroupButton = 1150,
};

const DialogItem kItems[] = {
    {kAddToList, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 135, 26}},
    {kDelete, WC_BUTTONW, BS_PUSHBUTTON, {140, 0, 275, 26}, true},
    {kGroupLabel, WC_STATICW, SS_LEFT, {280, 2, 370, 24}, true},
    {kGroupButton, WC_BUTTONW, BS_PUSHBUTTON, {375, 2, 540, 22}, true},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {0, 32, 559, 316}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAddAccount::IDD, WS_CHILD, 0, {559, 316}, L"", kItems}};

constexpr int kSubPage = CDlgNVRCameraAdd::kSubPageAccount;
constexpr uint8_t kKind = 2;
constexpr COLORREF kNewRow = 0x404080;
constexpr COLORREF kOnNvrRow = 0xC0C0C0;
constexpr UINT_PTR kLoginTimer = 1;
constexpr UINT kLoginTimerMs = 100;
constexpr uint32_t kDirectoryServer = 4;
constexpr uint32_t kAddFlags = 4;
constexpr uint32_t kNoManagerCode = 1002;
// The add request carries at most this many bytes of a camera name.
constexpr size_t kNameBytes = 60;

enum : uint32_t { kConnecting = 1, kNoAccount = 2, kWrongPassword = 3, kLoggedIn = 5, kResolving = 0xFF01 };
enum : uint8_t { kWaitShown = 1, kWaitDone = 2, kWaitCancelled = 3, kWaitFailed = 4 };

struct Column {
    const std::wstring* key;
    int widthDelta;
};
// The account and server column takes what the index and name columns do not need.
const Column kColumns[] = {{&IDS_INDEX, -60}, {&IDS_NAME, -30}, {&IDS_IP, 50}, {&IDS_SERIAL, 50}, {&IDS_OLD_GROUP, -10}};

CDlgNVRCameraAddAccount::ServerManFactory& Factory()
{
    static CDlgNVRCameraAddAccount::ServerManFactory factory;
    return factory;
}

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// The longest head of the UTF-8 text within the limit that ends on a whole character.
std::string Utf8Head(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

CameraText Field(const std::string& text)
{
    return {static_cast<uint8_t>(std::min<size_t>(text.size(), 255)), reinterpret_cast<const uint8_t*>(text.data())};
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraAddAccount, CDialogChild)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_BN_CLICKED(kAddToList, &CDlgNVRCameraAddAccount::OnLogIn)
    ON_BN_CLICKED(kDelete, &CDlgNVRCameraAddAccount::OnRemoveAccount)
    ON_BN_CLICKED(kGroupButton, &CDlgNVRCameraAddAccount::OnGroupButton)
END_MESSAGE_MAP()

void CDlgNVRCameraAddAccount::SetServerManFactory(ServerManFactory factory) { Factory() = std::move(factory); }

CDlgNVRCameraAddAccount::CDlgNVRCameraAddAccount(CDlgNVRCameraAdd* owner) : CDialogChild(IDD, owner), m_owner(owner)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRCamAddActiveSink>(this);
    hub.Advise<CNVRCamAddNumActiveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
}

CDlgNVRCameraAddAccount::~CDlgNVRCameraAddAccount()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRCamAddActiveSink>(this);
    hub.Unadvise<CNVRCamAddNumActiveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
    // A page whose window never went still owns its manager, whose events would reach a freed page.
    if (m_serverMan != nullptr)
        ServerMan::DestroyServerManInst(m_serverMan);
}

void CDlgNVRCameraAddAccount::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kDelete, m_delete);
    DDX_Control(dx, kAddToList, m_addToList);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kGroupLabel, m_groupLabel);
    DDX_Control(dx, kGroupButton, m_groupButton);
}

BOOL CDlgNVRCameraAddAccount::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinButton(&m_addToList, 4, 1);
    SkinButton(&m_delete, 4, 1);
    SkinGenericCtrl(&m_list);
    SkinStatic(&m_groupLabel);
    SkinButton(&m_groupButton, 3, 1);
    m_list.GetHeader().SetFont(m_list.GetFont());
    CRect client;
    m_list.GetClientRect(&client);
    const int w = client.Width() / 5;
    int index = 0;
    for (const Column& column : kColumns)
        m_list.InsertColumn(index++, GetLangText(*column.key).c_str(), LVCFMT_LEFT, w + column.widthDelta);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.DeleteAllItems();
    m_serverMan = Factory() ? Factory()() : ServerMan::CreateServerManInstByKey();
    return TRUE;
}

void CDlgNVRCameraAddAccount::OnDestroy()
{
    CDialogChild::OnDestroy();
    if (m_serverMan != nullptr)
        ServerMan::DestroyServerManInst(m_serverMan);
    m_serverMan = nullptr;
}

ServerMan::IServerManage* CDlgNVRCameraAddAccount::Manage() const
{
    return m_serverMan == nullptr ? nullptr : m_serverMan->GetServerManage();
}

void CDlgNVRCameraAddAccount::Balloon(CWnd* control, const std::wstring& text) { ShowCtrlBalloon(control, text, true, 0); }

void CDlgNVRCameraAddAccount::OnLogIn()
{
    CDlgAddCamWithAccount popup(nullptr);
    if (popup.DoModal() != IDOK)
        return;
    LogIn(popup.GetEntry());
}

bool CDlgNVRCameraAddAccount::LogIn(const AccountEntry& entry)
{
    ServerMan::IServerManage* manage = Manage();
    if (manage == nullptr) {
        Balloon(&m_addToList, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kNoManagerCode)));
        return false;
    }
    if (std::any_of(m_accounts.begin(), m_accounts.end(), [&](const AccountEntry& a) { return a.SameAccount(entry); })) {
        Balloon(&m_addToList, GetLangText(IDS_ADDCAM_ACCEXIST));
        return false;
    }
    manage->RemoveServer(0);
    m_currentServer = 0;
    manage->RegisterSink(this);
    const ServerMan::ServerLoginParam param{IPToText(entry.serverAddress), kLoginPort, entry.account, entry.password};
    m_currentServer = manage->AddServer(param, kDirectoryServer, kAddFlags);
    EnableWindow(FALSE);
    ShowWaitingBox(GetLangText(IDS_CAMERA_ADD), GetLangText(IDS_BEING) + GetLangText(IDS_ADD) + GetLangText(IDS_ACCOUNT_CAM),
                   this);
    SetTimer(kLoginTimer, kLoginTimerMs, nullptr);
    return true;
}

void CDlgNVRCameraAddAccount::OnTimer(UINT_PTR id)
{
    if (id == kLoginTimer) {
        ServerMan::IServerManage* manage = Manage();
        const uint8_t wait = GetWaitingState();
        if (wait == kWaitCancelled && manage != nullptr && manage->GetServerState(m_currentServer) != kLoggedIn)
            manage->RemoveServer(m_currentServer);
        if (wait != kWaitShown) {
            CloseWaitingBox();
            KillTimer(kLoginTimer);
            EnableWindow(TRUE);
        }
    }
    CDialogChild::OnTimer(id);
}

void CDlgNVRCameraAddAccount::StateChange(uint32_t serverId)
{
    ServerMan::IServerManage* manage = Manage();
    if (manage == nullptr || manage->GetParentServer(serverId) != 0)
        return;
    const uint32_t state = manage->GetServerState(serverId);
    switch (state) {
        case kConnecting:
        case kResolving: return;
        case kLoggedIn: SetWaitingState(kWaitDone); return;
        case kNoAccount: Balloon(&m_addToList, GetLangText(IDS_NVRERR_NOACCOUNT)); break;
        case kWrongPassword: Balloon(&m_addToList, GetLangText(IDS_NVRERR_PWDERR)); break;
        default: Balloon(&m_addToList, FormatLangNum(IDS_NVRERR_ERRCODE, state)); break;
    }
    SetWaitingState(kWaitFailed);
}

void CDlgNVRCameraAddAccount::NeedSMSCheck(uint32_t serverId)
{
    if (ServerMan::IServerManage* manage = Manage())
        manage->AnswerSMSCheck(serverId, 1);
}

void CDlgNVRCameraAddAccount::CameraList(uint32_t serverId)
{
    ServerMan::IServerManage* manage = Manage();
    if (manage == nullptr || manage->GetParentServer(serverId) != 0 || manage->GetServerState(serverId) != kLoggedIn)
        return;
    const ServerMan::IGroupManage* groups = m_serverMan->GetGroupManage();
    for (uint32_t group = manage->GetFirstGroup(serverId); group != 0; group = groups->GetNextGroup(group))
        WalkGroup(group);
    const ServerMan::ICameraManage* cameras = m_serverMan->GetCameraManage();
    for (uint32_t camera = manage->GetFirstCamera(serverId); camera != 0; camera = cameras->GetNextCamera(camera))
        ListCamera(camera);
    Sort();
    const ServerMan::ServerLoginParam* login = manage->GetLoginParam(serverId);
    if (login == nullptr)
        return;
    const ServerMan::EndpointRecordW* address = manage->GetServerAddrA(serverId);
    const AccountEntry entry{login->user, login->password, TextToIP(address != nullptr ? address->host : login->host)};
    // A list loaded again must not add its account twice: removing it once would leave a copy
    // that refuses the next login to the same account.
    if (std::none_of(m_accounts.begin(), m_accounts.end(), [&](const AccountEntry& a) { return a.SameAccount(entry); }))
        m_accounts.push_back(entry);
}

void CDlgNVRCameraAddAccount::WalkGroup(uint32_t group)
{
    const ServerMan::IGroupManage* groups = m_serverMan->GetGroupManage();
    for (uint32_t sub = groups->GetFirstSubGroup(group); sub != 0; sub = groups->GetNextGroup(sub))
        WalkGroup(sub);
    const ServerMan::ICameraManage* cameras = m_serverMan->GetCameraManage();
    for (uint32_t camera = groups->GetFirstGroupCamera(group); camera != 0; camera = cameras->GetNextCamera(camera))
        ListCamera(camera);
}

NVRCameraRecord CDlgNVRCameraAddAccount::CameraRecord(uint32_t camera)
{
    ServerMan::IServerManage* manage = Manage();
    const ServerMan::ICameraManage* cameras = m_serverMan->GetCameraManage();
    const uint32_t server = cameras->GetCameraServer(camera);
    const ServerMan::ServerLoginParam* found = manage->GetLoginParam(server);
    const ServerMan::ServerLoginParam login = found != nullptr ? *found : ServerMan::ServerLoginParam{};
    NVRCameraRecord record;
    record.Kind = kKind;
    record.SerialNumber = WideToUtf8(cameras->GetCameraSerial(camera));
    record.Name = WideToUtf8(cameras->GetCameraName(camera));
    record.DeviceNumber = cameras->GetCameraRemoteId(camera);
    record.ulCameraIDFromNVR = CNVRCameraList::Instance().GetCameraByText(record.SerialNumber, 0).ulCameraIDFromNVR;
    record.IP = TextToIP(login.host);
    record.Port = login.port;
    const ServerMan::EndpointRecordW* address = manage->GetServerAddrA(server);
    record.DirectoryServer = TextToIP(address != nullptr ? address->host : login.host);
    record.AccountName = WideToUtf8(login.user);
    record.AccountPassword = Base64EncodeString(WideToUtf8(login.password));
    return record;
}

void CDlgNVRCameraAddAccount::ListCamera(uint32_t camera)
{
    const NVRCameraRecord record = CameraRecord(camera);
    if (m_shown.FindKeyBySerial(record.SerialNumber) != 0) {
        m_held.Add(record);
        return;
    }
    ShowRecord(record);
}

void CDlgNVRCameraAddAccount::ShowRecord(const NVRCameraRecord& record)
{
    const uint32_t key = m_shown.Add(record);
    const int row = m_list.InsertItem(m_list.GetItemCount(), L"", 0xFFFFFF);
    m_list.SetItemText(row, kColumnIndex, std::to_wstring(m_list.GetItemCount()).c_str());
    m_list.SetItemText(row, kColumnName, Utf8ToWide(record.Name).c_str());
    const std::wstring dotted = IPToText(record.DirectoryServer);
    const std::wstring name = CDServer::Instance().GetNameByUrl(dotted);
    const std::wstring server = Utf8ToWide(record.AccountName) + L"@" + (name.empty() ? dotted : name);
    m_list.SetItemText(row, kColumnServer, server.c_str());
    m_list.SetItemText(row, kColumnSerial, Utf8ToWide(record.SerialNumber).c_str());
    ShowOldGroup(row, record.SerialNumber);
    m_list.SetItemData(row, key);
}

void CDlgNVRCameraAddAccount::Sort()
{
    m_list.SortItems(&CDlgNVRCameraAddAccount::CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

int CALLBACK CDlgNVRCameraAddAccount::CompareRows(LPARAM a, LPARAM b, LPARAM self)
{
    const auto* page = reinterpret_cast<const CDlgNVRCameraAddAccount*>(self);
    const auto ka = static_cast<uint32_t>(a), kb = static_cast<uint32_t>(b);
    const uint32_t sa = page->m_shown.MinKeyOfSameSource(ka), sb = page->m_shown.MinKeyOfSameSource(kb);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    const std::wstring na = Utf8ToWide(page->m_shown.GetRecord(ka).Name), nb = Utf8ToWide(page->m_shown.GetRecord(kb).Name);
    // Code-unit order: std::wstring holds what the name decodes to, compared unit by unit.
    return na < nb ? -1 : nb < na ? 1 : 0;
}

std::wstring CDlgNVRCameraAddAccount::OldGroupText(const std::string& serial) const
{
    return Utf8ToWide(CNVRCameraList::Instance().GetCameraGroupByText(serial, 0).Name);
}

void CDlgNVRCameraAddAccount::ShowOldGroup(int row, const std::string& serial)
{
    const std::wstring group = OldGroupText(serial);
    m_list.SetItemText(row, kColumnOldGroup, group.c_str());
    m_list.SetItemColor(row, group == GetLangText(IDS_NONE) ? kNewRow : kOnNvrRow);
}

int CDlgNVRCameraAddAccount::FindRowByKey(uint32_t key) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemData(row) == key)
            return row;
    return -1;
}

void CDlgNVRCameraAddAccount::OnRemoveAccount()
{
    if (m_accounts.empty()) {
        Balloon(&m_delete, GetLangText(IDS_ADDCAM_NOACC));
        return;
    }
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0)
        return;
    const NVRCameraRecord& first = m_shown.GetRecord(static_cast<uint32_t>(m_list.GetItemData(selected)));
    const std::string account = first.AccountName;
    const uint32_t server = first.DirectoryServer;
    for (int row = 0; row < m_list.GetItemCount();) {
        const NVRCameraRecord& record = m_shown.GetRecord(static_cast<uint32_t>(m_list.GetItemData(row)));
        if (record.AccountName == account && record.DirectoryServer == server)
            m_list.DeleteItem(row);
        else
            ++row;
    }
    const AccountEntry removed{Utf8ToWide(account), L"", server};
    const auto entry = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const AccountEntry& a) { return a.SameAccount(removed); });
    if (entry != m_accounts.end())
        m_accounts.erase(entry);
    m_shown.RemoveSameSource(server, account);
    m_held.RemoveSameSource(server, account);
    std::vector<uint32_t> promoted;
    for (uint32_t i = 0; i < m_held.Count(); ++i) {
        const uint32_t key = m_held.KeyAt(i);
        const NVRCameraRecord& record = m_held.GetRecord(key);
        if (m_shown.FindKeyBySerial(record.SerialNumber) != 0)
            continue;
        ShowRecord(record);
        promoted.push_back(key);
    }
    for (uint32_t key : promoted)
        m_held.EraseRange(key);
    if (!promoted.empty())
        Sort();
}

void CDlgNVRCameraAddAccount::OnGroupButton()
{
    CDlgNVRMoveToGroup picker(0, 0, nullptr);
    if (picker.DoModal() == IDOK && CNVRCommand::Instance().ActiveNVR != nullptr)
        m_owner->SelectGroupInTree(picker.GetChosenGroup());
}

void CDlgNVRCameraAddAccount::OnCamAddActive()
{
    if (!IsValidWindow(this))
        return;
    const int page = CNVRCommand::Instance().CamAddPage;
    ShowWindow(page == kSubPage ? SW_SHOW : SW_HIDE);
    if (page == CDlgNVRCameraAdd::kSubPageReset) {
        m_shown.Clear();
        m_held.Clear();
        m_list.DeleteAllItems();
        m_accounts.clear();
        m_pending.Clear();
    } else if (page == kSubPage) {
        m_groupButton.SetText(Utf8ToWide(CNVRCameraList::Instance().GetGroupById(m_owner->GetSelectedGroupId()).Name));
    }
}

void CDlgNVRCameraAddAccount::OnCamAddNumActive()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this) || hub.CamAddPage != kSubPage)
        return;
    AddRows(RowsToAdd(m_list, hub.CamAddNum));
}

void CDlgNVRCameraAddAccount::AddRows(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    const uint32_t target = m_owner->GetSelectedGroupId();
    for (int row : rows) {
        const auto key = static_cast<uint32_t>(m_list.GetItemData(row));
        // A row whose request is on its way is not sent again.
        if (m_pending.Awaiting(key))
            continue;
        const NVRCameraRecord record = m_shown.GetRecord(key);
        CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
        if (nvr == nullptr)
            return;
        uint16_t id = 0;
        if (OldGroupText(record.SerialNumber) == GetLangText(IDS_NONE)) {
            // Cut here on a character boundary: the request would cut inside one.
            const std::string name = Utf8Head(record.Name, kNameBytes);
            AddCameraRequest request{};
            request.Kind = kKind;
            request.GroupID = target;
            request.Name = Field(name);
            std::memcpy(request.Serial, record.SerialNumber.data(), std::min(record.SerialNumber.size(), sizeof request.Serial));
            request.IP = record.IP;
            request.Port = record.Port;
            request.ServerIP = record.DirectoryServer;
            request.Account = Field(record.AccountName);
            request.AccountPassword = Field(record.AccountPassword);
            id = nvr->SendCmd(19, &request, AUTO);
        } else {
            const NVRCameraRecord camera = CNVRCameraList::Instance().GetCameraByText(record.SerialNumber, 0);
            if (camera.GroupID == target)
                continue;
            const MoveCameraRequest request{target, 1, &camera.ulCameraIDFromNVR};
            id = nvr->SendCmd(21, &request, AUTO);
        }
        if (id != 0)
            m_pending.RowSent(id, key);
    }
}

void CDlgNVRCameraAddAccount::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const NVRLastReply reply = CNVRCommand::Instance().LastReply;
    if (reply.Connection == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(CNVRCommand::Instance().ActiveNVR))
        return;
    if (m_pending.Find(reply.TransactionID) != CamAddPendingIds::Kind::Row)
        return;
    m_pending.RowAnswered(reply.TransactionID);
    // A wrong or unparsed answer is dropped without a word; the row can be sent again.
    if (reply.ReplyCommandID != static_cast<uint16_t>(reply.RequestCommandID + 1) || reply.Reply == nullptr)
        return;
    if (reply.RequestCommandID == 19)
        AddReply(reply);
    else if (reply.RequestCommandID == 21)
        MoveReply(reply);
}

void CDlgNVRCameraAddAccount::AddReply(const NVRLastReply& reply)
{
    const auto* added = static_cast<const AddCameraReply*>(reply.Reply);
    if (added->Result != 0) {
        Balloon(&m_list, AddRefusalText(added->Result));
        return;
    }
    const auto* request = static_cast<const AddCameraRequest*>(reply.KeptRequest);
    NVRCameraRecord record;
    record.Kind = request->Kind;
    record.GroupID = request->GroupID;
    record.Name = Bytes(request->Name.Text, request->Name.Length);
    record.IP = request->IP;
    record.Port = request->Port;
    record.ulCameraIDFromNVR = added->CameraID;
    record.SerialNumber = Bytes(request->Serial, strnlen(reinterpret_cast<const char*>(request->Serial), sizeof request->Serial));
    record.DirectoryServer = request->ServerIP;
    record.AccountName = Bytes(request->Account.Text, request->Account.Length);
    record.AccountPassword = Bytes(request->AccountPassword.Text, request->AccountPassword.Length);
    CNVRCameraList& model = CNVRCameraList::Instance();
    model.AddCamera(record);
    const uint32_t key = m_shown.FindKeyBySerial(record.SerialNumber);
    const int row = FindRowByKey(key);
    if (row >= 0)
        ShowOldGroup(row, record.SerialNumber);
    model.NotifyCameraList(0);
    NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    ability.CamerasInUse = added->CamerasInUse;
    if (ability.OnvifSupport != 0 && added->HasOnvifInUse != 0)
        ability.OnvifCamerasInUse = added->OnvifInUse;
    m_owner->UpdateCapacityText();
}

void CDlgNVRCameraAddAccount::MoveReply(const NVRLastReply& reply)
{
    if (static_cast<const MoveCameraReply*>(reply.Reply)->Result != 0)
        return;
    const auto* request = static_cast<const MoveCameraRequest*>(reply.KeptRequest);
    CNVRCameraList& model = CNVRCameraList::Instance();
    for (uint32_t i = 0; i < request->Count; ++i) {
        model.MoveCamera(request->GroupID, request->IDs[i]);
        const int row = FindRowByKey(m_shown.FindKeyByNumber(request->IDs[i]));
        if (row >= 0)
            ShowOldGroup(row, m_shown.GetRecord(static_cast<uint32_t>(m_list.GetItemData(row))).SerialNumber);
    }
    model.NotifyCameraList(0);
}
