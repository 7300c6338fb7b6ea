/*
 * Joins two roles: callers set and read alarm data per server, and incoming alarm and log events
 * are passed to the registered sinks. Settings go through the instance to a server item, while
 * events go straight to the observable, which holds the sinks.
 */
#pragma once

#include "Alarm/AlarmManageObservable.h"
#include "Alarm/IAlarmManage.h"

#include <cstdint>
#include <memory>

namespace ServerMan {

class CServerManInst;

// A server's alarm subscription and alarm list, and the alarm and log events.
class CAlarmManage final : public IAlarmManageEx, public IAlarmManageSink {
public:
    explicit CAlarmManage(CServerManInst* instance);
    ~CAlarmManage() override;

    void RegisterSink(IAlarmManageSink* sink) override { observable_->Attach(sink); }
    bool UnregisterSink(IAlarmManageSink* sink) override { return observable_->Detach(sink); }
    bool SetAlarmFlag(std::uint32_t serverId, std::uint32_t flag) override;
    std::uint32_t GetAlarmFlag(std::uint32_t serverId) const override;
    bool SetAlarmList(std::uint32_t serverId, std::uint32_t count, const std::uint32_t* pairs) override;
    std::uint32_t GetAlarmCount(std::uint32_t serverId) const override;
    const std::uint32_t* GetAlarmList(std::uint32_t serverId) const override;

    void AlarmEvent(std::uint32_t serverId, const ServerConn::MSLogAlarm* alarm) override
    {
        observable_->AlarmEvent(serverId, alarm);
    }
    void LogItem(std::uint32_t serverId, const ServerConn::MSLogItem* item) override
    {
        observable_->LogItem(serverId, item);
    }

private:
    // Not owned, and used without a null test, so it must be valid for as long as this object is
    // used.
    CServerManInst* instance_;
    // Created in the constructor and never replaced, so the inline methods use it without a test.
    std::unique_ptr<CAlarmManageObservable> observable_;
};

} // namespace ServerMan
