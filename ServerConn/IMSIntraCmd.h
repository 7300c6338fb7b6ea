#pragma once

// The intra command channel: commands to a device behind the media server, carried in
// message 121, and their decoded answers.

#include "IntraCommands.h"

#include <cstdint>

// Raw reply-121 bodies from a connection to the channel that parses them.
class IIntraCommandSink {
public:
    virtual void OnIntraCommandReply(int32_t id, uint32_t camera, const uint8_t* data, uint32_t length) = 0;

protected:
    ~IIntraCommandSink() = default;
};

// Each event: result 0 with the record, or the failure code with null.
class IMSIntraCmdSink {
public:
    virtual void OnGetMailInfo(int32_t id, uint32_t camera, int32_t result,
                               const ServerConn::MailInfoRecord* record) = 0;
    virtual void OnGetNTPInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::NTPInfoRecord* record) = 0;
    virtual void OnCtlTMALInfo(int32_t id, uint32_t camera, int32_t result,
                               const ServerConn::TMALInfoRecord* record) = 0;
    virtual void OnGetLinuxTestCmd(int32_t id, uint32_t camera, int32_t result,
                                   const ServerConn::LinuxTestCmdRecord* record) = 0;

protected:
    ~IMSIntraCmdSink() = default;
};

class IMSIntraCmd {
public:
    virtual bool GetMailInfo(int32_t id, uint32_t camera) = 0;
    virtual bool GetNTPInfo(int32_t id, uint32_t camera) = 0;
    virtual bool GetTMALInfo(int32_t id, uint32_t camera) = 0;
    virtual bool CtlTMALInfo(int32_t id, uint32_t camera, const ServerConn::TMALInfoRecord& record) = 0;
    virtual bool RunLinuxTestCmd(int32_t id, uint32_t camera, const ServerConn::LinuxTestCmdRecord& record) = 0;
    virtual ~IMSIntraCmd() = default;
    virtual IMSIntraCmdSink* GetSink() = 0;
};
