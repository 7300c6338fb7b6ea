#pragma once

#include "Server/ServerItem.h"

#include "ServerConn/IServerTimer.h"
#include "ServerConn/IServerType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ServerMan {

class CServerManInst;
class CServerParserManage;

// The entry of a server the application added: resolves its host name, finds out its type
// when not given, retries both every minute, then creates the typed item that does the work
// and forwards most operations to it.
class CTopServerItem final : public CServerItem, public IServerTypeSink, public IServerTimerSink {
public:
    CTopServerItem(CServerParserManage* parser, CServerManInst* owner, std::uint32_t id, std::int32_t sourceId,
                   std::uint32_t type, const wchar_t* name, const wchar_t* altName, std::uint32_t state,
                   const ServerLoginParam& param, std::uint32_t flags, std::uint32_t count,
                   const std::uint32_t* values);
    ~CTopServerItem() override;

    // The parser's answer for this item's host.
    void OnHostResolved(bool ok, const std::wstring& host, std::uint16_t port);

    bool Reconnect() override;
    bool ClearChildren() override;
    bool RefreshCamera(std::uint32_t cameraId) override;
    bool RefreshAllCameras() override;
    bool SetPassword(const wchar_t* password) override;
    std::uint32_t FindCameraId(std::uint32_t remoteId) const override;
    std::uint32_t GetType() const override;
    std::uint32_t GetState() const override;
    const ServerLoginParam* GetLoginParam() const override { return &login_; }
    bool IsReloading() const override;
    bool SetAlarmFlag(std::uint32_t flag) override;
    std::uint32_t GetAlarmFlag() const override;
    bool SetAlarmList(std::uint32_t count, const std::uint32_t* pairs) override;
    std::uint32_t GetAlarmCount() const override;
    const std::uint32_t* GetAlarmList() const override;
    const ServerLoginInfo* GetLoginInfo() const override;
    const EndpointRecordA* GetAddrInfoA() override;
    const EndpointRecordA* GetAddrInfoB() override;
    std::uint32_t GetConnectMode() const override { return 1; }
    const ServerAddress* GetAddress() override;
    const DServerConnParam* GetDServerParam() const override { return nullptr; }
    const DServerVerifyInfo* GetReservedValue() const override;
    bool AnswerSMSCheck(std::uint32_t value) override;
    const DServerLoginOption* GetDSRecord1() const override;
    const DServerLoginOption* GetDSRecord2() const override;
    bool CommandRequest122() override;
    const MSDeviceInfoRecord* GetMSDeviceInfo() const override;
    std::uint32_t GetMSServerType() override;

    void OnServerType(const char* host, uint16_t port, const char* user, const char* password, int32_t result,
                      uint32_t transport) override;
    void OnServerTimer(IServerTimer* timer, uint32_t param) override;

    // The typed item, once created (null before).
    IServerItem* TypedItem() const { return typed_.get(); }

private:
    void StartTimer(std::uint32_t ms);
    void CreateTypedItem(std::uint32_t type);
    void DropRetries();

    CServerManInst* instance_;
    CServerParserManage* parser_;
    IServerTimer* timer_ = nullptr;
    // Kept idle once the typed item exists, and destroyed with this item: its answer may be
    // what creates the typed item.
    IServerType* prober_ = nullptr;
    std::unique_ptr<IServerItem> typed_;
    ServerLoginParam login_;
    bool resolved_ = false;
    std::wstring resolvedHost_;
    std::uint16_t resolvedPort_ = 0;
    std::unique_ptr<ServerAddress> address_;
    std::vector<std::uint32_t> values_;
};

} // namespace ServerMan
