/*
 * Declares the object through which the application adds, commands and queries servers, and into
 * which the instance feeds server events. The methods of IServerManageSink are therefore inputs,
 * while RegisterSink adds a receiver for what comes out. Added servers are owned in top_ and
 * mirrored in all_; other items enter all_ through RegisterServerItem and leave it through
 * SubLogout. The maps have no lock of their own, which is why the parser's answers must arrive on
 * the instance's thread.
 */
#pragma once

#include "Server/IServerItem.h"
#include "Server/IServerManage.h"
#include "Server/ServerManageObservable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ServerMan {

class CServerManInst;
class CServerParserManage;

// The instance's server manager: the top-level servers the application adds (it owns them),
// every server item that reported itself, the host-name parser, and the server events.
class CServerManage final : public IServerManageEx, public IServerManageSink {
public:
    // The instance is kept as a plain pointer and must outlive the manager, whose destructor still
    // removes servers from its tree.
    explicit CServerManage(CServerManInst* instance);
    ~CServerManage() override;

    void RegisterSink(IServerManageSink* sink) override;
    bool UnregisterSink(IServerManageSink* sink) override;
    bool SetParserUrl(const wchar_t* url) override;
    const std::wstring& GetParserUrl() const override;
    // Returns the new id, or 0 when the type is not one of the three accepted or no unused id was
    // obtained.
    std::uint32_t AddServerEx(const ServerLoginParam& param, std::uint32_t type, std::uint32_t flags,
                              std::uint32_t count, const std::uint32_t* values) override;
    std::uint32_t AddServer(const ServerLoginParam& param, std::uint32_t type, std::uint32_t flags) override;
    std::uint32_t AddServerAuto(const ServerLoginParam& param, std::uint32_t flags) override;
    // Id 0 removes all added servers. An item that only registered itself cannot be removed here
    // and gives false.
    bool RemoveServer(std::uint32_t serverId) override;
    bool IsServerFlag1(std::uint32_t serverId) const override;
    bool TryPort80(std::uint32_t serverId) const override;
    bool Reconnect(std::uint32_t serverId) override;
    bool RefreshCamera(std::uint32_t serverId, std::uint32_t cameraId) override;
    bool RefreshAllCameras(std::uint32_t serverId) override;
    bool SetPassword(std::uint32_t serverId, const wchar_t* password) override;
    std::uint32_t GetServerCount() const override;
    // True for added servers and for registered items alike.
    bool HasServer(std::uint32_t serverId) const override;
    std::int32_t GetSourceId(std::uint32_t serverId) const override;
    const std::wstring& GetAltName(std::uint32_t serverId) const override;
    std::uint32_t GetParentServer(std::uint32_t serverId) const override;
    // 0 can mean a server at the top as well as one that the tree does not place, so use HasServer
    // to tell whether an id exists.
    std::uint32_t GetTopServer(std::uint32_t serverId) const override;
    std::uint32_t GetFirstChildServer(std::uint32_t serverId) const override;
    std::uint32_t GetNextServer(std::uint32_t serverId) const override;
    std::uint32_t GetPrevServer(std::uint32_t serverId) const override;
    std::uint32_t GetFirstGroup(std::uint32_t serverId) const override;
    std::uint32_t GetFirstCamera(std::uint32_t serverId) const override;
    std::uint32_t GetServerType(std::uint32_t serverId) const override;
    std::uint32_t GetServerState(std::uint32_t serverId) const override;
    const ServerLoginParam* GetLoginParam(std::uint32_t serverId) const override;
    bool IsReloading(std::uint32_t serverId) const override;
    bool RenameServer(std::uint32_t serverId, const wchar_t* name) override;
    const std::wstring& GetServerName(std::uint32_t serverId) const override;
    const ServerLoginInfo* GetLoginInfo(std::uint32_t serverId) const override;
    // Not const, because the answer is copied through endpoint_.
    const EndpointRecordW* GetServerAddrA(std::uint32_t serverId) override;
    const EndpointRecordW* GetServerAddrB(std::uint32_t serverId) override;
    std::uint32_t GetConnectMode(std::uint32_t serverId) const override;
    const ServerAddress* GetServerAddress(std::uint32_t serverId) override;
    const DServerConnParam* GetDServerParam(std::uint32_t serverId) const override;
    const DServerVerifyInfo* GetReservedValue(std::uint32_t serverId) const override;
    bool AnswerSMSCheck(std::uint32_t serverId, std::uint32_t value) override;
    const DServerLoginOption* GetDSRecord1(std::uint32_t serverId) const override;
    const DServerLoginOption* GetDSRecord2(std::uint32_t serverId) const override;
    bool CommandRequest122(std::uint32_t serverId) override;
    const MSDeviceInfoRecord* GetMSDeviceInfo(std::uint32_t serverId) const override;
    std::uint32_t GetMSServerType(std::uint32_t serverId) override;
    // Borrows the item: its owner must see that SubLogout runs before the item is destroyed, or
    // all_ keeps a dangling pointer. Null is ignored.
    void RegisterServerItem(IServerItem* item) override;
    const IServerItem* GetServerItem(std::uint32_t serverId) const override;
    IServerItem* GetServerItem(std::uint32_t serverId) override;

    // The parser's answer, on the instance's thread.
    void DeliverHostResolved(std::uint32_t serverId, bool ok, const std::wstring& host, std::uint16_t port);

    // IServerManageSink: the instance's events, passed to the observers.
    void SubLogin(std::uint32_t serverId) override;
    // Has to come before SubLogout for the same id, as only then can observers still look a
    // registered item up.
    void SubPreLogout(std::uint32_t serverId) override;
    void SubLogout(std::uint32_t serverId) override;
    void SubMove(std::uint32_t serverId) override;
    void StateChange(std::uint32_t serverId) override;
    void TypeChange(std::uint32_t serverId) override;
    void Rename(std::uint32_t serverId) override;
    void CameraList(std::uint32_t serverId) override;
    void NeedSMSCheck(std::uint32_t serverId) override;
    void Reparam(std::uint32_t serverId) override;
    void ReUserType(std::uint32_t serverId) override;
    void RePrivilige(std::uint32_t serverId) override;
    void AnalyzeResult(std::uint32_t serverId, const AnalyzeResultRecord* result) override;
    void MSDeviceInfo(std::uint32_t serverId) override;
    void MSServerType(std::uint32_t serverId) override;
    void MSDeviceAlarm(std::uint32_t serverId, const ServerConn::MSDeviceAlarm* alarm) override;

private:
    IServerItem* TopItem(std::uint32_t serverId) const;
    const EndpointRecordW* CacheEndpoint(const EndpointRecordA* endpoint);
    // Needs a valid iterator other than end(), which is no longer usable afterwards.
    void RemoveTopServer(std::map<std::uint32_t, std::unique_ptr<IServerItem>>::iterator top);

    CServerManInst* instance_;
    // The event methods use it without a check, so it must exist until the added servers are
    // destroyed.
    std::unique_ptr<CServerManageObservable> observable_;
    // Each added item receives this pointer, so the parser must outlive them.
    std::unique_ptr<CServerParserManage> parser_;
    // Borrowed pointers by id, both to the items in top_ and to items owned elsewhere.
    std::map<std::uint32_t, IServerItem*> all_;
    // The sole owner of the added servers. AddServerEx enters an id in both maps, and
    // RemoveTopServer takes it out of both.
    std::map<std::uint32_t, std::unique_ptr<IServerItem>> top_;
    const std::wstring empty_;
    EndpointRecordW endpoint_;
};

} // namespace ServerMan
