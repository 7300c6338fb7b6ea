/*
 * Passes server events on to the attached sinks, and is called through the same methods that a
 * sink has. Each method drops an event whose server id is 0, and the two that carry a record also
 * drop a null record. What remains goes to the inherited Broadcast together with a pointer to the
 * sink method of the same name.
 */
#pragma once

#include "Server/IServerManageSink.h"
#include "IServerManObservable.h"

namespace ServerMan {

class CServerManageObservable final : public IServerManObservable<IServerManageSink> {
public:
    void SubLogin(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        // The member pointer names a virtual method of the interface, so calling it on a sink runs
        // that sink's own override.
        Broadcast(&IServerManageSink::SubLogin, serverId);
    }
    void SubPreLogout(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::SubPreLogout, serverId);
    }
    void SubLogout(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::SubLogout, serverId);
    }
    void SubMove(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::SubMove, serverId);
    }
    void StateChange(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        // Repeats are not filtered here; CServerItem::SetState already skips a state that did not
        // change.
        Broadcast(&IServerManageSink::StateChange, serverId);
    }
    void TypeChange(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::TypeChange, serverId);
    }
    void Rename(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::Rename, serverId);
    }
    void CameraList(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::CameraList, serverId);
    }
    void NeedSMSCheck(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::NeedSMSCheck, serverId);
    }
    void Reparam(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::Reparam, serverId);
    }
    void ReUserType(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::ReUserType, serverId);
    }
    void RePrivilige(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::RePrivilige, serverId);
    }
    void AnalyzeResult(std::uint32_t serverId, const AnalyzeResultRecord* result) override
    {
        // Sinks can rely on a non-null result. Only the pointer is handed on; no copy is made
        // here.
        if (serverId == 0 || result == nullptr)
            return;
        Broadcast(&IServerManageSink::AnalyzeResult, serverId, result);
    }
    void MSDeviceInfo(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::MSDeviceInfo, serverId);
    }
    void MSServerType(std::uint32_t serverId) override
    {
        if (serverId == 0)
            return;
        Broadcast(&IServerManageSink::MSServerType, serverId);
    }
    void MSDeviceAlarm(std::uint32_t serverId, const ServerConn::MSDeviceAlarm* alarm) override
    {
        // Both parts are needed: id 5 with a null alarm is dropped just like id 0 with a valid
        // one.
        if (serverId == 0 || alarm == nullptr)
            return;
        Broadcast(&IServerManageSink::MSDeviceAlarm, serverId, alarm);
    }
};

} // namespace ServerMan
