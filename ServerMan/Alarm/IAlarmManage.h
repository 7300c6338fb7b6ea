#pragma once

#include <cstdint>

namespace ServerConn {
struct MSLogAlarm;
struct MSLogItem;
} // namespace ServerConn

namespace ServerMan {

// A media server's alarm and its log records; they live only for the call.

class IAlarmManageSink {
public:
    virtual void AlarmEvent(std::uint32_t serverId, const ServerConn::MSLogAlarm* alarm) = 0;
    virtual void LogItem(std::uint32_t serverId, const ServerConn::MSLogItem* item) = 0;

protected:
    ~IAlarmManageSink() = default;
};

class IAlarmManage {
public:
    virtual void RegisterSink(IAlarmManageSink* sink) = 0;
    virtual bool UnregisterSink(IAlarmManageSink* sink) = 0;
    virtual bool SetAlarmFlag(std::uint32_t serverId, std::uint32_t flag) = 0;
    virtual std::uint32_t GetAlarmFlag(std::uint32_t serverId) const = 0;
    // pairs: count pairs of 32-bit words.
    virtual bool SetAlarmList(std::uint32_t serverId, std::uint32_t count, const std::uint32_t* pairs) = 0;
    virtual std::uint32_t GetAlarmCount(std::uint32_t serverId) const = 0;
    virtual const std::uint32_t* GetAlarmList(std::uint32_t serverId) const = 0;
    virtual ~IAlarmManage() = default;
};

class IAlarmManageEx : public IAlarmManage {};

} // namespace ServerMan
