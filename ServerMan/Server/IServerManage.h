/*
 * Gives the application one entry point to its servers, with ids in place of objects. A server is
 * added from login parameters, which yields its id, and that id then goes into the calls that
 * query, rename, refresh or remove it. Changes come back through the registered sinks. The second
 * interface adds access to the server items themselves, for code that needs the object behind an
 * id.
 */
#pragma once

#include "Server/IServerManageSink.h"
#include "Server/ServerLoginParam.h"
#include "Server/ServerRecords.h"

#include <cstdint>
#include <string>

namespace ServerMan {

class IServerItem;

// The server manager as the application uses it. An unknown id answers 0, false, null or an
// empty text and changes nothing.
class IServerManage {
public:
    // The sink's destructor is protected, so the manager cannot delete a sink through this
    // pointer; it stays the caller's to destroy.
    virtual void RegisterSink(IServerManageSink* sink) = 0;
    // Call this before the sink is destroyed, since registration is by bare pointer.
    virtual bool UnregisterSink(IServerManageSink* sink) = 0;
    virtual bool SetParserUrl(const wchar_t* url) = 0;
    virtual const std::wstring& GetParserUrl() const = 0;
    // Type 1 probes the server first, 2 is a media server, 4 a directory server; the new id or 0.
    virtual std::uint32_t AddServerEx(const ServerLoginParam& param, std::uint32_t type, std::uint32_t flags,
                                      std::uint32_t count, const std::uint32_t* values) = 0;
    virtual std::uint32_t AddServer(const ServerLoginParam& param, std::uint32_t type, std::uint32_t flags) = 0;
    virtual std::uint32_t AddServerAuto(const ServerLoginParam& param, std::uint32_t flags) = 0;
    // Only top-level servers; 0 removes every one of them.
    virtual bool RemoveServer(std::uint32_t serverId) = 0;
    virtual bool IsServerFlag1(std::uint32_t serverId) const = 0;
    virtual bool TryPort80(std::uint32_t serverId) const = 0;
    virtual bool Reconnect(std::uint32_t serverId) = 0;
    virtual bool RefreshCamera(std::uint32_t serverId, std::uint32_t cameraId) = 0;
    virtual bool RefreshAllCameras(std::uint32_t serverId) = 0;
    virtual bool SetPassword(std::uint32_t serverId, const wchar_t* password) = 0;
    virtual std::uint32_t GetServerCount() const = 0;
    virtual bool HasServer(std::uint32_t serverId) const = 0;
    virtual std::int32_t GetSourceId(std::uint32_t serverId) const = 0;
    virtual const std::wstring& GetAltName(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetParentServer(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetTopServer(std::uint32_t serverId) const = 0;
    // Walk one level by starting here and following GetNextServer until it gives 0, which is no
    // server's id.
    virtual std::uint32_t GetFirstChildServer(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetNextServer(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetPrevServer(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetFirstGroup(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetFirstCamera(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetServerType(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetServerState(std::uint32_t serverId) const = 0;
    // The record is read-only for the caller; a new password goes in through SetPassword.
    virtual const ServerLoginParam* GetLoginParam(std::uint32_t serverId) const = 0;
    virtual bool IsReloading(std::uint32_t serverId) const = 0;
    virtual bool RenameServer(std::uint32_t serverId, const wchar_t* name) = 0;
    // Comes back by reference, so a caller that keeps the text past a rename or a removal needs
    // its own copy.
    virtual const std::wstring& GetServerName(std::uint32_t serverId) const = 0;
    virtual const ServerLoginInfo* GetLoginInfo(std::uint32_t serverId) const = 0;
    // Both share one record, valid until the next call of either.
    virtual const EndpointRecordW* GetServerAddrA(std::uint32_t serverId) = 0;
    virtual const EndpointRecordW* GetServerAddrB(std::uint32_t serverId) = 0;
    virtual std::uint32_t GetConnectMode(std::uint32_t serverId) const = 0;
    virtual const ServerAddress* GetServerAddress(std::uint32_t serverId) = 0;
    virtual const DServerConnParam* GetDServerParam(std::uint32_t serverId) const = 0;
    virtual const DServerVerifyInfo* GetReservedValue(std::uint32_t serverId) const = 0;
    virtual bool AnswerSMSCheck(std::uint32_t serverId, std::uint32_t value) = 0;
    virtual const DServerLoginOption* GetDSRecord1(std::uint32_t serverId) const = 0;
    virtual const DServerLoginOption* GetDSRecord2(std::uint32_t serverId) const = 0;
    virtual bool CommandRequest122(std::uint32_t serverId) = 0;
    virtual const MSDeviceInfoRecord* GetMSDeviceInfo(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetMSServerType(std::uint32_t serverId) = 0;
    virtual ~IServerManage() = default;
};

class IServerManageEx : public IServerManage {
public:
    virtual void RegisterServerItem(IServerItem* item) = 0;
    // The const item allows only the const queries, which leaves out GetAddress, GetAddrInfoA,
    // GetAddrInfoB and GetMSServerType as well as the calls that change the item.
    virtual const IServerItem* GetServerItem(std::uint32_t serverId) const = 0;
    virtual IServerItem* GetServerItem(std::uint32_t serverId) = 0;
};

} // namespace ServerMan
