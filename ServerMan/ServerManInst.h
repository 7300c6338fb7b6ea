/*
 * Joins one set of servers, groups and cameras behind two interfaces. Callers use the first to
 * fetch managers, items and new ids and to ask for sorting; the second takes in reports of what
 * happened to an item. Apart from the three Register calls, a report names its subject by id. The
 * tree supplies structure and sibling order, while the cached name keys here serve the sorting.
 * The key, tree and managers are held through unique_ptr, so their lifetimes are bound to this
 * object.
 */
#pragma once

#include "IServerManInst.h"
#include "IServerManInstImpSink.h"

#include <unordered_map>
#include <memory>
#include <string>

namespace ServerMan {

// Forward declarations are enough here because the members are unique_ptrs and the accessors only
// form references. Code that constructs or destroys the instance needs the full types.
class IServerManInstKey;
class CServerManTree;
class CServerManage;
class CGroupManage;
class CCameraManage;
class CMediaManage;
class COnlineCmdManage;
class CIntraCmdManage;
class CAlarmManage;

// The root object: owns the key, the tree and the seven managers, and routes every item report
// to the manager that owns the matching observers.
class CServerManInst final : public IServerManInstEx, public IServerManInstImpSink {
public:
    // Takes the key by value, so the caller gives up ownership with std::move. The key passed in
    // fixes the numbering scheme for the life of the instance.
    explicit CServerManInst(std::unique_ptr<IServerManInstKey> key);
    // Must be defined where the manager and tree types are complete, since unique_ptr cannot
    // delete an incomplete type. Defaulting it in this header would break files that include
    // nothing else.
    ~CServerManInst() override;
    CServerManInst(const CServerManInst&) = delete;
    CServerManInst& operator=(const CServerManInst&) = delete;

    // The managers belong to the unique_ptr members below, so a caller must neither delete a
    // pointer obtained here nor keep it beyond the life of this object. The same goes for the
    // tree.
    IServerManageEx* GetServerManage() override;
    IGroupManageEx* GetGroupManage() override;
    ICameraManageEx* GetCameraManage() override;
    IMediaManageEx* GetMediaManage() override;
    IOnlineCmdManageEx* GetOnlineCmdManage() override;
    IIntraCmdManageEx* GetIntraCmdManage() override;
    IAlarmManageEx* GetAlarmManage() override;
    IServerManTree* GetServerManTree() override;
    // The const overload hands out a read-only item, so code holding a const instance cannot
    // change items through it.
    const IServerItem* GetServerItem(std::uint32_t serverId) const override;
    IServerItem* GetServerItem(std::uint32_t serverId) override;
    const IGroupItem* GetGroupItem(std::uint32_t groupId) const override;
    IGroupItem* GetGroupItem(std::uint32_t groupId) override;
    const ICameraItem* GetCameraItem(std::uint32_t cameraId) const override;
    ICameraItem* GetCameraItem(std::uint32_t cameraId) override;
    std::uint32_t NewServerId(int hint) override;
    std::uint32_t NewGroupId(int hint) override;
    // The kind of key decides the result. With CServerManInstKeyForKey the first camera becomes 1
    // whatever remoteId says; with CServerManInstKeyForID a remoteId of 37 comes back as 37. In
    // the second case remote numbers have to be nonzero and unique across the instance, because
    // the tree refuses id 0 and refuses to insert an id it already holds.
    std::uint32_t NewCameraId(std::uint32_t remoteId) override;
    // The tree keeps siblings in whatever order they are placed and knows no names, so name order
    // has to be worked out in this class.
    bool SortCamera(std::uint32_t cameraId) override;
    bool SortGroup(std::uint32_t groupId) override;
    bool SortServer(std::uint32_t serverId) override;

    // Gives the concrete type instead of the interface. The pointer is dereferenced without a
    // check, so tree_ must be set before the first call; the manager accessors below work the same
    // way.
    CServerManTree& Tree() { return *tree_; }
    const CServerManTree& Tree() const { return *tree_; }
    CServerManage& ServerManage() { return *server_; }
    CCameraManage& CameraManage() { return *camera_; }
    CGroupManage& GroupManage() { return *group_; }

    // IServerManInstImpSink
    void RegisterServerItem(IServerItem* item) override;
    void ServerSubPreLogout(std::uint32_t serverId) override;
    void ServerSubLogout(std::uint32_t serverId) override;
    void ServerSubMove(std::uint32_t serverId) override;
    void ServerStateChange(std::uint32_t serverId) override;
    void ServerTypeChange(std::uint32_t serverId) override;
    // A key cached under the old name would keep the server sorted by that name, which is why a
    // rename has to drop it.
    void ServerRename(std::uint32_t serverId) override;
    void ServerCameraList(std::uint32_t serverId) override;
    void ServerNeedSMSCheck(std::uint32_t serverId) override;
    void ServerReparam(std::uint32_t serverId) override;
    void ServerReUserType(std::uint32_t serverId) override;
    void ServerRePrivilige(std::uint32_t serverId) override;
    void ServerMSServerType(std::uint32_t serverId) override;
    void ServerAnalyzeResult(std::uint32_t serverId, const AnalyzeResultRecord* result) override;
    void ServerMSDeviceInfo(std::uint32_t serverId) override;
    void ServerMSDeviceAlarm(std::uint32_t serverId, const ServerConn::MSDeviceAlarm* alarm) override;
    // Takes a raw pointer, so the signature itself transfers no ownership of the item.
    void RegisterGroupItem(IGroupItem* item) override;
    void GroupPreRemove(std::uint32_t groupId) override;
    void GroupRemove(std::uint32_t groupId) override;
    void GroupRename(std::uint32_t groupId) override;
    void GroupMove(std::uint32_t groupId) override;
    void GroupType(std::uint32_t groupId) override;
    void RegisterCameraItem(ICameraItem* item) override;
    void CameraPreRemove(std::uint32_t cameraId) override;
    void CameraRemove(std::uint32_t cameraId) override;
    void CameraRename(std::uint32_t cameraId) override;
    void CameraRedebugInfo(std::uint32_t cameraId) override;
    void CameraMove(std::uint32_t cameraId) override;
    void CameraStateChange(std::uint32_t cameraId) override;
    void CameraMediaStateChange(std::uint32_t cameraId) override;
    void CameraQualityChange(std::uint32_t cameraId) override;
    void CameraRecordQualityChange(std::uint32_t cameraId) override;
    void CameraDSExInfoChange(std::uint32_t cameraId) override;
    void CameraMSExinfoChange(std::uint32_t cameraId) override;
    void CameraPriExInfoChange(std::uint32_t cameraId) override;
    void CameraGetType(std::uint32_t cameraId) override;
    void CameraGetVideoMode(std::uint32_t cameraId) override;
    void CameraGetCapInfo(std::uint32_t cameraId) override;
    void CameraGetImageVersion(std::uint32_t cameraId) override;
    void CameraUpdateImage(std::uint32_t cameraId, std::uint32_t value, std::uint32_t code) override;
    void CameraCommandConn(std::uint32_t cameraId) override;
    void CameraMediaConn(std::uint32_t cameraId) override;
    void CameraConnServerParam(std::uint32_t cameraId) override;
    void CameraReMSType(std::uint32_t cameraId) override;
    void CameraMSDeviceAlarm(std::uint32_t cameraId, const ServerConn::MSDeviceAlarm* alarm) override;
    void MediaResetBuffer(std::uint32_t cameraId) override;
    void MediaData(std::uint32_t cameraId, const MediaFrame* frame) override;
    void PlaybackGetRecTime(std::uint32_t cameraId, const PackedTime* first, const PackedTime* last) override;
    void PlaybackGetRecDate(std::uint32_t cameraId, const std::uint32_t* days, std::uint32_t count) override;
    // No element count travels with the array, unlike in PlaybackGetRecDate, so sender and
    // receiver must agree on its length.
    void PlaybackGetRecHour(std::uint32_t cameraId, std::uint32_t day, const std::uint8_t* hours) override;
    void PlaybackGetRecMinu(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour,
                            const std::uint8_t* minutes) override;
    void PlaybackFinish(std::uint32_t cameraId) override;
    void OnlineCmdGetPreset(std::uint32_t cameraId, std::uint32_t maximum, std::uint32_t kept,
                            const PresetInfoRecord* presets) override;
    void OnlineCmdGetPTZOPos(std::uint32_t cameraId, const PTZPositionRecord* position) override;
    void OnlineCmdGetSDRecordStatus(std::uint32_t cameraId, const SDRecordStatusRecord* status) override;
    void OnlineCmdGetControlDO(std::uint32_t cameraId, const ControlDORecord* output) override;
    void OnlineCmdQueryAutoScan(std::uint32_t cameraId, bool on) override;
    void OnlineCmdGetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule) override;
    void OnlineCmdSetPresetSchedule(std::uint32_t cameraId) override;
    void OnlineCmdOnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* reply) override;
    void IntraCmdGetMailInfo(std::uint32_t cameraId, const ServerConn::MailInfoRecord* reply) override;
    void IntraCmdGetNTPInfo(std::uint32_t cameraId, const ServerConn::NTPInfoRecord* reply) override;
    void IntraCmdCtlTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* reply) override;
    void IntraCmdGetLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* reply) override;
    void AlarmEvent(std::uint32_t serverId, const ServerConn::MSLogAlarm* alarm) override;
    void AlarmLogItem(std::uint32_t serverId, const ServerConn::MSLogItem* item) override;

private:
    // Names compare as UTF-8 bytes; each key is made once per name and dropped when the item
    // is renamed or goes.
    const std::string& CameraKey(std::uint32_t id);
    const std::string& GroupKey(std::uint32_t id);
    const std::string& ServerKey(std::uint32_t id);
    // Not const, because asking for a key may have to add it to the cache first.
    bool GroupSortsBefore(std::uint32_t a, std::uint32_t b);
    bool ServerSortsBefore(std::uint32_t a, std::uint32_t b);
    // Taking the step function as a member pointer lets one walk serve all three kinds:
    // GetNextServer, GetNextGroup and GetNextCamera share this signature. The second result comes
    // back through moves, so the caller must supply a variable for it.
    template <class Before>
    std::uint32_t SortedPlace(std::uint32_t id, std::uint32_t first, std::uint32_t (CServerManTree::*next)(std::uint32_t) const,
                              Before before, bool& moves);

    // References to strings in these maps survive the adding of other keys, since unordered_map
    // does not relocate its elements, but they die when their own entry is erased. Byte order puts
    // "Camera 10" before "Camera 2", because '1' is 0x31 and '2' is 0x32.
    std::unordered_map<std::uint32_t, std::string> cameraKeys_;
    std::unordered_map<std::uint32_t, std::string> groupKeys_;
    std::unordered_map<std::uint32_t, std::string> serverKeys_;
    std::unique_ptr<IServerManInstKey> key_;
    std::unique_ptr<CServerManTree> tree_;
    // Members are destroyed in reverse order of declaration, so the managers go before the tree
    // and the key. Keep the managers declared after both.
    std::unique_ptr<CServerManage> server_;
    std::unique_ptr<CGroupManage> group_;
    std::unique_ptr<CCameraManage> camera_;
    std::unique_ptr<CMediaManage> media_;
    std::unique_ptr<COnlineCmdManage> online_;
    std::unique_ptr<CIntraCmdManage> intra_;
    std::unique_ptr<CAlarmManage> alarm_;
};

} // namespace ServerMan
