#pragma once

#include "IMSIntraCmd.h"

#include <map>
#include <vector>

class CMediaServer;

// The intra command channel: encodes each intra command into its buffer, hands it to the
// connection as message 121, and parses the reply-121 bodies into sink events.
class CMSIntraCmd : public IMSIntraCmd, public IIntraCommandSink {
public:
    static constexpr uint32_t kBufferSize = 4096;

    CMSIntraCmd(CMediaServer* server, IMSIntraCmdSink* sink);

    bool GetMailInfo(int32_t id, uint32_t camera) override;
    bool GetNTPInfo(int32_t id, uint32_t camera) override;
    bool GetTMALInfo(int32_t id, uint32_t camera) override;
    bool CtlTMALInfo(int32_t id, uint32_t camera, const ServerConn::TMALInfoRecord& record) override;
    bool RunLinuxTestCmd(int32_t id, uint32_t camera, const ServerConn::LinuxTestCmdRecord& record) override;
    IMSIntraCmdSink* GetSink() override { return m_pSink; }
    // The facade is going: nothing more reaches the caller.
    void ForgetSink() { m_pSink = nullptr; }

    void OnIntraCommandReply(int32_t id, uint32_t camera, const uint8_t* data, uint32_t length) override;

private:
    using Handler = void (CMSIntraCmd::*)(int32_t, uint32_t, const uint8_t*, uint32_t);

    template <class Encode>
    bool Send(int32_t id, uint32_t camera, Encode&& encode);

    void OnMailInfo(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length);
    void OnNTPInfo(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length);
    void OnTMALInfo(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length);
    void OnLinuxTestCmd(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length);

    CMediaServer* m_pServer;
    IMSIntraCmdSink* m_pSink;
    std::map<uint8_t, Handler> m_handlers;
    std::vector<uint8_t> m_buffer;
};
