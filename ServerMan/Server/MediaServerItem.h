/*
 * Declares an item for one media server that holds what is built from the connection: camera
 * items, group items, login records and either an address or D-Server parameters. Two constructors
 * choose between direct and D-Server mode, and the inline getters tell the modes apart by whether
 * helper_ or param_ is null. Control comes in through the item overrides, the connection's
 * callbacks and one timer callback. Cameras and groups are kept in maps keyed by number, and two
 * further maps lead from an item id back to that number.
 */
#pragma once

#include "Server/CameraEventRouter.h"
#include "Server/ConnDServerParamHelper.h"
#include "Server/DServerListRecords.h"
#include "Server/ServerItem.h"

#include "ServerConn/IMediaServer.h"
#include "ServerConn/IServerTimer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ServerMan {

class CServerManInst;
class CCameraItemNormal;
class CGroupItem;
class CDServerItemHelper;

// A media server reached at its own address, or one listed by a directory-server account and
// reached through it (D-Server mode): logs in, keeps the connection up with its timers, turns
// the camera list into camera and group items, and hands every event that concerns one camera
// to that camera's item.
class CMediaServerItem final : public CServerItem, public CCameraEventRouter, public IServerTimerSink {
public:
    CMediaServerItem(CServerManInst* owner, std::uint32_t id, std::int32_t sourceId, const wchar_t* name,
                     const wchar_t* altName, std::uint32_t state, const ServerLoginParam& login, std::uint32_t flags,
                     std::uint32_t count, const std::uint32_t* filter);
    // D-Server mode: the account's device `sourceId` (its id on the directory server); state 9
    // makes it start disabled (the device is off line).
    CMediaServerItem(CServerManInst* owner, std::uint32_t id, std::uint32_t deviceNumber, std::int32_t sourceId,
                     const wchar_t* name, const wchar_t* altName, std::uint32_t state, CDServerItemHelper* helper);
    // Defined out of line because the maps hold unique_ptr to CCameraItemNormal and CGroupItem,
    // which are only forward-declared above; deleting them needs the complete types.
    ~CMediaServerItem() override;

    // D-Server mode: the account's list entry of this device; its online byte enables the item.
    void SetDServerInfo(const DServerDeviceEntry& entry);
    // D-Server mode: connects through the route the directory server named (reply 110).
    void ConnectFromDServer(const ServerConn::MSRouteRecordSingle* route, ServerConn::IDServer* server);
    // Stays at its initial 0 unless set; the direct constructor takes no device number.
    std::uint32_t DeviceNumber() const { return deviceNumber_; }
    bool IsEnabled() const { return enabled_; }

    bool Reconnect() override;
    bool ClearChildren() override;
    bool RefreshCamera(std::uint32_t cameraId) override;
    bool RefreshAllCameras() override;
    bool SetPassword(const wchar_t* password) override;
    std::uint32_t FindCameraId(std::uint32_t remoteId) const override;
    // Null in D-Server mode, so callers have to test it. In direct mode it points into this item
    // and is valid only while the item lives.
    const ServerLoginParam* GetLoginParam() const override { return helper_ != nullptr ? nullptr : &login_; }
    bool IsReloading() const override { return listReceived_; }
    bool SetAlarmFlag(std::uint32_t flag) override;
    bool SetAlarmList(std::uint32_t count, const std::uint32_t* pairs) override;
    // Null as long as no login record has been stored; the item keeps ownership of what it
    // returns.
    const ServerLoginInfo* GetLoginInfo() const override { return loginInfo_.get(); }
    const EndpointRecordA* GetAddrInfoA() override;
    const EndpointRecordA* GetAddrInfoB() override;
    // The mode follows from helper_ alone: 1 without a helper, 2 with one.
    std::uint32_t GetConnectMode() const override { return helper_ != nullptr ? 2 : 1; }
    const ServerAddress* GetAddress() override;
    // Tests param_ and not helper_, because param_ is what gets dereferenced; in direct mode the
    // result is null.
    const DServerConnParam* GetDServerParam() const override { return param_ != nullptr ? param_->Get() : nullptr; }
    const DServerVerifyInfo* GetReservedValue() const override { return nullptr; }
    bool AnswerSMSCheck(std::uint32_t) override { return false; }
    const DServerLoginOption* GetDSRecord1() const override { return nullptr; }
    const DServerLoginOption* GetDSRecord2() const override { return option_.get(); }
    bool CommandRequest122() override;
    const MSDeviceInfoRecord* GetMSDeviceInfo() const override { return deviceInfo_.get(); }
    std::uint32_t GetMSServerType() override { return msType_; }

    // Null while no server object exists, so test it before use.
    IMediaServer* MediaServer() const { return server_; }
    std::int32_t ConnectionId() const { return connection_; }

    // IMSCommandSink
    void OnConnect(int32_t id, int32_t result) override;
    void OnLogin(int32_t id, int32_t result) override;
    void OnServerOption(int32_t id, int32_t result, const MSServerOptionRecord* record) override;
    void OnClose(int32_t id, int32_t reason) override;
    void OnCameraList(int32_t id, int32_t result, uint32_t groupCount, const MSGroupRecord* groups,
                      uint32_t cameraCount, const MSCameraRecord* cameras, const MSQualityRecord* extras) override;
    // Replies 103, 35, 107 and 44 have empty bodies here, so their arrival leaves the item's state
    // as it was.
    void OnReply103(int32_t, int32_t) override {}
    void OnLogAlarm(int32_t id, const ServerConn::MSLogAlarm* record) override;
    void OnReply35(int32_t, const ServerConn::MSNotice35*) override {}
    void OnReply107(int32_t, int32_t) override {}
    void OnReply44(int32_t, int32_t, uint32_t, const ServerConn::MSPair*) override {}
    void OnLogItems(int32_t id, uint32_t count, const ServerConn::MSLogItem* records) override;
    void OnAnalyzeResult(int32_t id, const ServerConn::MSAnalyzeResult* record) override;
    void OnMSDeviceInfo(int32_t id, int32_t result, const ServerConn::MSDeviceInfo* record) override;
    void OnMSDeviceAlarm(int32_t id, int32_t result, const ServerConn::MSDeviceAlarm* record) override;

    // One callback serves connectTimer_, listTimer_ and checkTimer_, so the timer and param
    // arguments are what tell it which one fired.
    void OnServerTimer(IServerTimer* timer, uint32_t param) override;

private:
    // Owns the camera item: erasing the entry from cameras_ deletes the item, and a pointer got
    // from Camera() must not be kept beyond that.
    struct CameraEntry {
        std::unique_ptr<CCameraItemNormal> item;
        // False in a new entry, so a camera counts as unmarked until code sets this.
        bool mark = false;
    };
    // Owns the group item in the same way; erasing the entry deletes the group.
    struct GroupEntry {
        std::unique_ptr<CGroupItem> item;
        bool mark = false;
    };

    void Start();
    void SetItemState(std::uint32_t state);
    void LoginFailed(std::uint32_t state);
    void ReportConnectParam();
    void CheckServerType();
    // The result is a borrowed pointer; the entry in cameras_ stays the owner.
    CCameraItemNormal* Camera(std::uint32_t number) const;
    // Reached through the CCameraEventRouter base class, so it can be private here and still be
    // called.
    CCameraItem* RoutedCamera(std::uint32_t number) override;
    std::uint32_t GroupId(std::uint32_t number) const;

    // One count covers both arrays, so extras, when given, has to be as long as cameras.
    void SyncCameras(uint32_t count, const MSCameraRecord* cameras, const MSQualityRecord* extras);
    void SyncGroups(uint32_t count, const MSGroupRecord* groups);
    // Works from the camera records and gets no group array.
    void SyncMemberships(uint32_t count, const MSCameraRecord* cameras);
    // Takes item ids, unlike RemoveCamera and RemoveGroup below, which take numbers. Mixing the
    // two compiles without complaint, since both are plain 32-bit values; GroupId() gives the id
    // for a group number.
    void PlaceCameraUnder(std::uint32_t cameraId, std::uint32_t groupId);
    void RemoveCamera(std::uint32_t number);
    void RemoveGroup(std::uint32_t number);
    void RemoveUnmarkedGroups();
    void RemoveUnmarkedCameras();

    CServerManInst* instance_;
    ServerLoginParam login_;
    std::unique_ptr<ServerAddress> address_;
    std::unique_ptr<DServerLoginOption> option_;
    std::unique_ptr<MSDeviceInfoRecord> deviceInfo_;
    std::unique_ptr<ServerLoginInfo> loginInfo_;
    std::unique_ptr<EndpointRecordA> endpoint_;
    std::uint32_t ownState_;
    bool enabled_ = true;
    std::uint32_t deviceNumber_ = 0;
    // GetLoginParam and GetConnectMode read null as direct mode, so changing this pointer changes
    // what they answer.
    CDServerItemHelper* helper_ = nullptr; // D-Server mode only
    std::unique_ptr<CConnDServerParamHelper> param_; // D-Server mode only
    // A set, so a value given twice counts once and the order of the input is lost.
    std::set<std::uint32_t> filter_;
    std::int32_t connection_ = 0;
    bool loggedIn_ = false;
    bool passwordChanged_ = false;
    std::uint32_t msType_ = 0;
    // A bare pointer, as are the three timers below: unlike the unique_ptr members, they are not
    // released by themselves when the item is destroyed.
    IMediaServer* server_ = nullptr;
    IServerTimer* connectTimer_ = nullptr;
    IServerTimer* listTimer_ = nullptr;
    IServerTimer* checkTimer_ = nullptr;
    std::map<std::uint32_t, CameraEntry> cameras_;
    std::map<std::uint32_t, GroupEntry> groups_;
    // Has to change together with groups_, or an id would lead to a number that has no entry any
    // more.
    std::map<std::uint32_t, std::uint32_t> groupNumbers_;  // group id -> number
    // The same rule ties this map to cameras_.
    std::map<std::uint32_t, std::uint32_t> cameraNumbers_; // camera id -> number
    bool listReceived_ = false;
};

} // namespace ServerMan
