/*
 * Declares the directory server item, which listens to two connections: its own session, whose
 * events arrive at the item itself, and the helper's, whose events pass through a small forwarding
 * sink. Replies to the item's session fill paged lists, and the sync methods carry those lists
 * into the maps of cameras, groups and servers. Timers steer login, paging and logout, and the
 * session number, the timers and the lists together tell which step is current. Results of login
 * and verification are kept in records that the getters lend out.
 */
#pragma once

#include "Server/DServerListRecords.h"
#include "Server/ServerItem.h"
#include "Server/ServerLoginParam.h"
#include "Server/ServerRecords.h"
#include "Server/ServerTimerPtr.h"

#include "ServerConn/IDServer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ServerMan {

class CServerManInst;
class CCameraItemDServer2;
class CGroupItem;
class CDServerItemHelper;
class CMediaServerItem;

// A directory server (an account on it): logs in, pages in the account's cameras, groups,
// camera-group links and devices, keeps the tree under it in step with them, and owns the
// helper that asks for its cameras' media.
class CDServerItem2 final : public CServerItem, public ServerConn::IDServerSink, public IServerTimerSink {
public:
    CDServerItem2(CServerManInst* owner, std::uint32_t id, std::int32_t sourceId, const wchar_t* name,
                  const wchar_t* altName, std::uint32_t state, const ServerLoginParam& login, std::uint32_t flags);
    // Has to be defined where the child types are complete: here they are only forward declared,
    // and the unique_ptr members need the full types to delete them.
    ~CDServerItem2() override;

    bool Reconnect() override;
    bool ClearChildren() override;
    bool RefreshCamera(std::uint32_t cameraId) override;
    bool RefreshAllCameras() override;
    bool SetPassword(const wchar_t* password) override;
    std::uint32_t FindCameraId(std::uint32_t number) const override;
    const ServerLoginParam* GetLoginParam() const override { return &login_; }
    // ClearChildren and the destructor raise this flag around their syncs, so code called from
    // there can tell a wholesale clearing from a single change.
    bool IsReloading() const override { return listDelivered_; }
    bool SetAlarmFlag(std::uint32_t flag) override;
    bool SetAlarmList(std::uint32_t count, const std::uint32_t* pairs) override;
    // Null until a login reports a header value other than 255; kept after the session ends.
    const ServerLoginInfo* GetLoginInfo() const override { return loginInfo_.get(); }
    // Both endpoint getters answer null while there is no session and otherwise ask the server
    // object anew.
    const EndpointRecordA* GetAddrInfoA() override;
    const EndpointRecordA* GetAddrInfoB() override;
    std::uint32_t GetConnectMode() const override { return 1; }
    const ServerAddress* GetAddress() override;
    const DServerConnParam* GetDServerParam() const override { return nullptr; }
    // Null until the first OnVerify, and each later one overwrites the same record, so a held
    // pointer shows the newest values.
    const DServerVerifyInfo* GetReservedValue() const override { return verify_.get(); }
    bool AnswerSMSCheck(std::uint32_t value) override;
    // The record may exist and still be withheld: the bit from the latest login decides.
    const DServerLoginOption* GetDSRecord1() const override { return (optionBits_ & 1) != 0 ? option1_.get() : nullptr; }
    const DServerLoginOption* GetDSRecord2() const override { return (optionBits_ & 2) != 0 ? option2_.get() : nullptr; }
    bool CommandRequest122() override { return false; }
    const MSDeviceInfoRecord* GetMSDeviceInfo() const override { return nullptr; }
    std::uint32_t GetMSServerType() override { return 0; }

    IServerManInstImpSink& Events() const { return *Owner(); }
    // A camera's status query by its device ID (answers true when nothing may be sent now).
    bool QueryCameraStatus(const std::string& deviceId);

    // Events of the item's own session.
    void OnConnect(uint32_t session, int result) override;
    void OnLogin(uint32_t session, int code, const ServerConn::DServerLoginInfo* info) override;
    void OnClose(uint32_t session, int reason) override;
    void OnVerify(uint32_t session, uint32_t value, uint16_t kind, const std::string& text) override;
    void OnDeviceList(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                      const ServerConn::DServerDeviceRecord* entries) override;
    void OnReply67(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                   const ServerConn::DServerReply67Record* entries) override;
    // Route and status replies 35, 122, 118 and 110 are handled on the helper's connection, so the
    // item's own session ignores them.
    void OnReply35(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t, const ServerConn::MSRouteRecord*) override {}
    void OnReply122(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t,
                    const ServerConn::MSRouteRecordDirectRelay*) override
    {
    }
    void OnReply118(uint32_t, int, uint32_t, uint32_t, const ServerConn::DServerStatusRecord*) override {}
    void OnReply110(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::MSRouteRecordSingle*) override {}
    void OnReply88(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                   const ServerConn::DServerFlagRecord* entries) override;
    void OnReply100(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                    const ServerConn::DServerReply100Record* entries, const uint32_t* values) override;
    void OnReply102(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                    const ServerConn::DServerReply102Record* entries) override;

    void OnServerTimer(IServerTimer* timer, uint32_t param) override;

private:
    // Forwards the helper's session events to the helper.
    class CDServerItemSink final : public ServerConn::IDServerSink {
    public:
        // The pointer is borrowed. Null detaches the helper, which must happen before the helper
        // is deleted.
        void SetHelper(CDServerItemHelper* helper) { helper_ = helper; }
        void OnConnect(uint32_t session, int result) override;
        void OnLogin(uint32_t session, int code, const ServerConn::DServerLoginInfo* info) override;
        void OnClose(uint32_t session, int reason) override;
        void OnVerify(uint32_t session, uint32_t value, uint16_t kind, const std::string& text) override;
        // The list replies have empty handlers here because lists are loaded over the item's own
        // session.
        void OnDeviceList(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerDeviceRecord*) override {}
        void OnReply67(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply67Record*) override {}
        void OnReply35(uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start, uint32_t count,
                       const ServerConn::MSRouteRecord* routes) override;
        void OnReply122(uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start, uint32_t count,
                        const ServerConn::MSRouteRecordDirectRelay* routes) override;
        void OnReply118(uint32_t session, int code, uint32_t type, uint32_t count,
                        const ServerConn::DServerStatusRecord* entries) override;
        void OnReply110(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                        const ServerConn::MSRouteRecordSingle* routes) override;
        void OnReply88(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                       const ServerConn::DServerFlagRecord* entries) override;
        void OnReply100(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply100Record*,
                        const uint32_t*) override
        {
        }
        void OnReply102(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply102Record*) override {}

    private:
        CDServerItemHelper* helper_ = nullptr;
    };

    template <class Item>
    struct Child {
        std::unique_ptr<Item> item;
        bool seen = false;
    };

    // Not const, since it may schedule a login or put off the idle logout.
    bool IsSessionBusy();
    void DropSession(std::uint32_t state);
    void ClearLists();
    void QueryAllCameraStatus();
    void OnCameraListComplete();
    void OnOtherListPage();
    // True also when no list was requested, because an empty map counts as done.
    bool ListsDone() const;
    void Connect();

    // Tree synchronisation (DServerTreeSync.cpp).
    void SyncCameras();
    void SyncGroups();
    void SyncServers();
    void SyncAll();
    void ApplyCameraList();
    void ApplyGroupList();
    void ApplyCameraPlacement();
    void MoveCameraToServer(std::uint32_t number);
    void RemoveCamera(std::uint32_t number);
    void RemoveGroup(std::uint32_t number);
    void ApplyDeviceList();
    void RemoveServer(std::uint32_t id);

    CServerManInst* instance_;
    // 0 means no session. It is set as soon as Connect returns, before the login is answered, so
    // the state has to be checked as well before sending.
    std::uint32_t session_ = 0;
    std::unique_ptr<ServerLoginInfo> loginInfo_;
    std::unique_ptr<DServerVerifyInfo> verify_;
    // Bit 1 releases option1_ and bit 2 releases option2_; OnLogin recomputes both on each good
    // login.
    std::uint32_t optionBits_ = 0;
    std::unique_ptr<DServerLoginOption> option1_;
    std::unique_ptr<DServerLoginOption> option2_;
    ServerLoginParam login_;
    std::unique_ptr<ServerAddress> address_;
    // A raw pointer but owned: the destructor gives it back through DestroyDServer. It can be null
    // if creation fails, in which case session_ stays 0.
    ServerConn::IDServer* server_ = nullptr;
    ServerTimerPtr connectTimer_{this};
    // While this or listTimer_ runs, a load is in progress: replies are accepted and IsSessionBusy
    // holds back other requests. Stopping one early makes the handlers drop the pages that follow.
    ServerTimerPtr cameraListTimer_{this};
    ServerTimerPtr listTimer_{this};
    ServerTimerPtr idleTimer_{this};
    // The page handlers use key 0 only. A missing entry means the list was not requested or has
    // been dropped, while an entry that is not yet complete is still waiting for pages.
    std::map<std::uint32_t, DServerPagedList<DServerCameraEntry>> cameraList_;
    std::map<std::uint32_t, DServerPagedList<DServerDeviceEntry>> deviceList_;
    std::map<std::uint32_t, DServerPagedList<DServerGroupEntry>> groupList_;
    std::map<std::uint32_t, DServerPagedList<DServerCameraGroupLink>> linkList_;
    std::map<std::uint32_t, Child<CGroupItem>> groups_;
    // Keyed by camera number, as the directory server's replies name cameras that way.
    std::map<std::uint32_t, Child<CCameraItemDServer2>> cameras_;
    std::map<std::uint32_t, std::uint32_t> groupNumbers_;  // group id -> number
    // The way back from id to number, used by RefreshCamera; it has to change together with
    // cameras_ or lookups by id miss.
    std::map<std::uint32_t, std::uint32_t> cameraNumbers_; // camera id -> number
    std::map<std::uint32_t, Child<CMediaServerItem>> servers_; // by the device's id on the directory server
    std::map<std::uint32_t, std::uint32_t> serverNumbers_;  // server id -> device's id
    bool listDelivered_ = false;
    // The helper's server holds a pointer to this sink, so the sink must outlive that server.
    std::unique_ptr<CDServerItemSink> helperSink_;
    ServerConn::IDServer* helperServer_ = nullptr;
    // Null when the second connection could not be created, so callers test it before use.
    std::unique_ptr<CDServerItemHelper> helper_;
};

} // namespace ServerMan
