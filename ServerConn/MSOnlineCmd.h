/*
 * Declares one object that serves both directions of the camera command traffic: callers use it to
 * send, and the connection side delivers reply bodies to it through ICameraCommandSink. Sending
 * and receiving share only the sink and server pointers. A reply is not matched to the request
 * that caused it; the id, the camera and the code inside it decide where it goes.
 */
#pragma once

#include "IMSOnlineCmd.h"

#include <array>
#include <map>

class CMediaServer;

// The on-line command channel: encodes each camera command into its buffer, hands it to the
// connection as message 32, and parses the raw reply-32 bodies into sink events.
class CMSOnlineCmd : public IMSOnlineCmd, public ICameraCommandSink {
public:
    // Fills both handler tables, which no other method changes.
    CMSOnlineCmd(CMediaServer* server, IMSOnlineCmdSink* sink);

    bool SendOnline1(int32_t id, uint32_t camera, uint32_t kind, uint32_t value) override;
    bool SendPtzSpeed(int32_t id, uint32_t camera, uint32_t op, uint32_t a, uint32_t b) override;
    bool SendPtzPreset(int32_t id, uint32_t camera, uint32_t op, const MSPresetRecord* preset) override;
    bool SendPtzControl(int32_t id, uint32_t camera, uint32_t kind, const MSPtzPosition* position) override;
    bool SendQuality(int32_t id, uint32_t camera, const MSQualityCode* quality) override;
    bool QueryCapability(int32_t id, uint32_t camera) override;
    bool SendOnline400000(int32_t id, uint32_t camera) override;
    bool QueryOnline257(int32_t id, uint32_t camera) override;
    bool SetOnline257(int32_t id, uint32_t camera, uint32_t value) override;
    bool QueryAutoScan(int32_t id, uint32_t camera) override;
    bool GetControlDO(int32_t id, uint32_t camera) override;
    bool SetControlDO(int32_t id, uint32_t camera, const MSControlDORecord* record) override;
    bool GetImageVersion(int32_t id, uint32_t camera) override;
    bool GetSDRecordStatus(int32_t id, uint32_t camera) override;
    bool SetSDRecordStatus(int32_t id, uint32_t camera) override;
    bool SendOnlineCommand(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord* record) override;
    // Gives null once ForgetSink has run.
    IMSOnlineCmdSink* GetSink() override { return m_pSink; }
    // The facade is going: nothing more reaches the caller.
    void ForgetSink() { m_pSink = nullptr; }

    // The data starts with the packet header; the frame handlers get only the body behind it.
    void OnCameraCommandReply(int32_t id, uint32_t camera, const uint8_t* data, uint32_t length) override;

private:
    using FrameHandler = void (CMSOnlineCmd::*)(int32_t, uint32_t, const uint8_t*, uint32_t);
    using ResultHandler = void (CMSOnlineCmd::*)(int32_t, uint32_t, const ServerConn::CameraCommandRecord&);

    // The one way out for every command. Parameters left off are sent as 0, and false comes back
    // when the id has no connection.
    bool Send(int32_t id, uint32_t camera, uint32_t code, uint32_t p1 = 0, uint32_t p2 = 0, uint32_t p3 = 0,
              uint32_t p4 = 0, uint32_t p5 = 0);

    void OnResultFrame(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length);
    void OnPresetFrame(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length);
    // This handler and the ones below it need a non-null sink, so they may be called only after
    // that has been tested, as OnResultFrame does.
    void OnOnline40000(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);
    void OnCapability(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);
    void OnVideoMode(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);
    void OnPtzPosition(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);
    void OnOnline257(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);
    void OnAutoScan(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);
    void OnControlDO(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);
    void OnImageVersion(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);
    void OnSDRecordStatus(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord& r);

    // Not owned; it is used on every send and so must outlive them.
    CMediaServer* m_pServer;
    IMSOnlineCmdSink* m_pSink;
    // First lookup, by the one-byte code of the packet header.
    std::map<uint8_t, FrameHandler> m_frameHandlers;
    // Second lookup, by the 32-bit code of a decoded result. A new result type needs an entry here
    // and a handler of this signature.
    std::map<uint32_t, ResultHandler> m_resultHandlers;
    // Overwritten by each send and not locked in this class, so two sends on the same object must
    // not overlap.
    std::array<uint8_t, 1024> m_buffer{};
};
