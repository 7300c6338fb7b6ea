/*
 * Keeps one media server connected and mirrors its cameras and groups into the application's tree.
 * Start arms the connect timer, which either logs in with the stored login or asks the directory
 * helper, and the route then arrives through ConnectFromDServer. OnConnect, OnLogin and OnClose
 * move the state on, and failures pass through LoginFailed, which arms the next try. A login leads
 * to a list request, whose answer syncs cameras, groups and memberships in that order. connection_
 * is 0 while there is no link.
 */
#include "Server/MediaServerItem.h"

#include "Camera/CameraItemNormal.h"
#include "Group/GroupItem.h"
#include "Server/ChildItems.h"
#include "Server/DServerItemHelper.h"
#include "ServerManInst.h"
#include "ServerManTree.h"
#include "Server/ServerTimerPtr.h"

#include "TLib/CodePages.h"

#include <algorithm>

namespace ServerMan {

namespace {

// Spaces connection attempts, repeated list requests and the regular media check, one minute
// apart.
constexpr std::uint32_t kRetryMs = 60000;
// Replaces the one-minute wait after a session closes, so a dropped server is tried again sooner
// than one that refused.
constexpr std::uint32_t kReconnectAfterCloseMs = 5000;
constexpr std::size_t kRefreshBatch = 100;
constexpr std::uint32_t kListGroupType = 2;
// Flag bits 2 and 3: no sub-servers of its own, and a session that is kept.
constexpr std::uint32_t kDServerSubItemFlags = 12;

} // namespace

// Builds a server with its own login. It gets no helper, and a null helper_ is what the other
// methods test to tell it from a directory server's device.
CMediaServerItem::CMediaServerItem(CServerManInst* owner, std::uint32_t id, std::int32_t sourceId, const wchar_t* name,
                                   const wchar_t* altName, std::uint32_t state, const ServerLoginParam& login,
                                   std::uint32_t flags, std::uint32_t count, const std::uint32_t* filter)
    : CServerItem(owner, id, sourceId, kServerTypeMedia, name, altName, state, flags),
      instance_(owner),
      login_(login),
      ownState_(state)
{
    // An empty filter_ admits every camera, so a null filter means no restriction.
    if (filter != nullptr)
        filter_.insert(filter, filter + count);
    // Runs last because the timers and the connection call back into this object and need its
    // fields set.
    Start();
}

// Builds a device listed by a directory server. It has no login of its own: the helper supplies a
// route, and param_ holds the connect parameters taken from it.
CMediaServerItem::CMediaServerItem(CServerManInst* owner, std::uint32_t id, std::uint32_t deviceNumber,
                                   std::int32_t sourceId, const wchar_t* name, const wchar_t* altName,
                                   std::uint32_t state, CDServerItemHelper* helper)
    : CServerItem(owner, id, sourceId, kServerTypeMedia, name, altName, state, kDServerSubItemFlags),
      instance_(owner),
      ownState_(state),
      enabled_(state != kServerStateDisabled),
      deviceNumber_(deviceNumber),
      helper_(helper),
      param_(std::make_unique<CConnDServerParamHelper>())
{
    Start();
}

// The item is its own receiver for connection and timer callbacks. The first attempt is left to
// the connect timer, so constructing an item does not itself open a connection.
void CMediaServerItem::Start()
{
    server_ = CreateMediaServer(this, this, this, this);
    connectTimer_ = CreateServerTimer(this);
    listTimer_ = CreateServerTimer(this);
    checkTimer_ = CreateServerTimer(this);
    if (connectTimer_ != nullptr)
        connectTimer_->Start(kSoonMs, 0);
    if (checkTimer_ != nullptr)
        checkTimer_->Start(kRetryMs, 0);
}

// Children go first because the cameras were created with server_ and must not outlive it. Then
// the connection is closed, the server object destroyed and the timers stopped before they are
// destroyed.
CMediaServerItem::~CMediaServerItem()
{
    listReceived_ = true;
    while (!cameras_.empty())
        RemoveCamera(cameras_.begin()->first);
    // begin() is read anew each round because RemoveGroup also removes subgroups, so an iterator
    // kept across the call could be stale.
    while (!groups_.empty())
        RemoveGroup(groups_.begin()->first);
    loginInfo_.reset();
    if (server_ != nullptr) {
        if (connection_ != 0)
            server_->GetCommand()->Disconnect(connection_);
        DestroyMediaServer(server_);
        server_ = nullptr;
    }
    for (IServerTimer** timer : {&connectTimer_, &listTimer_, &checkTimer_}) {
        if (*timer != nullptr) {
            (*timer)->Stop();
            DestroyServerTimer(*timer);
            *timer = nullptr;
        }
    }
    if (helper_ != nullptr)
        helper_->ForgetServerParam(static_cast<std::uint32_t>(GetSourceId()));
}

// Keeps the real state apart from the shown one. An item that is logged in (5) while disabled
// shows 9, and ownState_ still holds 5 for when it is enabled again.
void CMediaServerItem::SetItemState(std::uint32_t state)
{
    ownState_ = state;
    SetState(enabled_ ? state : kServerStateDisabled);
}

// Takes over a fresh directory entry. Going offline drops the stored route and changes the shown
// state but leaves a live connection open; coming back online connects soon if there is no
// connection.
void CMediaServerItem::SetDServerInfo(const DServerDeviceEntry& entry)
{
    if (helper_ == nullptr)
        return;
    deviceNumber_ = entry.deviceNumber;
    SetAltName(ToWString(entry.deviceId).c_str());
    SetName(entry.name.c_str(), false);
    const bool enabled = entry.online != 0;
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled_)
        helper_->ForgetServerParam(static_cast<std::uint32_t>(GetSourceId()));
    else if (connection_ == 0)
        connectTimer_->Start(kSoonMs, 0);
    // The own state is unchanged here; setting it again publishes it under the new enabled_ value.
    SetItemState(ownState_);
}

// Opens the connection along a route the directory server gave. A route that arrives when a
// connection already exists is ignored, so a late answer cannot replace it.
void CMediaServerItem::ConnectFromDServer(const ServerConn::MSRouteRecordSingle* route, ServerConn::IDServer* server)
{
    if (helper_ == nullptr || connection_ != 0 || route == nullptr || server == nullptr)
        return;
    // The connect timer was armed as a retry while the route was awaited; left running, it would
    // ask for another route during this attempt.
    connectTimer_->Stop();
    listTimer_->Stop();
    SetItemState(kServerStateConnecting);
    loggedIn_ = false;
    passwordChanged_ = false;
    connection_ = server_->GetCommand()->ConnectFromDServer(route, server, 0);
    if (connection_ == 0) {
        LoginFailed(kServerStateNoConnection);
        return;
    }
    // Filled only after the attempt has got a connection number, so cameras are not told of
    // parameters for a link that failed at once.
    param_->FillFromRoute(*route);
    ReportConnectParam();
}

// The cameras read their server's connect parameters: each is told, then the server.
void CMediaServerItem::ReportConnectParam()
{
    IServerManInstImpSink& report = *instance_;
    for (auto& [number, entry] : cameras_)
        report.CameraConnServerParam(entry.item->GetId());
    report.ServerReparam(GetId());
}

// Looks up by the server's own camera number, not by the application's id; null when the number is
// not known.
CCameraItemNormal* CMediaServerItem::Camera(std::uint32_t number) const
{
    auto found = cameras_.find(number);
    return found == cameras_.end() ? nullptr : found->second.item.get();
}

CCameraItem* CMediaServerItem::RoutedCamera(std::uint32_t number) { return Camera(number); }

// Gives 0 for an unknown number, the same value that stands for a place directly under the server.
std::uint32_t CMediaServerItem::GroupId(std::uint32_t number) const
{
    auto found = groups_.find(number);
    return found == groups_.end() ? 0 : found->second.item->GetId();
}

// With no connection it brings the next attempt forward; when logged in it asks for the list
// again. An attempt still under way is left alone.
bool CMediaServerItem::Reconnect()
{
    if (connection_ == 0)
        connectTimer_->Start(kSoonMs, 0);
    else if (ownState_ == kServerStateLoggedIn && loggedIn_)
        listTimer_->Start(kSoonMs, 0);
    return true;
}

// Clears every mark so that the two sweeps remove everything. Groups go first and take the cameras
// inside them along; the second sweep gets the cameras directly under the server.
bool CMediaServerItem::ClearChildren()
{
    bool received = listReceived_;
    listReceived_ = true;
    for (auto& [number, entry] : groups_)
        entry.mark = false;
    for (auto& [number, entry] : cameras_)
        entry.mark = false;
    RemoveUnmarkedGroups();
    RemoveUnmarkedCameras();
    listReceived_ = received;
    return true;
}

// True means the request was sent, or that it could not be sent yet: without a connection one is
// scheduled, and during a login nothing more is done.
bool CMediaServerItem::RefreshCamera(std::uint32_t cameraId)
{
    auto number = cameraNumbers_.find(cameraId);
    if (number == cameraNumbers_.end())
        return false;
    if (connection_ == 0) {
        connectTimer_->Start(kSoonMs, 0);
        return true;
    }
    if (ownState_ == kServerStateLoggedIn && loggedIn_) {
        // A camera without its command link cannot be refreshed, and the caller is told so.
        if (!Camera(number->second)->IsCommandConnected())
            return false;
        std::uint32_t camera = number->second;
        server_->GetCommand()->RequestMSExInfo(connection_, 1, &camera);
    }
    return true;
}

bool CMediaServerItem::RefreshAllCameras()
{
    if (connection_ == 0) {
        connectTimer_->Start(kSoonMs, 0);
        return true;
    }
    if (ownState_ != kServerStateLoggedIn || !loggedIn_)
        return true;
    std::vector<std::uint32_t> numbers;
    for (auto& [number, entry] : cameras_) {
        if (entry.item->IsCommandConnected())
            numbers.push_back(number);
    }
    // Sends the numbers in slices: 250 cameras make three requests of 100, 100 and 50, starting at
    // 0, 100 and 200.
    for (std::size_t at = 0; at < numbers.size(); at += kRefreshBatch) {
        std::size_t count = std::min(kRefreshBatch, numbers.size() - at);
        server_->GetCommand()->RequestMSExInfo(connection_, static_cast<std::uint32_t>(count), numbers.data() + at);
    }
    return true;
}

bool CMediaServerItem::SetPassword(const wchar_t* password)
{
    // A directory server's device connects by route, so there is no login here to change.
    if (helper_ != nullptr)
        return false;
    login_.password = password == nullptr ? std::wstring() : std::wstring(password);
    // Matters when a login is already under way with the old password: if it fails, OnLogin sees
    // the flag and tries again soon instead of after a minute.
    passwordChanged_ = true;
    if (connection_ == 0)
        connectTimer_->Start(kSoonMs, 0);
    else if (ownState_ == kServerStateLoggedIn && loggedIn_)
        checkTimer_->Start(kSoonMs, 0);
    return true;
}

std::uint32_t CMediaServerItem::FindCameraId(std::uint32_t remoteId) const
{
    const CCameraItemNormal* camera = Camera(remoteId);
    return camera == nullptr ? 0 : camera->GetId();
}

// The flag is stored even when not logged in, and OnCameraList sends it later. The request carries
// only its low 8 bits.
bool CMediaServerItem::SetAlarmFlag(std::uint32_t flag)
{
    if (flag == GetAlarmFlag())
        return true;
    if (!CServerItem::SetAlarmFlag(flag))
        return false;
    if (ownState_ == kServerStateLoggedIn)
        server_->GetCommand()->Request102(connection_, static_cast<std::uint8_t>(flag));
    return true;
}

// Stores first and then sends from the stored list. There is no test for an unchanged list,
// because OnCameraList passes the stored list back in to send it again.
bool CMediaServerItem::SetAlarmList(std::uint32_t count, const std::uint32_t* pairs)
{
    CServerItem::SetAlarmList(count, pairs);
    if (ownState_ == kServerStateLoggedIn) {
        std::vector<ServerConn::MSPair> copy;
        // Entry i lies at positions 2i and 2i+1 of the flat list, so entry 1 is made of numbers 2
        // and 3.
        for (std::uint32_t i = 0; i < GetAlarmCount(); ++i)
            copy.push_back({GetAlarmList()[2 * i], GetAlarmList()[2 * i + 1]});
        server_->GetCommand()->Request43(connection_, static_cast<std::uint32_t>(copy.size()),
                                         copy.empty() ? nullptr : copy.data());
    }
    return true;
}

const EndpointRecordA* CMediaServerItem::GetAddrInfoA()
{
    return connection_ == 0 ? nullptr : server_->GetCommand()->GetCommandEndpoint(connection_);
}

const EndpointRecordA* CMediaServerItem::GetAddrInfoB()
{
    return connection_ == 0 ? nullptr : server_->GetCommand()->GetCommandEndpointEx(connection_);
}

// Gives null for a directory server's device. Otherwise one record is made on the first call and
// refilled on later ones, so the pointer stays the same while its contents follow login_.
const ServerAddress* CMediaServerItem::GetAddress()
{
    if (helper_ != nullptr)
        return nullptr;
    if (address_ == nullptr)
        address_ = std::make_unique<ServerAddress>();
    address_->host = login_.host;
    address_->port = login_.port;
    return address_.get();
}

// True means only that the request was accepted; the data arrives in OnMSDeviceInfo.
bool CMediaServerItem::CommandRequest122()
{
    return ownState_ == kServerStateLoggedIn && server_->GetCommand()->RequestMSDeviceInfo(connection_);
}

// Common end of every failed or closed connection. It does not clear connection_, so callers must
// reach it with 0 there, or Reconnect would take the link for a live one.
void CMediaServerItem::LoginFailed(std::uint32_t state)
{
    loggedIn_ = false;
    connectTimer_->Stop();
    listTimer_->Stop();
    // Arms the normal one-minute retry. A caller that wants a shorter wait must start the timer
    // again after this method returns.
    connectTimer_->Start(kRetryMs, 0);
    SetItemState(state);
    // Reports only if there were parameters to clear, so repeated failures do not repeat the
    // event.
    if (param_ != nullptr && param_->Get() != nullptr) {
        param_->Clear();
        ReportConnectParam();
    }
}

// One handler serves all three timers and tells them apart by pointer.
void CMediaServerItem::OnServerTimer(IServerTimer* timer, uint32_t)
{
    if (timer == connectTimer_) {
        connectTimer_->Stop();
        if (helper_ != nullptr) {
            // The directory server names the route; the helper asks for it and connects us.
            connectTimer_->Start(kRetryMs, 0);
            // The retry is already armed, so a disabled device keeps ticking once a minute without
            // asking for a route.
            if (enabled_)
                helper_->RequestServerParam(this);
            return;
        }
        SetItemState(kServerStateConnecting);
        MSLoginParam login{ToString(login_.host), login_.port, ToString(login_.user), ToString(login_.password)};
        loggedIn_ = false;
        // Cleared before connecting because the login just built holds the current password; a
        // change from here on sets it again.
        passwordChanged_ = false;
        connection_ = server_->GetCommand()->Connect(login, TryPort80(), IsFlag1(), 0);
        if (connection_ == 0)
            LoginFailed(kServerStateNoConnection);
    } else if (timer == listTimer_) {
        listTimer_->Stop();
        if (loggedIn_) {
            // Armed before the request so that the list is asked for again if no answer comes
            // within a minute. OnCameraList stops it.
            listTimer_->Start(kRetryMs, 0);
            server_->GetCommand()->RequestCameraList(connection_);
        }
    } else if (timer == checkTimer_) {
        if (connection_ != 0) {
            for (auto& [number, entry] : cameras_)
                entry.item->MediaResume();
        }
        // Armed again even without a connection, so the check carries on after the next login.
        checkTimer_->Start(kRetryMs, 0);
    }
}

// Success needs nothing here, as the login result follows in OnLogin; only a failure ends the
// attempt.
void CMediaServerItem::OnConnect(int32_t, int32_t result)
{
    if (result == 0)
        return;
    connection_ = 0;
    loggedIn_ = false;
    LoginFailed(kServerStateNoConnection);
}

void CMediaServerItem::CheckServerType()
{
    if (connection_ == 0)
        return;
    std::uint32_t type = server_->GetCommand()->GetServerType(connection_);
    // Types 0 and 1 are ignored, and a type that equals the last one is not reported again.
    if (type != 0 && type != 1 && type != msType_) {
        msType_ = type;
        static_cast<IServerManInstImpSink*>(instance_)->ServerMSServerType(GetId());
    }
}

void CMediaServerItem::OnLogin(int32_t, int32_t result)
{
    if (result == 0) {
        loggedIn_ = true;
        std::uint16_t version = server_->GetCommand()->GetProtocolVersion(connection_);
        // 0xFFFF stands for no version and leaves loginInfo_ as it was.
        if (version != 0xFFFF)
            loginInfo_ = std::make_unique<ServerLoginInfo>(ServerLoginInfo{version, 0});
        SetItemState(kServerStateLoggedIn);
        CheckServerType();
        // The list request goes out from the timer, not from inside this callback.
        listTimer_->Start(kSoonMs, 0);
        return;
    }
    connection_ = 0;
    loggedIn_ = false;
    // Results 2 and 3 equal the states for no account and wrong password and pass through; any
    // other failure, say 7, becomes the general state 4.
    LoginFailed(result == 2 || result == 3 ? static_cast<std::uint32_t>(result) : kServerStateFailed);
    // Must follow LoginFailed, whose one-minute retry it replaces.
    if (passwordChanged_)
        connectTimer_->Start(kSoonMs, 0);
}

void CMediaServerItem::OnClose(int32_t, int32_t)
{
    connection_ = 0;
    loggedIn_ = false;
    // Cameras are told before the server's state changes, and only those that had a command link.
    for (auto& [number, entry] : cameras_) {
        if (entry.item->IsCommandConnected())
            entry.item->CommandLinkDown(2);
    }
    LoginFailed(kServerStateClosed);
    // Overrides the longer wait LoginFailed has just set.
    connectTimer_->Start(kReconnectAfterCloseMs, 0);
}

// Keeps only bit 0 of one and bits 6 and 7 of option: one 3 gives mask 1, and option 0xC5 gives
// first 0xC0.
void CMediaServerItem::OnServerOption(int32_t, int32_t result, const MSServerOptionRecord* record)
{
    if (result != 0 || record == nullptr)
        return;
    option_ = std::make_unique<DServerLoginOption>();
    option_->mask = record->one & 1;
    option_->first = record->option & 0xC0;
}

void CMediaServerItem::OnCameraList(int32_t, int32_t result, uint32_t groupCount, const MSGroupRecord* groups,
                                    uint32_t cameraCount, const MSCameraRecord* cameras, const MSQualityRecord* extras)
{
    // A failed answer leaves the list timer running, so the request is repeated.
    if (result != 0)
        return;
    // Cameras kept from an earlier session get the new connection here; those new in this list get
    // it when SyncCameras creates them.
    for (auto& [number, entry] : cameras_) {
        if (!entry.item->IsCommandConnected())
            entry.item->CommandLinkUp(connection_);
    }
    if (ownState_ == kServerStateLoggedIn) {
        // The alarm settings are sent again with each list, which also delivers changes made while
        // there was no session.
        server_->GetCommand()->Request102(connection_, static_cast<std::uint8_t>(GetAlarmFlag()));
        SetAlarmList(GetAlarmCount(), GetAlarmList());
        server_->GetCommand()->RequestMSDeviceInfo(connection_);
    }
    SyncCameras(cameras == nullptr ? 0 : cameraCount, cameras, extras);
    SyncGroups(groups == nullptr ? 0 : groupCount, groups);
    // Runs last because it places cameras in groups and needs both to exist already.
    SyncMemberships(cameras == nullptr ? 0 : cameraCount, cameras);
    listTimer_->Stop();
    connectTimer_->Stop();
}

// Marks what the list names and removes the rest. Known cameras keep their item and id, so the
// application's references to them stay valid.
void CMediaServerItem::SyncCameras(uint32_t count, const MSCameraRecord* cameras, const MSQualityRecord* extras)
{
    IServerManInstImpSink& report = *instance_;
    for (auto& [number, entry] : cameras_)
        entry.mark = false;
    for (uint32_t i = 0; i < count; ++i) {
        const MSCameraRecord& record = cameras[i];
        // Number 0 names no camera, and a filtered camera is skipped as if the server had not
        // listed it.
        if (record.camera == 0 || (!filter_.empty() && !filter_.contains(record.camera)))
            continue;
        auto known = cameras_.find(record.camera);
        CCameraItemNormal* item = nullptr;
        if (known == cameras_.end()) {
            std::uint32_t id = instance_->NewCameraId(record.camera);
            if (id == 0 || instance_->GetCameraItem(id) != nullptr)
                continue;
            auto created = std::make_unique<CCameraItemNormal>(id, record.camera, 0, record.name.c_str(),
                                                               ToWString(record.serial).c_str(), instance_, server_, this);
            item = created.get();
            // Stored in both maps before the item is registered, so a receiver of that report can
            // already find it. It starts marked, which also makes a second record with the same
            // number a duplicate.
            cameras_[record.camera] = CameraEntry{std::move(created), true};
            cameraNumbers_[id] = record.camera;
            instance_->Tree().AppendCameraToServer(id, GetId());
            report.RegisterCameraItem(item);
            item->CommandLinkUp(connection_);
        } else if (!known->second.mark) {
            known->second.mark = true;
            item = known->second.item.get();
        } else {
            continue;
        }
        item->OnCameraListEntry(record.name, record.serial);
        item->AnnounceCamera();
        // extras runs parallel to cameras, so the index is that of the record and not of the
        // cameras accepted so far.
        if (extras != nullptr)
            item->OnQualityReply(extras[i]);
        if (instance_->SortCamera(item->GetId()))
            report.CameraMove(item->GetId());
    }
    RemoveUnmarkedCameras();
    // Only the first list is announced; later ones show up as events of the single cameras.
    if (!listReceived_) {
        listReceived_ = true;
        report.ServerCameraList(GetId());
    }
}

void CMediaServerItem::SyncGroups(uint32_t count, const MSGroupRecord* groups)
{
    IServerManInstImpSink& report = *instance_;
    // Parents before their children; repeated numbers and groups whose parent never appears
    // are left out.
    std::vector<const MSGroupRecord*> order;
    std::set<std::uint32_t> taken;
    // Passes repeat until one adds nothing. With group 3 under 2, 2 under 1 and 1 at the top,
    // listed in that order, the passes take 1, then 2, then 3, and a fourth ends the loop. Groups
    // that name each other as parents are never taken.
    for (bool progress = true; progress;) {
        progress = false;
        for (uint32_t i = 0; i < count; ++i) {
            const MSGroupRecord& record = groups[i];
            if (record.group == 0 || taken.contains(record.group))
                continue;
            if (record.parent == 0 || taken.contains(record.parent)) {
                taken.insert(record.group);
                order.push_back(&record);
                progress = true;
            }
        }
    }
    for (auto& [number, entry] : groups_)
        entry.mark = false;
    for (const MSGroupRecord* record : order) {
        std::uint32_t parentId = record->parent == 0 ? 0 : GroupId(record->parent);
        auto known = groups_.find(record->group);
        if (known == groups_.end()) {
            std::uint32_t id = instance_->NewGroupId(static_cast<int>(record->group));
            if (id == 0 || instance_->GetGroupItem(id) != nullptr)
                continue;
            auto created = std::make_unique<CGroupItem>(id, record->group, kListGroupType, 0, record->name.c_str(), instance_);
            CGroupItem* item = created.get();
            groups_[record->group] = GroupEntry{std::move(created), true};
            groupNumbers_[id] = record->group;
            // The group gets its place in the tree before it is registered, so the report finds it
            // under its parent.
            if (record->parent != 0)
                instance_->Tree().AppendGroupToGroup(id, parentId);
            else
                instance_->Tree().AppendGroupToServer(id, GetId());
            report.RegisterGroupItem(item);
            if (instance_->SortGroup(id))
                report.GroupMove(id);
        } else if (!known->second.mark) {
            known->second.mark = true;
            CGroupItem* item = known->second.item.get();
            std::uint32_t id = item->GetId();
            item->SetGroupName(record->name.c_str());
            item->SetGroupType(kListGroupType);
            item->SetGroupNumber(0);
            // A changed parent is always reported as a move; under the same parent the group is
            // reported only if sorting shifted it.
            if (instance_->Tree().GetParentGroup(id) != parentId) {
                if (parentId != 0)
                    instance_->Tree().MoveGroupToGroupLast(id, parentId);
                else
                    instance_->Tree().MoveGroupToServerLast(id, GetId());
                instance_->SortGroup(id);
                report.GroupMove(id);
            } else if (instance_->SortGroup(id)) {
                report.GroupMove(id);
            }
        }
    }
    RemoveUnmarkedGroups();
}

// Group 0 means directly under the server. At most one move event is sent, and none if the camera
// was already in the right group and order.
void CMediaServerItem::PlaceCameraUnder(std::uint32_t cameraId, std::uint32_t groupId)
{
    IServerManInstImpSink& report = *instance_;
    CServerManTree& tree = instance_->Tree();
    if (tree.GetCameraGroup(cameraId) != groupId) {
        if (groupId != 0)
            tree.MoveCameraToGroupLast(cameraId, groupId);
        else
            tree.MoveCameraToServerLast(cameraId, GetId());
        instance_->SortCamera(cameraId);
        report.CameraMove(cameraId);
    } else if (instance_->SortCamera(cameraId)) {
        report.CameraMove(cameraId);
    }
}

void CMediaServerItem::SyncMemberships(uint32_t count, const MSCameraRecord* cameras)
{
    // camera number -> group number, each camera once.
    std::map<std::uint32_t, std::uint32_t> members;
    for (uint32_t i = 0; i < count; ++i) {
        const MSCameraRecord& record = cameras[i];
        // Cameras left out by the filter and groups that were not created fail the lookup, so
        // members names only items that exist.
        if (record.camera != 0 && record.group != 0 && cameras_.contains(record.camera) && groups_.contains(record.group))
            members.emplace(record.camera, record.group);
    }
    // Cameras without a usable group go back under the server first, including those whose group
    // entry has disappeared from the list.
    for (auto& [number, entry] : cameras_) {
        if (!members.contains(number))
            PlaceCameraUnder(entry.item->GetId(), 0);
    }
    // group number -> its collected cameras, walked breadth first through the server's groups.
    std::map<std::uint32_t, std::vector<std::uint32_t>> byGroup;
    for (auto& [camera, group] : members)
        byGroup[group].push_back(camera);
    CServerManTree& tree = instance_->Tree();
    std::vector<std::uint32_t> level;
    for (std::uint32_t group = tree.GetFirstGroup(GetId()); group != 0; group = tree.GetNextGroup(group))
        level.push_back(group);
    while (!level.empty()) {
        std::vector<std::uint32_t> next;
        for (std::uint32_t groupId : level) {
            // The tree gives application ids while the list uses the server's numbers, so the id
            // is translated back here.
            auto number = groupNumbers_.find(groupId);
            if (number != groupNumbers_.end()) {
                auto list = byGroup.find(number->second);
                if (list != byGroup.end()) {
                    for (std::uint32_t camera : list->second)
                        PlaceCameraUnder(Camera(camera)->GetId(), groupId);
                }
            }
            for (std::uint32_t sub = tree.GetFirstSubGroup(groupId); sub != 0; sub = tree.GetNextGroup(sub))
                next.push_back(sub);
        }
        // Subgroups are handled only after all groups of the current level.
        level = std::move(next);
    }
}

// The first event goes out while the item still exists, the second when item and tree entry are
// gone. The id is copied beforehand because the item cannot be asked for it afterwards.
void CMediaServerItem::RemoveCamera(std::uint32_t number)
{
    auto found = cameras_.find(number);
    if (found == cameras_.end())
        return;
    IServerManInstImpSink& report = *instance_;
    std::uint32_t id = found->second.item->GetId();
    report.CameraPreRemove(id);
    DestroyChild(cameras_, cameraNumbers_, found);
    instance_->Tree().RemoveCamera(id);
    report.CameraRemove(id);
}

// Empties the group before removing it: its cameras first, then its subgroups by recursion, so the
// application sees children go before their parent.
void CMediaServerItem::RemoveGroup(std::uint32_t number)
{
    auto found = groups_.find(number);
    if (found == groups_.end())
        return;
    std::uint32_t id = found->second.item->GetId();
    CServerManTree& tree = instance_->Tree();
    while (std::uint32_t camera = tree.GetFirstGroupCamera(id)) {
        auto cameraNumber = cameraNumbers_.find(camera);
        if (cameraNumber == cameraNumbers_.end())
            break;
        RemoveCamera(cameraNumber->second);
    }
    while (std::uint32_t sub = tree.GetFirstSubGroup(id)) {
        auto subNumber = groupNumbers_.find(sub);
        if (subNumber == groupNumbers_.end())
            break;
        RemoveGroup(subNumber->second);
    }
    IServerManInstImpSink& report = *instance_;
    report.GroupPreRemove(id);
    // Looked up again because the nested removals have changed the map since found was set.
    DestroyChild(groups_, groupNumbers_, groups_.find(number));
    tree.RemoveGroup(id);
    report.GroupRemove(id);
}

// Starts over after each removal, since RemoveGroup may erase several entries of the map being
// walked.
void CMediaServerItem::RemoveUnmarkedGroups()
{
    for (bool again = true; again;) {
        again = false;
        for (auto& [number, entry] : groups_) {
            if (!entry.mark) {
                RemoveGroup(number);
                again = true;
                break;
            }
        }
    }
}

void CMediaServerItem::RemoveUnmarkedCameras()
{
    // The numbers are collected first because RemoveCamera erases from the map this loop reads.
    std::vector<std::uint32_t> gone;
    for (auto& [number, entry] : cameras_) {
        if (!entry.mark)
            gone.push_back(number);
    }
    for (std::uint32_t number : gone)
        RemoveCamera(number);
}

// Passes on a copy, so a receiver does not work on the connection's own record.
void CMediaServerItem::OnLogAlarm(int32_t, const ServerConn::MSLogAlarm* record)
{
    if (record == nullptr)
        return;
    ServerConn::MSLogAlarm copy = *record;
    static_cast<IServerManInstImpSink*>(instance_)->AlarmEvent(GetId(), &copy);
}

void CMediaServerItem::OnLogItems(int32_t, uint32_t count, const ServerConn::MSLogItem* records)
{
    // A null array is treated as empty, whatever count says.
    for (uint32_t i = 0; records != nullptr && i < count; ++i) {
        ServerConn::MSLogItem copy = records[i];
        static_cast<IServerManInstImpSink*>(instance_)->AlarmLogItem(GetId(), &copy);
    }
}

void CMediaServerItem::OnAnalyzeResult(int32_t, const ServerConn::MSAnalyzeResult* record)
{
    if (record == nullptr)
        return;
    // The two values change places: a record with first 3 and second 8 is reported as 8, 3.
    AnalyzeResultRecord swapped{record->second, record->first};
    static_cast<IServerManInstImpSink*>(instance_)->ServerAnalyzeResult(GetId(), &swapped);
}

void CMediaServerItem::OnMSDeviceInfo(int32_t, int32_t result, const ServerConn::MSDeviceInfo* record)
{
    if (result != 0 || record == nullptr)
        return;
    // A new record replaces the old one, so pairs from an earlier answer do not linger.
    deviceInfo_ = std::make_unique<MSDeviceInfoRecord>();
    deviceInfo_->version = record->version;
    deviceInfo_->mainType = record->mainType;
    deviceInfo_->subType = record->subType;
    // Pairs are taken only for version 1 with types 2 and 1; for any other combination the list
    // stays empty while the three numbers are still kept.
    if (record->version == 1 && record->mainType == 2 && record->subType == 1) {
        for (const ServerConn::MSPair& pair : record->pairs)
            deviceInfo_->pairs.emplace_back(pair.first, pair.second);
    }
    static_cast<IServerManInstImpSink*>(instance_)->ServerMSDeviceInfo(GetId());
}

// Bits in the first value choose the target. 0x20000 is tested first and reports on the server, so
// 0x30000 goes there too; 0x10000 alone reports on a camera, and with neither bit the alarm is
// dropped.
void CMediaServerItem::OnMSDeviceAlarm(int32_t, int32_t result, const ServerConn::MSDeviceAlarm* record)
{
    if (result != 0 || record == nullptr)
        return;
    IServerManInstImpSink& report = *instance_;
    if ((record->values[0] & 0x20000) != 0) {
        report.ServerMSDeviceAlarm(GetId(), record);
    } else if ((record->values[0] & 0x10000) != 0) {
        // The second value is the server's camera number; an alarm for a camera not held here is
        // dropped.
        if (CCameraItemNormal* item = Camera(record->values[1]))
            report.CameraMSDeviceAlarm(item->GetId(), record);
    }
}

} // namespace ServerMan
