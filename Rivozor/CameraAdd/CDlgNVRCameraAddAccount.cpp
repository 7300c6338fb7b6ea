/*
 * Logs in to directory-server accounts, lists their cameras as rows and prepares the records that
 * go to the NVR. LogIn starts an attempt and disables the page; the manager's events come back
 * through StateChange, which reports failures and sets the waiting state, and CameraList, which
 * fills the list. The login timer watches the waiting state and gives the page back. A row carries
 * its key into m_queue, the shown records, while m_held keeps records whose serial is already
 * shown and m_accounts the accounts listed. OnRemoveAccount keeps these three in step.
 */
#include "CDlgNVRCameraAddAccount.h"

#include "CDServer.h"
#include "CDlgAddCamWithAccount.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgWaiting.h"
#include "CNVRCameraList.h"
#include "CameraCodecs.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "platform/files/shown_name.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <algorithm>

namespace {

const DialogTemplateRegistration kRegistration{
    {CDlgNVRCameraAddAccount::IDD, WS_CHILD, 0, {559, 316}, L"", CamAddTypedPage::Items()}};

constexpr int kDelete = 1291;
constexpr uint8_t kKind = 2;
constexpr UINT_PTR kLoginTimer = 1;
constexpr UINT kLoginTimerMs = 100;
constexpr uint32_t kDirectoryServer = 4;
constexpr uint32_t kAddFlags = 4;
constexpr uint32_t kNoManagerCode = 1002;
// The add request carries at most this many bytes of a camera name.
constexpr size_t kNameBytes = 60;

enum : uint32_t { kConnecting = 1, kNoAccount = 2, kWrongPassword = 3, kLoggedIn = 5, kResolving = 0xFF01 };
// StateChange writes kWaitDone and kWaitFailed; kWaitShown and kWaitCancelled are only read here.
// OnTimer acts on a change at its next tick, so the box goes about 100 ms after the event.
enum : uint8_t { kWaitShown = 1, kWaitDone = 2, kWaitCancelled = 3, kWaitFailed = 4 };

// The account and server column takes what the index and name columns do not need.
const CamAddColumn kColumns[] = {{&IDS_INDEX, -60}, {&IDS_NAME, -30}, {&IDS_IP, 50}, {&IDS_SERIAL, 50}, {&IDS_OLD_GROUP, -10}};

CDlgNVRCameraAddAccount::ServerManFactory& Factory()
{
    // A static inside the function is made on first use, so it is ready for any caller whatever
    // the order of start-up. It begins empty, and OnInitDialog then takes the program's own
    // manager.
    static CDlgNVRCameraAddAccount::ServerManFactory factory;
    return factory;
}

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// The longest head of the UTF-8 text within the limit that ends on a whole character.
std::string Utf8Head(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    // text[end] is the first byte left out, and it exists because the text is longer than the
    // limit. While it is a continuation byte the cut would split a character, so the end moves
    // back. With a limit of 60 and a three-byte character at bytes 59 to 61, byte 60 is a
    // continuation byte and byte 59 is not, so 59 bytes are kept.
    size_t end = limit;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

CameraText Field(const std::string& text)
{
    // The length is one byte, so a text of 300 bytes goes out as its first 255. The pointer is
    // into the caller's string, which must outlive the field and stay unchanged.
    return {static_cast<uint8_t>(std::min<size_t>(text.size(), 255)), reinterpret_cast<const uint8_t*>(text.data())};
}

}  // namespace

// A handler named here is found before the base's one for the same message, which is why OnDestroy
// and OnTimer call the base themselves.
BEGIN_MESSAGE_MAP(CDlgNVRCameraAddAccount, CamAddTypedPage)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_BN_CLICKED(kDelete, &CDlgNVRCameraAddAccount::OnRemoveAccount)
END_MESSAGE_MAP()

void CDlgNVRCameraAddAccount::SetServerManFactory(ServerManFactory factory) { Factory() = std::move(factory); }

CDlgNVRCameraAddAccount::CDlgNVRCameraAddAccount(CDlgNVRCameraAdd* owner)
    : CamAddTypedPage(IDD, owner, {.subPage = CDlgNVRCameraAdd::kSubPageAccount, .kind = kKind, .key = CamAddKey::Serial, .columns = kColumns,
                                      .confirmsAdd = false, .confirmsMove = false, .reportsRefusedMove = false,
                                      .reportsBadReplies = false, .movesById = true})
{
}

CDlgNVRCameraAddAccount::~CDlgNVRCameraAddAccount()
{
    // A page whose window never went still owns its manager, whose events would reach a freed page.
    if (m_serverMan != nullptr)
        ServerMan::DestroyServerManInst(m_serverMan);
}

BOOL CDlgNVRCameraAddAccount::OnInitDialog()
{
    CamAddTypedPage::OnInitDialog();
    // Made once for the life of the window. The page owns it and must destroy it exactly once, in
    // OnDestroy or else in the destructor.
    m_serverMan = Factory() ? Factory()() : ServerMan::CreateServerManInstByKey();
    return TRUE;
}

void CDlgNVRCameraAddAccount::OnDestroy()
{
    CamAddTypedPage::OnDestroy();
    if (m_serverMan != nullptr)
        ServerMan::DestroyServerManInst(m_serverMan);
    // Without this the destructor would destroy the manager a second time. It also makes Manage()
    // return null from here on, which LogIn and the event handlers check.
    m_serverMan = nullptr;
}

ServerMan::IServerManage* CDlgNVRCameraAddAccount::Manage() const
{
    return m_serverMan == nullptr ? nullptr : m_serverMan->GetServerManage();
}

void CDlgNVRCameraAddAccount::LoginBalloon(const std::wstring& text) { ShowCtrlBalloon(&AddButton(), text, true, 0); }

void CDlgNVRCameraAddAccount::OnAddToList()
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
        LoginBalloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kNoManagerCode)));
        return false;
    }
    // Refused before anything is changed, so the list and the manager's servers stay as they were.
    if (std::any_of(m_accounts.begin(), m_accounts.end(), [&](const AccountEntry& a) { return a.SameAccount(entry); })) {
        LoginBalloon(GetLangText(IDS_ADDCAM_ACCEXIST));
        return false;
    }
    manage->RemoveServer(0);
    m_currentServer = 0;
    // The sink goes in before AddServer so that no event of the new login can be missed.
    manage->RegisterSink(this);
    const ServerMan::ServerLoginParam param{IPToText(entry.serverAddress), kLoginPort, entry.account, entry.password};
    m_currentServer = manage->AddServer(param, kDirectoryServer, kAddFlags);
    // The page stays disabled until OnTimer sees the waiting state change, so the user can't start
    // a second login or remove an account from it meanwhile. Every end of the attempt therefore
    // has to change that state.
    EnableWindow(FALSE);
    ShowWaitingBox(GetLangText(IDS_CAMERA_ADD), JoinLangWords({GetLangText(IDS_BEING), GetLangText(IDS_ADD), GetLangText(IDS_ACCOUNT_CAM)}),
                   this);
    SetTimer(kLoginTimer, kLoginTimerMs, nullptr);
    return true;
}

void CDlgNVRCameraAddAccount::OnTimer(UINT_PTR id)
{
    if (id == kLoginTimer) {
        ServerMan::IServerManage* manage = Manage();
        const uint8_t wait = GetWaitingState();
        // A cancel drops the server only while it is not logged in. When the login has won the
        // race, the server is kept and its cameras can still be listed.
        if (wait == kWaitCancelled && manage != nullptr && manage->GetServerState(m_currentServer) != kLoggedIn)
            manage->RemoveServer(m_currentServer);
        // Done, cancelled and failed all end here: the box closes, the timer stops and the page
        // takes input again.
        if (wait != kWaitShown) {
            CloseWaitingBox();
            KillTimer(kLoginTimer);
            EnableWindow(TRUE);
        }
    }
    CamAddTypedPage::OnTimer(id);
}

void CDlgNVRCameraAddAccount::StateChange(uint32_t serverId)
{
    ServerMan::IServerManage* manage = Manage();
    // Only a top-level server, one with no parent, stands for an account login. Changes of the
    // servers below it must not end the wait.
    if (manage == nullptr || manage->GetParentServer(serverId) != 0)
        return;
    const uint32_t state = manage->GetServerState(serverId);
    switch (state) {
        // Still under way, so the waiting box stays up.
        case kConnecting:
        case kResolving: return;
        case kLoggedIn: SetWaitingState(kWaitDone); return;
        case kNoAccount: LoginBalloon(GetLangText(IDS_NVRERR_NOACCOUNT)); break;
        case kWrongPassword: LoginBalloon(GetLangText(IDS_NVRERR_PWDERR)); break;
        // A state without a text of its own is shown by its number, and counts as a failure like
        // the two above.
        default: LoginBalloon(FormatLangNum(IDS_NVRERR_ERRCODE, state)); break;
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
    // Cameras inside groups are reached through the groups, and those directly under the server by
    // the second loop. Both loops end at id 0.
    for (uint32_t group = manage->GetFirstGroup(serverId); group != 0; group = groups->GetNextGroup(group))
        WalkGroup(group);
    const ServerMan::ICameraManage* cameras = m_serverMan->GetCameraManage();
    for (uint32_t camera = manage->GetFirstCamera(serverId); camera != 0; camera = cameras->GetNextCamera(camera))
        ListCamera(camera);
    Sort();
    const ServerMan::ServerLoginParam* login = manage->GetLoginParam(serverId);
    if (login == nullptr)
        return;
    // The address is chosen as in CameraRecord, the server's address record first and the login
    // host otherwise, so that the account and its rows agree on the server when OnRemoveAccount
    // compares them.
    const ServerMan::EndpointRecordW* address = manage->GetServerAddrA(serverId);
    const AccountEntry entry{login->user, login->password, TextToIP(address != nullptr ? address->host : login->host)};
    // A list loaded again must not add its account twice: removing it once would leave a copy
    // that refuses the next login to the same account.
    if (std::none_of(m_accounts.begin(), m_accounts.end(), [&](const AccountEntry& a) { return a.SameAccount(entry); }))
        m_accounts.push_back(entry);
}

// Goes depth first: the subgroups with their cameras, then the group's own cameras. The order does
// not show, since CameraList sorts afterwards.
void CDlgNVRCameraAddAccount::WalkGroup(uint32_t group)
{
    const ServerMan::IGroupManage* groups = m_serverMan->GetGroupManage();
    for (uint32_t sub = groups->GetFirstSubGroup(group); sub != 0; sub = groups->GetNextGroup(sub))
        WalkGroup(sub);
    const ServerMan::ICameraManage* cameras = m_serverMan->GetCameraManage();
    for (uint32_t camera = groups->GetFirstGroupCamera(group); camera != 0; camera = cameras->GetNextCamera(camera))
        ListCamera(camera);
}

// Manage() is not checked here: the calls come from CameraList, through ListCamera, after it has
// found a manager.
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
    // The NVR's own id for the camera is looked up by serial, because this page moves cameras by
    // id.
    record.ulCameraIDFromNVR = CNVRCameraList::Instance().GetCameraByText(record.SerialNumber, 0).ulCameraIDFromNVR;
    record.IP = TextToIP(login.host);
    record.Port = login.port;
    const ServerMan::EndpointRecordW* address = manage->GetServerAddrA(server);
    record.DirectoryServer = TextToIP(address != nullptr ? address->host : login.host);
    record.AccountName = WideToUtf8(login.user);
    // Kept in Base64 from here on; AddRequest sends it in that form and AddedCamera stores it so.
    record.AccountPassword = Base64EncodeString(WideToUtf8(login.password));
    return record;
}

void CDlgNVRCameraAddAccount::ListCamera(uint32_t camera)
{
    const NVRCameraRecord record = CameraRecord(camera);
    // A serial is shown once. A list loaded again also ends up here with its own cameras, and
    // OnRemoveAccount clears those copies along with the shown ones.
    if (m_queue.FindKeyBySerial(record.SerialNumber) != 0) {
        m_held.Add(record);
        return;
    }
    ShowRecord(record);
}

void CDlgNVRCameraAddAccount::ShowRecord(const NVRCameraRecord& record)
{
    // The key becomes the row's item data, by which sorting and removal find the record again.
    const uint32_t key = m_queue.Add(record);
    const std::wstring dotted = IPToText(record.DirectoryServer);
    const std::wstring name = CDServer::Instance().GetNameByUrl(dotted);
    InsertRow(key, platform::ShownNameText(record.Name),
              platform::ShownNameText(record.AccountName) + L"@" + (name.empty() ? dotted : platform::ShownNameText(name)),
              platform::ShownNameText(record.SerialNumber), record.SerialNumber);
}

void CDlgNVRCameraAddAccount::Sort()
{
    m_list.SortItems(&CDlgNVRCameraAddAccount::CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

// Rows of one source stay together, placed by the smallest key of that source, and are ordered by
// name inside it. If one source has keys 1 and 5 and another has 3, key 5 still comes before 3,
// because 1 is compared with 3.
int CALLBACK CDlgNVRCameraAddAccount::CompareRows(LPARAM a, LPARAM b, LPARAM self)
{
    const auto* page = reinterpret_cast<const CDlgNVRCameraAddAccount*>(self);
    const auto ka = static_cast<uint32_t>(a), kb = static_cast<uint32_t>(b);
    const uint32_t sa = page->m_queue.MinKeyOfSameSource(ka), sb = page->m_queue.MinKeyOfSameSource(kb);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    const std::wstring na = Utf8ToWide(page->m_queue.GetRecord(ka).Name), nb = Utf8ToWide(page->m_queue.GetRecord(kb).Name);
    // Code-unit order: std::wstring holds what the name decodes to, compared unit by unit.
    return na < nb ? -1 : nb < na ? 1 : 0;
}

void CDlgNVRCameraAddAccount::OnRemoveAccount()
{
    if (m_accounts.empty()) {
        ShowCtrlBalloon(GetDlgItem(kDelete), GetLangText(IDS_ADDCAM_NOACC), true, 0);
        return;
    }
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0)
        return;
    const NVRCameraRecord& first = m_queue.GetRecord(static_cast<uint32_t>(m_list.GetItemData(selected)));
    // Copies, not references: the record they come from is erased by RemoveSameSource below, while
    // both values are still in use.
    const std::string account = first.AccountName;
    const uint32_t server = first.DirectoryServer;
    // The rows go before the queue's records, since the loop reads each row's record. After a
    // delete the next row moves into the same index, so row advances only past a row that is kept.
    for (int row = 0; row < m_list.GetItemCount();) {
        const NVRCameraRecord& record = m_queue.GetRecord(static_cast<uint32_t>(m_list.GetItemData(row)));
        if (record.AccountName == account && record.DirectoryServer == server)
            m_list.DeleteItem(row);
        else
            ++row;
    }
    const AccountEntry removed{Utf8ToWide(account), L"", server};
    const auto entry = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const AccountEntry& a) { return a.SameAccount(removed); });
    if (entry != m_accounts.end())
        m_accounts.erase(entry);
    m_queue.RemoveSameSource(server, account);
    // Done before the promotion, or the removed account's own held copies would come back as rows.
    m_held.RemoveSameSource(server, account);
    std::vector<uint32_t> promoted;
    for (uint32_t i = 0; i < m_held.Count(); ++i) {
        const uint32_t key = m_held.KeyAt(i);
        const NVRCameraRecord& record = m_held.GetRecord(key);
        // ShowRecord adds to m_queue, so of two held records with one serial the first is shown
        // and the second stays held.
        if (m_queue.FindKeyBySerial(record.SerialNumber) != 0)
            continue;
        ShowRecord(record);
        promoted.push_back(key);
    }
    // Erased only after the loop above, which walks m_held by index and would skip records if they
    // went during it.
    for (uint32_t key : promoted)
        m_held.EraseRange(key);
    if (!promoted.empty())
        Sort();
}

void CDlgNVRCameraAddAccount::OnReset()
{
    CamAddTypedPage::OnReset();
    // Held cameras and accounts go with the list. An account left behind would refuse its next
    // login, and a held camera could turn up at a later removal.
    m_held.Clear();
    m_accounts.clear();
}

bool CDlgNVRCameraAddAccount::ReadyToAdd(NVRCameraRecord& record)
{
    // Cut here on a character boundary: the request would cut inside one.
    record.Name = Utf8Head(record.Name, kNameBytes);
    return true;
}

// The account fields point into the record passed in, so that record must live until the request
// has been used.
AddCameraRequest CDlgNVRCameraAddAccount::AddRequest(const NVRCameraRecord& record) const
{
    AddCameraRequest request = CamAddTypedPage::AddRequest(record);
    request.ServerIP = record.DirectoryServer;
    request.Account = Field(record.AccountName);
    request.AccountPassword = Field(record.AccountPassword);
    return request;
}

NVRCameraRecord CDlgNVRCameraAddAccount::AddedCamera(const AddCameraRequest& request, const AddCameraReply& reply) const
{
    NVRCameraRecord record = CamAddTypedPage::AddedCamera(request, reply);
    record.DirectoryServer = request.ServerIP;
    // Copied by length into strings of the record's own, as the request only points at its texts.
    record.AccountName = Bytes(request.Account.Text, request.Account.Length);
    record.AccountPassword = Bytes(request.AccountPassword.Text, request.AccountPassword.Length);
    record.DeviceNumber = 0;
    record.Password.clear();
    return record;
}
