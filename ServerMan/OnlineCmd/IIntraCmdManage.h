/*
 * Declares both directions of the intra command channel: requests go in through the manager
 * interface by camera id, and replies come back through the sinks registered with it. A request's
 * bool result therefore never carries the answer itself. The record types are only declared, since
 * pointers to them are all that is passed here.
 */
#pragma once

#include <cstdint>

namespace ServerConn {
struct MailInfoRecord;
struct NTPInfoRecord;
struct TMALInfoRecord;
struct LinuxTestCmdRecord;
} // namespace ServerConn

namespace ServerMan {

// Replies on a camera's intra command channel; records live only for the call.
class IIntraCmdManageSink {
public:
    virtual void GetMailInfo(std::uint32_t cameraId, const ServerConn::MailInfoRecord* reply) = 0;
    virtual void GetNTPInfo(std::uint32_t cameraId, const ServerConn::NTPInfoRecord* reply) = 0;
    virtual void CtlTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* reply) = 0;
    virtual void GetLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* reply) = 0;

protected:
    // Protected and not virtual, so a sink cannot be deleted through this interface; its lifetime
    // stays with its owner.
    ~IIntraCmdManageSink() = default;
};

class IIntraCmdManage {
public:
    virtual void RegisterSink(IIntraCmdManageSink* sink) = 0;
    virtual bool UnregisterSink(IIntraCmdManageSink* sink) = 0;
    // One of the camera's four 33-byte blocks (index 0 to 3).
    virtual const char* GetInfoBlock(std::uint32_t cameraId, int index) const = 0;
    virtual bool QueryMailInfo(std::uint32_t cameraId) = 0;
    virtual bool QueryNTPInfo(std::uint32_t cameraId) = 0;
    virtual bool QueryTMALInfo(std::uint32_t cameraId) = 0;
    virtual bool SetTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* record) = 0;
    virtual bool RunLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* record) = 0;
    virtual ~IIntraCmdManage() = default;
};

// Adds no members; the concrete manager derives from this type.
class IIntraCmdManageEx : public IIntraCmdManage {};

} // namespace ServerMan
