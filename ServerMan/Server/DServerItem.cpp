/*
 * Keeps one login session to a directory server going and loads its lists, driven by four timers.
 * The connect timer logs in, a good login starts the camera list timer, and the complete camera
 * list leads to the group, link and device requests guarded by the list timer. When that one fires
 * the tree is synchronised and the idle timer starts, which may log the session out until
 * something needs it again. A second connection with its own sink serves only the helper. Whether
 * a timer is running also tells the reply handlers if a load is under way, so starts and stops
 * must keep their order.
 */
#include "Server/DServerItem.h"

#include "Camera/CameraItemDServer.h"
#include "Group/GroupItem.h"
#include "IServerManInstImpSink.h"
#include "Server/DServerItemHelper.h"
#include "Server/MediaServerItem.h"
#include "ServerManInst.h"

#include "TLib/CodePages.h"

#include <vector>

namespace ServerMan {
namespace {

// Longest wait for the next list page, 60 seconds; DropSession also uses it as the delay before
// the next login attempt.
constexpr std::uint32_t kListWaitMs = 60000;
constexpr std::size_t kStatusBatch = 10;
// A header value of 255 counts as none: no login info is stored and no lists beyond the cameras
// are requested.
constexpr std::uint8_t kNoHeaderValue = 255;

// Codes 2, 3 and 8 serve unchanged as state values, 9 and 10 have states of their own, and the
// rest end as no connection.
std::uint32_t StateOfLoginCode(int code)
{
    switch (code) {
    case 2:
    case 3:
    case 8: return static_cast<std::uint32_t>(code);
    case 9: return kServerStateProbeRefused10;
    case 10: return kServerStateProbeRefused11;
    default: return kServerStateNoConnection;
    }
}

// Rewrites an option record, made when missing.
void StoreOption(std::unique_ptr<DServerLoginOption>& record, const DServerLoginOption& values)
{
    if (record == nullptr)
        record = std::make_unique<DServerLoginOption>();
    *record = values;
}

} // namespace

CDServerItem2::CDServerItem2(CServerManInst* owner, std::uint32_t id, std::int32_t sourceId, const wchar_t* name,
                             const wchar_t* altName, std::uint32_t state, const ServerLoginParam& login,
                             std::uint32_t flags)
    : CServerItem(owner, id, sourceId, kServerTypeDirectory, name, altName, state, flags), instance_(owner),
      login_(login)
{
    server_ = ServerConn::CreateDServer(this);
    // Login is left to the timer, so the constructor returns before any connection attempt, and a
    // null server_ is dealt with in Connect.
    connectTimer_.Start(kSoonMs);
    // The sink has to exist before the helper's server, which takes it at creation. The helper in
    // turn needs that server, so it is attached to the sink last, and events arriving before then
    // are dropped.
    helperSink_ = std::make_unique<CDServerItemSink>();
    helperServer_ = ServerConn::CreateDServer(helperSink_.get());
    if (helperServer_ != nullptr) {
        helper_ = std::make_unique<CDServerItemHelper>(this, helperServer_, login_, (flags & 1) != 0);
        helperSink_->SetHelper(helper_.get());
    }
}

CDServerItem2::~CDServerItem2()
{
    // Raised before the syncs so that IsReloading answers true while they run on emptied lists.
    listDelivered_ = true;
    cameraList_.clear();
    deviceList_.clear();
    groupList_.clear();
    linkList_.clear();
    SyncAll();
    connectTimer_.Stop();
    cameraListTimer_.Stop();
    listTimer_.Stop();
    idleTimer_.Stop();
    // The sink lets go of the helper first, so an event raised while the helper's server is being
    // destroyed cannot reach a deleted helper. The helper goes before the server it was given.
    helperSink_->SetHelper(nullptr);
    helper_.reset();
    if (helperServer_ != nullptr)
        ServerConn::DestroyDServer(helperServer_);
    if (server_ != nullptr) {
        server_->Logout(session_);
        ServerConn::DestroyDServer(server_);
    }
    session_ = 0;
}

void CDServerItem2::SyncAll()
{
    SyncCameras();
    SyncGroups();
    SyncServers();
}

bool CDServerItem2::Reconnect()
{
    for (auto& [id, child] : servers_)
        child.item->Reconnect();
    // Without a session, IsSessionBusy has already scheduled a login, and a load in progress is
    // left to finish. Only a logged-in, quiet session is ended and reopened; its idle timer is
    // stopped so that it cannot log out the new one.
    if (!IsSessionBusy()) {
        server_->Logout(session_);
        session_ = 0;
        idleTimer_.Stop();
        connectTimer_.Start(kSoonMs);
    }
    return true;
}

bool CDServerItem2::ClearChildren()
{
    // The flag is raised for the syncs and then put back to its former value. Session and timers
    // stay as they are, and a page arriving afterwards finds no open list and is ignored.
    bool delivered = listDelivered_;
    listDelivered_ = true;
    cameraList_.clear();
    deviceList_.clear();
    groupList_.clear();
    linkList_.clear();
    SyncAll();
    listDelivered_ = delivered;
    return true;
}

// Servers below are asked first and the first that knows the camera ends the search. Otherwise the
// id is turned into a number and the number into the item.
bool CDServerItem2::RefreshCamera(std::uint32_t cameraId)
{
    for (auto& [id, child] : servers_) {
        if (child.item->RefreshCamera(cameraId))
            return true;
    }
    auto number = cameraNumbers_.find(cameraId);
    if (number == cameraNumbers_.end() || number->second == 0)
        return false;
    auto found = cameras_.find(number->second);
    if (found == cameras_.end() || found->second.item == nullptr)
        return false;
    // A busy session sends nothing, yet the answer is still true: it says that the camera was
    // found, not that a query went out.
    if (!IsSessionBusy())
        server_->Request87(session_, {ToString(found->second.item->GetSerial())});
    return true;
}

bool CDServerItem2::RefreshAllCameras()
{
    for (auto& [id, child] : servers_)
        child.item->RefreshAllCameras();
    if (!IsSessionBusy())
        QueryAllCameraStatus();
    return true;
}

// Null counts as an empty password. An open session carries on as it is; Connect reads login_ on
// each attempt, so the new password is used at the next login, which is scheduled at once when
// there is no session.
bool CDServerItem2::SetPassword(const wchar_t* password)
{
    login_.password = password == nullptr ? L"" : password;
    if (helper_ != nullptr)
        helper_->SetPassword(login_.password.c_str());
    if (session_ == 0)
        connectTimer_.Start(kSoonMs);
    return true;
}

std::uint32_t CDServerItem2::FindCameraId(std::uint32_t number) const
{
    auto found = cameras_.find(number);
    return found == cameras_.end() ? 0 : found->second.item->GetId();
}

bool CDServerItem2::SetAlarmFlag(std::uint32_t flag)
{
    // An unchanged flag returns early without bothering the helper; otherwise the helper is told
    // only after the base class has accepted the value.
    if (flag == GetAlarmFlag())
        return true;
    if (!CServerItem::SetAlarmFlag(flag))
        return false;
    if (helper_ != nullptr)
        helper_->ApplyAlarmFlag();
    return true;
}

bool CDServerItem2::SetAlarmList(std::uint32_t count, const std::uint32_t* pairs)
{
    if (!CServerItem::SetAlarmList(count, pairs))
        return false;
    if (helper_ != nullptr)
        helper_->ApplyAlarmList();
    return true;
}

const EndpointRecordA* CDServerItem2::GetAddrInfoA() { return session_ == 0 ? nullptr : server_->GetEndpoint(session_); }
const EndpointRecordA* CDServerItem2::GetAddrInfoB() { return session_ == 0 ? nullptr : server_->GetEndpointEx(session_); }

const ServerAddress* CDServerItem2::GetAddress()
{
    // The record is made once and refreshed from login_ on each call, so callers get the same
    // pointer every time and the item keeps ownership.
    if (address_ == nullptr)
        address_ = std::make_unique<ServerAddress>();
    address_->host = login_.host;
    address_->port = login_.port;
    return address_.get();
}

bool CDServerItem2::AnswerSMSCheck(std::uint32_t value)
{
    return session_ != 0 && server_->ConfirmLogin(session_, value != 0);
}

// More than a test: without a session it schedules a login and answers true, and on a usable
// session it restarts a running idle timer, which postpones the logout. Call it before sending a
// request, not merely to look at the state.
bool CDServerItem2::IsSessionBusy()
{
    if (session_ == 0) {
        connectTimer_.Start(kSoonMs);
        return true;
    }
    // A nonzero session is not enough, as Connect stores it before the login is answered; a
    // running list timer means pages are still expected.
    if (GetState() != kServerStateLoggedIn || cameraListTimer_.IsRunning() || listTimer_.IsRunning())
        return true;
    if (idleTimer_.IsRunning())
        idleTimer_.Start(kIdleMs);
    return false;
}

void CDServerItem2::ClearLists()
{
    cameraList_.clear();
    groupList_.clear();
    linkList_.clear();
    deviceList_.clear();
}

// Callers have session_ at 0 by now; nothing is logged out here. The lists are dropped without a
// sync, so half-loaded pages are not applied to the tree, and the next login attempt is set for 60
// seconds later.
void CDServerItem2::DropSession(std::uint32_t state)
{
    cameraListTimer_.Stop();
    listTimer_.Stop();
    idleTimer_.Stop();
    connectTimer_.Start(kListWaitMs);
    ClearLists();
    SetState(state);
}

bool CDServerItem2::QueryCameraStatus(const std::string& deviceId)
{
    return IsSessionBusy() || server_->Request87(session_, {deviceId});
}

// Needs a logged-in session, which the callers ensure. Ids go out in groups of ten: 23 cameras
// make requests of 10, 10 and 3, and no cameras make none.
void CDServerItem2::QueryAllCameraStatus()
{
    std::vector<std::string> ids;
    for (const auto& [number, child] : cameras_)
        ids.push_back(ToString(child.item->GetSerial()));
    for (std::size_t first = 0; first < ids.size(); first += kStatusBatch) {
        std::size_t end = std::min(ids.size(), first + kStatusBatch);
        server_->Request87(session_, std::vector<std::string>(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                                              ids.begin() + static_cast<std::ptrdiff_t>(end)));
    }
}

void CDServerItem2::Connect()
{
    // Stopped first because a failed attempt starts this timer again through DropSession; stopping
    // it later would cancel the retry.
    connectTimer_.Stop();
    SetState(kServerStateConnecting);
    session_ = server_ == nullptr ? 0
                                  : server_->Connect(ToString(login_.host), login_.port, ToString(login_.user),
                                                     ToString(login_.password), TryPort80(), 0);
    if (session_ == 0)
        DropSession(kServerStateNoConnection);
}

void CDServerItem2::OnServerTimer(IServerTimer* timer, uint32_t)
{
    if (connectTimer_.Is(timer)) {
        Connect();
    } else if (cameraListTimer_.Is(timer)) {
        // This timer both starts the load and watches over it. If 60 seconds pass without an
        // accepted page it fires again, and the same branch throws away the partial list and asks
        // anew.
        cameraListTimer_.Stop();
        ClearLists();
        // OnReply67 ignores pages unless entry 0 exists, so the entry is opened before the request
        // is sent.
        cameraList_[0] = {};
        server_->Request66(session_);
        cameraListTimer_.Start(kListWaitMs);
    } else if (listTimer_.Is(timer)) {
        // Reached shortly after the last list is complete, or after 60 seconds without a page;
        // either way the tree is synced with what has arrived before the lists are emptied.
        listTimer_.Stop();
        SyncAll();
        ClearLists();
        idleTimer_.Start(kIdleMs);
    } else if (idleTimer_.Is(timer)) {
        idleTimer_.Stop();
        ClearLists();
        // With the flag set the session stays open and the idle timer stays off until the next
        // load. Without it, the next request finds session 0 and IsSessionBusy logs in again.
        if (!IsFlag3()) {
            server_->Logout(session_);
            session_ = 0;
        }
    }
}

void CDServerItem2::OnConnect(uint32_t, int result)
{
    // A successful connection changes nothing yet; the outcome is decided in OnLogin.
    if (result == 0)
        return;
    session_ = 0;
    DropSession(kServerStateNoConnection);
}

void CDServerItem2::OnLogin(uint32_t session, int code, const ServerConn::DServerLoginInfo* info)
{
    if (code != 0) {
        session_ = 0;
        DropSession(StateOfLoginCode(code));
        return;
    }
    std::uint8_t header = server_->GetServerHeaderValue(session);
    if (header != kNoHeaderValue) {
        if (loginInfo_ == nullptr)
            loginInfo_ = std::make_unique<ServerLoginInfo>();
        *loginInfo_ = {0, header};
    }
    // Missing info gives flags of 0, so none of the branches below reads through a null pointer.
    std::uint32_t flags = info == nullptr ? 0 : info->flags;
    DServerLoginOption first;
    if ((flags & ServerConn::kLoginInfoFlag0) != 0) {
        first.mask |= 1;
        // The flag is stored as 2 for 1 and as 1 for other values, while the mask bit tells that
        // it was reported at all.
        first.first = info->flagBit0 == 1 ? 2 : 1;
    }
    if ((flags & ServerConn::kLoginInfoFlag15) != 0) {
        first.mask |= 2;
        first.second = info->flagBit15 == 1 ? 2 : 1;
    }
    StoreOption(option1_, first);
    DServerLoginOption second;
    if ((flags & ServerConn::kLoginInfoExtra1) != 0) {
        second.mask |= 1;
        second.first = info->extra1;
    }
    if ((flags & ServerConn::kLoginInfoExtra2) != 0) {
        second.mask |= 2;
        second.second = info->extra2;
    }
    StoreOption(option2_, second);
    // These bits decide which record the getters hand out, apart from the masks inside the
    // records. Flags of 0x20 give 2: GetDSRecord2 answers its record and GetDSRecord1 answers
    // null.
    optionBits_ = ((flags & 6) != 0 ? 1u : 0u) | ((flags & 0x60) != 0 ? 2u : 0u);
    SetState(kServerStateLoggedIn);
    // Starting the timer also keeps IsSessionBusy true, so no other request slips in between login
    // and camera list.
    cameraListTimer_.Start(kSoonMs);
}

void CDServerItem2::OnClose(uint32_t, int)
{
    session_ = 0;
    DropSession(kServerStateClosed);
    // Replaces the 60-second delay that DropSession has just set with the one for closed sessions.
    connectTimer_.Start(kClosedRetryMs);
}

void CDServerItem2::OnVerify(uint32_t, uint32_t value, uint16_t kind, const std::string& text)
{
    // Stored before the owner is told, so that GetReservedValue already has the data when the
    // event is handled; the reply comes back through AnswerSMSCheck.
    if (verify_ == nullptr)
        verify_ = std::make_unique<DServerVerifyInfo>();
    *verify_ = {value, kind, text};
    Owner()->ServerNeedSMSCheck(GetId());
}

void CDServerItem2::OnReply67(uint32_t, int code, uint32_t total, uint32_t start, uint32_t count,
                              const ServerConn::DServerReply67Record* entries)
{
    auto list = cameraList_.find(0);
    // An error reply is dropped without ending the load; the timer runs out and asks for the list
    // again. Pages outside a load are dropped too.
    if (code != 0 || !cameraListTimer_.IsRunning() || list == cameraList_.end())
        return;
    bool taken = list->second.TakePage(total, start, count, entries, [](const ServerConn::DServerReply67Record& r, std::uint32_t) {
        return DServerCameraEntry{r.value, r.name, r.deviceId};
    });
    if (!taken)
        return;
    // Each accepted page renews the wait, so a long list may take more than 60 seconds in total.
    cameraListTimer_.Start(kListWaitMs);
    if (list->second.complete)
        OnCameraListComplete();
}

void CDServerItem2::OnCameraListComplete()
{
    cameraListTimer_.Stop();
    SyncCameras();
    QueryAllCameraStatus();
    // A short wait is the default, for a server that gets no further requests; the branches below
    // lengthen it when replies are due.
    listTimer_.Start(kSoonMs);
    std::uint8_t header = server_->GetServerHeaderValue(session_);
    if (header == kNoHeaderValue)
        return;
    // A header value of 3 asks for groups and links but not devices, and 5 or more asks for all
    // three. A list not asked for keeps its map empty, which ListsDone counts as done.
    if (header >= 2) {
        listTimer_.Start(kListWaitMs);
        groupList_[0] = {};
        linkList_[0] = {};
        server_->Request99(session_);
        server_->Request101(session_);
    }
    if (header >= 5) {
        listTimer_.Start(kListWaitMs);
        deviceList_[0] = {};
        server_->RequestDeviceList(session_);
    }
}

bool CDServerItem2::ListsDone() const
{
    auto done = [](const auto& lists) { return lists.empty() || lists.begin()->second.complete; };
    return done(groupList_) && done(linkList_) && done(deviceList_);
}

// Runs each time one of the three lists is complete. If groups finish first nothing happens until
// the links are there too, since both are needed for SyncGroups.
void CDServerItem2::OnOtherListPage()
{
    auto done = [](const auto& lists) { return lists.empty() || lists.begin()->second.complete; };
    if (done(groupList_) && done(linkList_))
        SyncGroups();
    // The emptiness test matters here: an empty map means that no device list was requested, and
    // syncing then would work from no data.
    if (!deviceList_.empty() && deviceList_.begin()->second.complete)
        SyncServers();
    // Cuts the 60-second wait short, so the timer soon does the final sync and clears the lists.
    if (ListsDone())
        listTimer_.Start(kSoonMs);
}

void CDServerItem2::OnDeviceList(uint32_t, int code, uint32_t total, uint32_t start, uint32_t count,
                                 const ServerConn::DServerDeviceRecord* entries)
{
    auto list = deviceList_.find(0);
    if (code != 0 || !listTimer_.IsRunning() || list == deviceList_.end())
        return;
    bool taken = list->second.TakePage(total, start, count, entries, [](const ServerConn::DServerDeviceRecord& r, std::uint32_t) {
        return DServerDeviceEntry{r.id, r.deviceNumber, r.name, r.deviceId, static_cast<std::uint8_t>(r.online ? 1 : 0)};
    });
    if (!taken)
        return;
    listTimer_.Start(kListWaitMs);
    if (list->second.complete)
        OnOtherListPage();
}

void CDServerItem2::OnReply100(uint32_t, int code, uint32_t total, uint32_t start, uint32_t count,
                               const ServerConn::DServerReply100Record* entries, const uint32_t* values)
{
    auto list = groupList_.find(0);
    if (code != 0 || !listTimer_.IsRunning() || list == groupList_.end())
        return;
    bool taken = list->second.TakePage(total, start, count, entries,
                                       [values](const ServerConn::DServerReply100Record& r, std::uint32_t i) {
                                           // The extra values are optional; without them each
                                           // entry gets 0.
                                           return DServerGroupEntry{r.value1, r.value2, r.text,
                                                                    values == nullptr ? 0 : values[i], 3};
                                       });
    if (!taken)
        return;
    listTimer_.Start(kListWaitMs);
    if (list->second.complete)
        OnOtherListPage();
}

void CDServerItem2::OnReply102(uint32_t, int code, uint32_t total, uint32_t start, uint32_t count,
                               const ServerConn::DServerReply102Record* entries)
{
    auto list = linkList_.find(0);
    if (code != 0 || !listTimer_.IsRunning() || list == linkList_.end())
        return;
    bool taken = list->second.TakePage(total, start, count, entries, [](const ServerConn::DServerReply102Record& r, std::uint32_t) {
        return DServerCameraGroupLink{r.value1, r.value2};
    });
    if (!taken)
        return;
    listTimer_.Start(kListWaitMs);
    if (list->second.complete)
        OnOtherListPage();
}

void CDServerItem2::OnReply88(uint32_t, int code, uint32_t, uint32_t, uint32_t count,
                              const ServerConn::DServerFlagRecord* entries)
{
    if (code != 0)
        return;
    // Needs no open list, as these replies may come at any time after a status query. Null entries
    // are skipped as a whole, and numbers without a camera in the tree are ignored.
    for (std::uint32_t i = 0; entries != nullptr && i < count; ++i) {
        auto found = cameras_.find(entries[i].deviceNumber);
        if (found != cameras_.end())
            found->second.item->OnDServerExtraInfo(entries[i].flags);
    }
}

void CDServerItem2::CDServerItemSink::OnConnect(uint32_t session, int result)
{
    // The helper is null until the constructor attaches it and again once destruction begins, so
    // each forwarder tests it.
    if (helper_ != nullptr)
        helper_->OnConnect(session, result);
}

void CDServerItem2::CDServerItemSink::OnLogin(uint32_t session, int code, const ServerConn::DServerLoginInfo*)
{
    if (helper_ != nullptr)
        helper_->OnLogin(session, code);
}

void CDServerItem2::CDServerItemSink::OnClose(uint32_t session, int reason)
{
    if (helper_ != nullptr)
        helper_->OnClose(session, reason);
}

void CDServerItem2::CDServerItemSink::OnVerify(uint32_t session, uint32_t, uint16_t, const std::string&)
{
    if (helper_ != nullptr)
        helper_->OnVerify(session);
}

void CDServerItem2::CDServerItemSink::OnReply35(uint32_t session, int code, uint32_t type, uint32_t, uint32_t,
                                                uint32_t count, const ServerConn::MSRouteRecord* routes)
{
    // Total and start are not passed on; the helper sees only the routes of this reply and their
    // count.
    if (helper_ != nullptr)
        helper_->OnReply35(session, code, type, count, routes);
}

void CDServerItem2::CDServerItemSink::OnReply122(uint32_t session, int code, uint32_t type, uint32_t, uint32_t,
                                                 uint32_t count, const ServerConn::MSRouteRecordDirectRelay* routes)
{
    if (helper_ != nullptr)
        helper_->OnReply122(session, code, type, count, routes);
}

void CDServerItem2::CDServerItemSink::OnReply118(uint32_t session, int code, uint32_t type, uint32_t count,
                                                 const ServerConn::DServerStatusRecord* entries)
{
    if (helper_ != nullptr)
        helper_->OnReply118(session, code, type, count, entries);
}

void CDServerItem2::CDServerItemSink::OnReply110(uint32_t session, int code, uint32_t, uint32_t, uint32_t count,
                                                 const ServerConn::MSRouteRecordSingle* routes)
{
    if (helper_ != nullptr)
        helper_->OnReply110(session, code, count, routes);
}

void CDServerItem2::CDServerItemSink::OnReply88(uint32_t session, int code, uint32_t, uint32_t, uint32_t count,
                                                const ServerConn::DServerFlagRecord* entries)
{
    if (helper_ != nullptr)
        helper_->OnReply88(session, code, count, entries);
}

} // namespace ServerMan
