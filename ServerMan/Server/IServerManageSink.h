/*
 * Receives what happens to the application's servers: logins and logouts, state and name changes,
 * camera lists and device alarms. Events without a record tell only which server changed, and the
 * receiver reads the new value from the manager by that id.
 */
#pragma once

#include "Server/ServerRecords.h"

#include <cstdint>

namespace ServerMan {

// The application's server events. Every event names the server by its id (never 0); data
// records live only for the call.
class IServerManageSink {
public:
    virtual void SubLogin(std::uint32_t serverId) = 0;
    virtual void SubPreLogout(std::uint32_t serverId) = 0;
    virtual void SubLogout(std::uint32_t serverId) = 0;
    virtual void SubMove(std::uint32_t serverId) = 0;
    virtual void StateChange(std::uint32_t serverId) = 0;
    virtual void TypeChange(std::uint32_t serverId) = 0;
    virtual void Rename(std::uint32_t serverId) = 0;
    virtual void CameraList(std::uint32_t serverId) = 0;
    virtual void NeedSMSCheck(std::uint32_t serverId) = 0;
    virtual void Reparam(std::uint32_t serverId) = 0;
    virtual void ReUserType(std::uint32_t serverId) = 0;
    virtual void RePrivilige(std::uint32_t serverId) = 0;
    virtual void AnalyzeResult(std::uint32_t serverId, const AnalyzeResultRecord* result) = 0;
    virtual void MSDeviceInfo(std::uint32_t serverId) = 0;
    virtual void MSServerType(std::uint32_t serverId) = 0;
    virtual void MSDeviceAlarm(std::uint32_t serverId, const ServerConn::MSDeviceAlarm* alarm) = 0;

protected:
    // Protected and not virtual, so a sink cannot be deleted through this interface and its
    // implementer keeps ownership.
    ~IServerManageSink() = default;
};

} // namespace ServerMan
