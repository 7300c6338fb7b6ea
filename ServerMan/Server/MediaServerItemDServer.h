/*
 * Declares a route object that opens its session on construction or throws, and disconnects on
 * destruction if the session is still live. In between, cameras come and go through AttachCamera
 * and DetachCamera. The connection's callbacks drive two flags, loggedIn_ and listReceived_, which
 * together decide whether a newly attached camera may use the session straight away.
 */
#pragma once

#include "Server/CameraEventRouter.h"
#include "Server/ConnDServerParamHelper.h"

#include "ServerConn/IMediaServer.h"

#include <cstdint>
#include <map>

namespace ServerMan {

class CCameraItemDServer2;
class CDServerItemHelper;

// One connection to a media server made for the cameras of a directory-server account, along
// one route the directory server gave: logs in through the directory server, hands the command
// session to the cameras attached to it and passes each camera's events to that camera.
class CMediaServerItemDServer final : public CCameraEventRouter {
public:
    // Throws std::exception when no session could be started.
    CMediaServerItemDServer(const ServerConn::MSRouteRecord& route, ServerConn::IDServer* server,
                            CDServerItemHelper* helper, std::uint8_t type);
    // Differs from the constructor above only in the route record and the connect command; both go
    // through Start().
    CMediaServerItemDServer(const ServerConn::MSRouteRecordDirectRelay& route, ServerConn::IDServer* server,
                            CDServerItemHelper* helper, std::uint8_t type);
    // Does not unlink the attached cameras; DetachCamera is what does that.
    ~CMediaServerItemDServer();
    // Not copyable: two objects holding the same session and server object would each disconnect
    // and destroy them.
    CMediaServerItemDServer(const CMediaServerItemDServer&) = delete;
    CMediaServerItemDServer& operator=(const CMediaServerItemDServer&) = delete;

    std::uint8_t Type() const { return type_; }
    std::size_t CameraCount() const { return cameras_.size(); }
    void AttachCamera(CCameraItemDServer2* camera);
    // Returns false, and changes nothing, when the number is not attached.
    bool DetachCamera(std::uint32_t number, std::uint32_t state);
    bool HasCamera(std::uint32_t number) const { return cameras_.count(number) != 0; }
    void ApplyAlarmFlag();
    void ApplyAlarmList();
    void MediaResume();

    void OnConnect(int32_t id, int32_t result) override;
    void OnLogin(int32_t id, int32_t result) override;
    void OnServerOption(int32_t, int32_t, const MSServerOptionRecord*) override {}
    void OnClose(int32_t id, int32_t reason) override;
    void OnCameraList(int32_t id, int32_t result, uint32_t groupCount, const MSGroupRecord* groups,
                      uint32_t cameraCount, const MSCameraRecord* cameras, const MSQualityRecord* extras) override;
    void OnReply103(int32_t, int32_t) override {}
    void OnLogAlarm(int32_t id, const ServerConn::MSLogAlarm* record) override;
    void OnReply35(int32_t, const ServerConn::MSNotice35*) override {}
    void OnReply107(int32_t, int32_t) override {}
    void OnReply44(int32_t, int32_t, uint32_t, const ServerConn::MSPair*) override {}
    void OnLogItems(int32_t id, uint32_t count, const ServerConn::MSLogItem* records) override;
    void OnAnalyzeResult(int32_t id, const ServerConn::MSAnalyzeResult* record) override;
    void OnMSDeviceInfo(int32_t, int32_t, const ServerConn::MSDeviceInfo*) override {}
    void OnMSDeviceAlarm(int32_t, int32_t, const ServerConn::MSDeviceAlarm*) override {}

private:
    CCameraItem* RoutedCamera(std::uint32_t number) override;
    template <class Route, class Connect>
    void Start(const Route& route, Connect&& connect);
    // Common end for a failed connect, a failed login and a close; it resets the session state
    // before reporting to the helper.
    void Lost(std::uint32_t reason);

    // 0 means no session, which is what the destructor checks before disconnecting.
    std::int32_t session_ = 0;
    IMediaServer* server_ = nullptr;
    std::uint8_t type_;
    CDServerItemHelper* helper_;
    bool loggedIn_ = false;
    // Set when a camera list arrives with result 0; a new login or a loss clears it.
    bool listReceived_ = false;
    CConnDServerParamHelper param_;
    // Keyed by the camera's remote id. The pointers are borrowed, so a camera has to stay alive
    // while it has an entry.
    std::map<std::uint32_t, CCameraItemDServer2*> cameras_;
};

} // namespace ServerMan
