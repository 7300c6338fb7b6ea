/*
 * Joins the tree, the managers and the id source into one instance and passes calls between them.
 * Items report changes to the instance, which hands each report to the manager in charge, first
 * dropping cached names where a rename or removal makes them stale. The Sort methods compare an
 * item with its siblings in the tree, using those cached names, and move just that item. The
 * managers hold a pointer back to the instance, so they are built after the tree and torn down
 * before it.
 */
#include "ServerManInst.h"

#include "Alarm/AlarmManage.h"
#include "Camera/CameraManage.h"
#include "Group/GroupManage.h"
#include "Media/MediaManage.h"
#include "OnlineCmd/IntraCmdManage.h"
#include "OnlineCmd/OnlineCmdManage.h"
#include "Server/ServerManage.h"
#include "ServerManInstKey.h"
#include "ServerManTree.h"

#include "ServerConn/NetworkStartup.h"
#include "TLib/CodePages.h"

#include <new>

namespace ServerMan {

// The network reference is taken before anything else is built. Each manager receives this
// instance while the managers after it are still null, so a manager's constructor must not rely on
// a later one.
CServerManInst::CServerManInst(std::unique_ptr<IServerManInstKey> key)
{
    ServerConn::NetworkAddRef();
    key_ = std::move(key);
    tree_ = std::make_unique<CServerManTree>();
    server_ = std::make_unique<CServerManage>(this);
    group_ = std::make_unique<CGroupManage>(this);
    camera_ = std::make_unique<CCameraManage>(this);
    media_ = std::make_unique<CMediaManage>(this);
    online_ = std::make_unique<COnlineCmdManage>(this);
    intra_ = std::make_unique<CIntraCmdManage>(this);
    alarm_ = std::make_unique<CAlarmManage>(this);
}

CServerManInst::~CServerManInst()
{
    // Comes first, while every manager still exists: reports it may set off, such as CameraRemove,
    // use camera_ and media_ without a null check.
    server_->RemoveServer(0);
    // The exact reverse of the order of construction, so each manager can still reach those built
    // before it, and the tree and the id source outlast them all.
    alarm_.reset();
    intra_.reset();
    online_.reset();
    media_.reset();
    camera_.reset();
    group_.reset();
    server_.reset();
    tree_.reset();
    key_.reset();
    // Balances the NetworkAddRef of the constructor, and only after every object that could use
    // the network is gone.
    ServerConn::NetworkRelease();
}

// The instance keeps ownership of what these getters return; the pointers are valid until it is
// destroyed.
IServerManageEx* CServerManInst::GetServerManage() { return server_.get(); }
IGroupManageEx* CServerManInst::GetGroupManage() { return group_.get(); }
ICameraManageEx* CServerManInst::GetCameraManage() { return camera_.get(); }
IMediaManageEx* CServerManInst::GetMediaManage() { return media_.get(); }
IOnlineCmdManageEx* CServerManInst::GetOnlineCmdManage() { return online_.get(); }
IIntraCmdManageEx* CServerManInst::GetIntraCmdManage() { return intra_.get(); }
IAlarmManageEx* CServerManInst::GetAlarmManage() { return alarm_.get(); }
IServerManTree* CServerManInst::GetServerManTree() { return tree_.get(); }

// The null test matters while the instance is being built or torn down, when an item or another
// manager may look something up and server_ is not there. The same holds for the group and camera
// look-ups below.
const IServerItem* CServerManInst::GetServerItem(std::uint32_t serverId) const
{
    // A const unique_ptr still gives a non-const object, so as_const is what selects the const
    // overload.
    return server_ == nullptr ? nullptr : std::as_const(*server_).GetServerItem(serverId);
}

IServerItem* CServerManInst::GetServerItem(std::uint32_t serverId)
{
    return server_ == nullptr ? nullptr : server_->GetServerItem(serverId);
}

const IGroupItem* CServerManInst::GetGroupItem(std::uint32_t groupId) const
{
    return group_ == nullptr ? nullptr : std::as_const(*group_).GetGroupItem(groupId);
}

IGroupItem* CServerManInst::GetGroupItem(std::uint32_t groupId)
{
    return group_ == nullptr ? nullptr : group_->GetGroupItem(groupId);
}

const ICameraItem* CServerManInst::GetCameraItem(std::uint32_t cameraId) const
{
    return camera_ == nullptr ? nullptr : std::as_const(*camera_).GetCameraItem(cameraId);
}

ICameraItem* CServerManInst::GetCameraItem(std::uint32_t cameraId)
{
    return camera_ == nullptr ? nullptr : camera_->GetCameraItem(cameraId);
}

// The numbering scheme lies in key_, chosen by the factory function that made the instance.
std::uint32_t CServerManInst::NewServerId(int hint) { return key_->NewServerId(hint); }
std::uint32_t CServerManInst::NewGroupId(int hint) { return key_->NewGroupId(hint); }
std::uint32_t CServerManInst::NewCameraId(std::uint32_t remoteId) { return key_->NewCameraId(remoteId); }

namespace {

// The name is passed as a callable so that it is fetched and converted to UTF-8 only on a miss. An
// entry then stays until its id is erased, so each rename and removal has to erase it or sorting
// goes on with the old name.
template <class Name>
const std::string& CachedKey(std::unordered_map<std::uint32_t, std::string>& keys, std::uint32_t id, Name name)
{
    auto found = keys.find(id);
    if (found == keys.end())
        found = keys.emplace(id, WideToUtf8(name())).first;
    // The reference survives later insertions, since an unordered_map does not move its elements
    // when it rehashes. NameSortsBefore calls with two keys at once rely on this.
    return found->second;
}

} // namespace

const std::string& CServerManInst::CameraKey(std::uint32_t id)
{
    return CachedKey(cameraKeys_, id, [&] { return camera_->GetCameraName(id); });
}

const std::string& CServerManInst::GroupKey(std::uint32_t id)
{
    return CachedKey(groupKeys_, id, [&] { return group_->GetGroupName(id); });
}

const std::string& CServerManInst::ServerKey(std::uint32_t id)
{
    return CachedKey(serverKeys_, id, [&] { return server_->GetServerName(id); });
}

namespace {

// Names as unsigned bytes, a prefix first; equal names by id.
bool NameSortsBefore(const std::string& a, const std::string& b, std::uint32_t idA, std::uint32_t idB)
{
    int order = a.compare(b); // std::string compares char_traits<char>, which orders as unsigned char
    // The comparison is plain byte order: "Cam10" comes before "Cam2", and "Zoo" before "alpha".
    // The id breaks ties, so two different items never count as equal and their order does not
    // depend on which is asked first.
    return order != 0 ? order < 0 : idA < idB;
}

} // namespace

// Type 3 goes first, then type 2, then all others, which are not ranked among themselves by type.
// Within a rank the group number decides, then the name, then the id. A type 3 group numbered 9
// therefore precedes a type 2 group numbered 1, while types 0 and 1 are compared by number
// straight away.
bool CServerManInst::GroupSortsBefore(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t typeA = group_->GetGroupType(a);
    std::uint32_t typeB = group_->GetGroupType(b);
    if (typeA != typeB) {
        if (typeA == 3)
            return true;
        if (typeB == 3)
            return false;
        if (typeA == 2)
            return true;
        if (typeB == 2)
            return false;
    }
    std::uint32_t numberA = group_->GetGroupNumber(a);
    std::uint32_t numberB = group_->GetGroupNumber(b);
    if (numberA != numberB)
        return numberA < numberB;
    return NameSortsBefore(GroupKey(a), GroupKey(b), a, b);
}

bool CServerManInst::ServerSortsBefore(std::uint32_t a, std::uint32_t b)
{
    // Top-level servers go by id, so server 12 precedes server 30 whatever their names; child
    // servers go by name. Testing a alone is enough because SortServer compares only siblings,
    // which share a parent.
    if (tree_->GetParentServer(a) == 0)
        return a < b;
    return NameSortsBefore(ServerKey(a), ServerKey(b), a, b);
}

// The sibling to move behind (0: the front); moves is false when the item stays where it is.
template <class Before>
std::uint32_t CServerManInst::SortedPlace(std::uint32_t id, std::uint32_t first,
                                          std::uint32_t (CServerManTree::*next)(std::uint32_t) const, Before before,
                                          bool& moves)
{
    // Walks the siblings in tree order and remembers the last one that may stay in front. With
    // siblings B, D, F and an item C, B is passed, D stops the walk, and B is returned as the one
    // to move behind. This relies on the other siblings being in order already.
    std::uint32_t after = 0;
    moves = false;
    for (std::uint32_t sibling = first; sibling != 0; sibling = (tree_.get()->*next)(sibling)) {
        // The item itself is still in the list. Without this skip it could become its own
        // predecessor and be asked to move behind itself.
        if (sibling == id)
            continue;
        // Stopping at the first sibling that belongs behind the item leaves after on the one just
        // before it, or 0 when that sibling is the first.
        if (before(id, sibling)) {
            moves = true;
            break;
        }
        after = sibling;
    }
    return after;
}

// Places one camera among its siblings. Returns true only when it was really moved; an unknown
// camera and one already in place both give false.
bool CServerManInst::SortCamera(std::uint32_t cameraId)
{
    if (!tree_->HasCamera(cameraId))
        return false;
    std::uint32_t group = tree_->GetCameraGroup(cameraId);
    std::uint32_t server = tree_->GetCameraServer(cameraId);
    // A camera in a group is ordered within that group; group 0 means it hangs directly under its
    // server and is ordered there.
    std::uint32_t first = group != 0 ? tree_->GetFirstGroupCamera(group) : tree_->GetFirstCamera(server);
    bool moves = false;
    const std::string& mine = CameraKey(cameraId); // one key for the whole walk
    // The walk always passes cameraId as a, so the comparison can use mine instead of looking the
    // key up each time. The reference stays valid while CameraKey adds the siblings' names.
    std::uint32_t after = SortedPlace(cameraId, first, &CServerManTree::GetNextCamera,
                                      [&](std::uint32_t a, std::uint32_t b) { return NameSortsBefore(mine, CameraKey(b), a, b); },
                                      moves);
    // With cameras 4, 7, 9 in the tree and 4 found as the place for 7, the previous camera is
    // already 4 and nothing is moved.
    if (!moves || after == tree_->GetPrevCamera(cameraId))
        return false;
    // The parent stays the same in both branches; only the position under it changes.
    if (group != 0)
        tree_->MoveCameraToGroup(cameraId, group, after);
    else
        tree_->MoveCameraToServer(cameraId, server, after);
    return true;
}

// Works as SortCamera does, but by GroupSortsBefore, so a changed type or number can move a group
// as well as a changed name.
bool CServerManInst::SortGroup(std::uint32_t groupId)
{
    if (!tree_->HasGroup(groupId))
        return false;
    std::uint32_t parent = tree_->GetParentGroup(groupId);
    std::uint32_t server = tree_->GetGroupServer(groupId);
    // A subgroup is ordered within its parent group; parent 0 means the group stands directly
    // under its server.
    std::uint32_t first = parent != 0 ? tree_->GetFirstSubGroup(parent) : tree_->GetFirstGroup(server);
    bool moves = false;
    std::uint32_t after = SortedPlace(groupId, first, &CServerManTree::GetNextGroup,
                                      [this](std::uint32_t a, std::uint32_t b) { return GroupSortsBefore(a, b); }, moves);
    if (!moves || after == tree_->GetPrevGroup(groupId))
        return false;
    if (parent != 0)
        tree_->MoveGroupToGroup(groupId, parent, after);
    else
        tree_->MoveGroupToServer(groupId, server, after);
    return true;
}

// Needs no branch for top-level servers: their parent 0 is passed on unchanged to both the tree
// walk and the move.
bool CServerManInst::SortServer(std::uint32_t serverId)
{
    if (!tree_->HasServer(serverId))
        return false;
    std::uint32_t parent = tree_->GetParentServer(serverId);
    bool moves = false;
    std::uint32_t after = SortedPlace(serverId, tree_->GetFirstChildServer(parent), &CServerManTree::GetNextServer,
                                      [this](std::uint32_t a, std::uint32_t b) { return ServerSortsBefore(a, b); }, moves);
    if (!moves || after == tree_->GetPrevServer(serverId))
        return false;
    tree_->MoveServer(serverId, parent, after);
    return true;
}

// The reports from here on use the managers without a null test, so they may come only between the
// creation of the manager concerned and its teardown.
void CServerManInst::RegisterServerItem(IServerItem* item) { server_->RegisterServerItem(item); }
void CServerManInst::ServerSubPreLogout(std::uint32_t serverId) { server_->SubPreLogout(serverId); }

void CServerManInst::ServerSubLogout(std::uint32_t serverId)
{
    // The name goes with the server, so an item that later gets the same id starts with a fresh
    // key.
    serverKeys_.erase(serverId);
    server_->SubLogout(serverId);
}

// A move needs no change to serverKeys_: the name is the same, and ServerSortsBefore reads the
// parent from the tree each time.
void CServerManInst::ServerSubMove(std::uint32_t serverId) { server_->SubMove(serverId); }
void CServerManInst::ServerStateChange(std::uint32_t serverId) { server_->StateChange(serverId); }
void CServerManInst::ServerTypeChange(std::uint32_t serverId) { server_->TypeChange(serverId); }

void CServerManInst::ServerRename(std::uint32_t serverId)
{
    // Erased before the manager hears of the rename, so a SortServer called in response already
    // compares the new name.
    serverKeys_.erase(serverId);
    server_->Rename(serverId);
}

void CServerManInst::ServerCameraList(std::uint32_t serverId) { server_->CameraList(serverId); }
void CServerManInst::ServerNeedSMSCheck(std::uint32_t serverId) { server_->NeedSMSCheck(serverId); }
void CServerManInst::ServerReparam(std::uint32_t serverId) { server_->Reparam(serverId); }
void CServerManInst::ServerReUserType(std::uint32_t serverId) { server_->ReUserType(serverId); }
void CServerManInst::ServerRePrivilige(std::uint32_t serverId) { server_->RePrivilige(serverId); }
void CServerManInst::ServerMSServerType(std::uint32_t serverId) { server_->MSServerType(serverId); }

void CServerManInst::ServerAnalyzeResult(std::uint32_t serverId, const AnalyzeResultRecord* result)
{
    server_->AnalyzeResult(serverId, result);
}

void CServerManInst::ServerMSDeviceInfo(std::uint32_t serverId) { server_->MSDeviceInfo(serverId); }

void CServerManInst::ServerMSDeviceAlarm(std::uint32_t serverId, const ServerConn::MSDeviceAlarm* alarm)
{
    server_->MSDeviceAlarm(serverId, alarm);
}

void CServerManInst::RegisterGroupItem(IGroupItem* item) { group_->RegisterGroupItem(item); }
void CServerManInst::GroupPreRemove(std::uint32_t groupId) { group_->PreRemove(groupId); }

// Drops the cached name before the manager is told, as for servers. GroupPreRemove leaves the key
// in place, since the group can still be sorted until this call.
void CServerManInst::GroupRemove(std::uint32_t groupId)
{
    groupKeys_.erase(groupId);
    group_->Remove(groupId);
}

void CServerManInst::GroupRename(std::uint32_t groupId)
{
    // Has to come before Rename: a sort that follows from it would otherwise find the old name
    // still cached.
    groupKeys_.erase(groupId);
    group_->Rename(groupId);
}

// Moves and type changes keep the cached name. Group type and number are not cached but read
// afresh by GroupSortsBefore, so there is nothing to drop.
void CServerManInst::GroupMove(std::uint32_t groupId) { group_->Move(groupId); }
void CServerManInst::GroupType(std::uint32_t groupId) { group_->Type(groupId); }
void CServerManInst::RegisterCameraItem(ICameraItem* item) { camera_->RegisterCameraItem(item); }
void CServerManInst::CameraPreRemove(std::uint32_t cameraId) { camera_->PreRemove(cameraId); }

void CServerManInst::CameraRemove(std::uint32_t cameraId)
{
    cameraKeys_.erase(cameraId);
    // The camera's media is dropped before the camera manager is told of the removal, so by the
    // time camera_ handles it the media manager has already let go of that camera.
    media_->DropCameraMedia(cameraId);
    camera_->Remove(cameraId);
}

void CServerManInst::CameraRename(std::uint32_t cameraId)
{
    // The next CameraKey call fetches the new name; SortCamera depends on that to find the new
    // place.
    cameraKeys_.erase(cameraId);
    camera_->Rename(cameraId);
}

// The camera reports from here on leave the name alone, so they pass straight to the manager
// without touching cameraKeys_.
void CServerManInst::CameraRedebugInfo(std::uint32_t cameraId) { camera_->RedebugInfo(cameraId); }
void CServerManInst::CameraMove(std::uint32_t cameraId) { camera_->Move(cameraId); }
void CServerManInst::CameraStateChange(std::uint32_t cameraId) { camera_->StateChange(cameraId); }
void CServerManInst::CameraMediaStateChange(std::uint32_t cameraId) { camera_->MediaStateChange(cameraId); }
void CServerManInst::CameraQualityChange(std::uint32_t cameraId) { camera_->QualityChange(cameraId); }
void CServerManInst::CameraRecordQualityChange(std::uint32_t cameraId) { camera_->RecordQualityChange(cameraId); }
void CServerManInst::CameraDSExInfoChange(std::uint32_t cameraId) { camera_->DSExInfoChange(cameraId); }
void CServerManInst::CameraMSExinfoChange(std::uint32_t cameraId) { camera_->MSExinfoChange(cameraId); }
void CServerManInst::CameraPriExInfoChange(std::uint32_t cameraId) { camera_->PriExInfoChange(cameraId); }
void CServerManInst::CameraGetType(std::uint32_t cameraId) { camera_->GetType(cameraId); }
void CServerManInst::CameraGetVideoMode(std::uint32_t cameraId) { camera_->GetVideoMode(cameraId); }
void CServerManInst::CameraGetCapInfo(std::uint32_t cameraId) { camera_->GetCapInfo(cameraId); }
void CServerManInst::CameraGetImageVersion(std::uint32_t cameraId) { camera_->GetImageVersion(cameraId); }

void CServerManInst::CameraUpdateImage(std::uint32_t cameraId, std::uint32_t value, std::uint32_t code)
{
    camera_->UpdateImage(cameraId, value, code);
}

void CServerManInst::CameraCommandConn(std::uint32_t cameraId) { camera_->CommandConn(cameraId); }
void CServerManInst::CameraMediaConn(std::uint32_t cameraId) { camera_->MediaConn(cameraId); }
void CServerManInst::CameraConnServerParam(std::uint32_t cameraId) { camera_->ConnServerParam(cameraId); }
void CServerManInst::CameraReMSType(std::uint32_t cameraId) { camera_->ReMSType(cameraId); }

void CServerManInst::CameraMSDeviceAlarm(std::uint32_t cameraId, const ServerConn::MSDeviceAlarm* alarm)
{
    camera_->MSDeviceAlarm(cameraId, alarm);
}

// Live frames and the playback answers below go to the same media manager, told apart by method
// and matched by camera id.
void CServerManInst::MediaResetBuffer(std::uint32_t cameraId) { media_->ResetBuffer(cameraId); }
void CServerManInst::MediaData(std::uint32_t cameraId, const MediaFrame* frame) { media_->MediaData(cameraId, frame); }

void CServerManInst::PlaybackGetRecTime(std::uint32_t cameraId, const PackedTime* first, const PackedTime* last)
{
    media_->GetRecTime(cameraId, first, last);
}

void CServerManInst::PlaybackGetRecDate(std::uint32_t cameraId, const std::uint32_t* days, std::uint32_t count)
{
    media_->GetRecDate(cameraId, days, count);
}

void CServerManInst::PlaybackGetRecHour(std::uint32_t cameraId, std::uint32_t day, const std::uint8_t* hours)
{
    media_->GetRecHour(cameraId, day, hours);
}

void CServerManInst::PlaybackGetRecMinu(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour,
                                        const std::uint8_t* minutes)
{
    media_->GetRecMinu(cameraId, day, hour, minutes);
}

void CServerManInst::PlaybackFinish(std::uint32_t cameraId) { media_->Finish(cameraId); }

// Replies to online commands go to online_, while the mail, NTP, TMAL and Linux test replies
// further down go to intra_. Both kinds are keyed by camera id.
void CServerManInst::OnlineCmdGetPreset(std::uint32_t cameraId, std::uint32_t maximum, std::uint32_t kept,
                                        const PresetInfoRecord* presets)
{
    online_->GetPreset(cameraId, maximum, kept, presets);
}

void CServerManInst::OnlineCmdGetPTZOPos(std::uint32_t cameraId, const PTZPositionRecord* position)
{
    online_->GetPTZOPos(cameraId, position);
}

void CServerManInst::OnlineCmdGetSDRecordStatus(std::uint32_t cameraId, const SDRecordStatusRecord* status)
{
    online_->GetSDRecordStatus(cameraId, status);
}

void CServerManInst::OnlineCmdGetControlDO(std::uint32_t cameraId, const ControlDORecord* output)
{
    online_->GetControlDO(cameraId, output);
}

void CServerManInst::OnlineCmdQueryAutoScan(std::uint32_t cameraId, bool on) { online_->QueryAutoScan(cameraId, on); }

void CServerManInst::OnlineCmdGetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule)
{
    online_->GetPresetSchedule(cameraId, schedule);
}

void CServerManInst::OnlineCmdSetPresetSchedule(std::uint32_t cameraId) { online_->SetPresetSchedule(cameraId); }

void CServerManInst::OnlineCmdOnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* reply)
{
    online_->OnlineCommand(cameraId, reply);
}

void CServerManInst::IntraCmdGetMailInfo(std::uint32_t cameraId, const ServerConn::MailInfoRecord* reply)
{
    intra_->GetMailInfo(cameraId, reply);
}

void CServerManInst::IntraCmdGetNTPInfo(std::uint32_t cameraId, const ServerConn::NTPInfoRecord* reply)
{
    intra_->GetNTPInfo(cameraId, reply);
}

void CServerManInst::IntraCmdCtlTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* reply)
{
    intra_->CtlTMALInfo(cameraId, reply);
}

void CServerManInst::IntraCmdGetLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* reply)
{
    intra_->GetLinuxTestCmd(cameraId, reply);
}

// Alarm reports carry a server id, unlike the command replies above, which carry a camera id.
void CServerManInst::AlarmEvent(std::uint32_t serverId, const ServerConn::MSLogAlarm* alarm) { alarm_->AlarmEvent(serverId, alarm); }
void CServerManInst::AlarmLogItem(std::uint32_t serverId, const ServerConn::MSLogItem* item) { alarm_->LogItem(serverId, item); }

// Returns null when there is no memory for the instance itself; an exception thrown while it is
// being built still reaches the caller. The result is to be given back through
// DestroyServerManInst.
IServerManInst* CreateServerManInstByKey()
{
    return new (std::nothrow) CServerManInst(std::make_unique<CServerManInstKeyForKey>());
}

// Differs from CreateServerManInstByKey only in the id source, which from then on supplies the
// instance's server, group and camera ids.
IServerManInst* CreateServerManInstByID()
{
    return new (std::nothrow) CServerManInst(std::make_unique<CServerManInstKeyForID>());
}

bool DestroyServerManInst(IServerManInst* instance)
{
    // The cast gives null for a null pointer and for an object of another class, so both return
    // false and nothing is deleted.
    auto* inst = dynamic_cast<CServerManInst*>(instance);
    if (inst == nullptr)
        return false;
    // Deletes through the concrete class, which runs the ordered teardown in the destructor. Every
    // manager pointer obtained from the instance is invalid afterwards.
    delete inst;
    return true;
}

} // namespace ServerMan
