/*
 * Broadcasts alarm and log events to the attached sinks. An alarm without a server id or a record
 * is dropped, while log items are passed on as they come.
 */
#pragma once

#include "Alarm/IAlarmManage.h"
#include "IServerManObservable.h"

namespace ServerMan {

class CAlarmManageObservable final : public IServerManObservable<IAlarmManageSink> {
public:
    void AlarmEvent(std::uint32_t serverId, const ServerConn::MSLogAlarm* alarm) override
    {
        if (serverId == 0 || alarm == nullptr)
            return;
        Broadcast(&IAlarmManageSink::AlarmEvent, serverId, alarm);
    }
    void LogItem(std::uint32_t serverId, const ServerConn::MSLogItem* item) override
    {
        Broadcast(&IAlarmManageSink::LogItem, serverId, item);
    }
};

} // namespace ServerMan
