/*
 * Declares the manager of the intra command channel, which serves as request interface, reply
 * receiver and sink list in a single object. Requests run from the interface to the camera's item,
 * and replies run from the sink overrides to the attached sinks.
 */
#pragma once

#include "IServerManObservable.h"
#include "OnlineCmd/IIntraCmdManage.h"

#include <cstdint>

namespace ServerMan {

class CServerManInst;

// Carries a camera's intra commands to its item; it is its own observable, so its answers go
// straight to the registered sinks, while the camera still exists.
class CIntraCmdManage final : public IIntraCmdManageEx, public IServerManObservable<IIntraCmdManageSink> {
public:
    // The instance is stored without a test and dereferenced on each camera lookup, so it must not
    // be null and must outlive this object.
    explicit CIntraCmdManage(CServerManInst* instance) : instance_(instance) {}

    void RegisterSink(IIntraCmdManageSink* sink) override { Attach(sink); }
    bool UnregisterSink(IIntraCmdManageSink* sink) override { return Detach(sink); }
    const char* GetInfoBlock(std::uint32_t cameraId, int index) const override;
    bool QueryMailInfo(std::uint32_t cameraId) override;
    bool QueryNTPInfo(std::uint32_t cameraId) override;
    bool QueryTMALInfo(std::uint32_t cameraId) override;
    bool SetTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* record) override;
    bool RunLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* record) override;

    // This and the next three overrides are where replies come in; the calls are repeated to the
    // attached sinks rather than handled here.
    void GetMailInfo(std::uint32_t cameraId, const ServerConn::MailInfoRecord* reply) override;
    void GetNTPInfo(std::uint32_t cameraId, const ServerConn::NTPInfoRecord* reply) override;
    void CtlTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* reply) override;
    void GetLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* reply) override;

private:
    bool Deliverable(std::uint32_t cameraId, const void* reply) const;

    // Not owned; used only to find camera items.
    CServerManInst* instance_;
};

} // namespace ServerMan
