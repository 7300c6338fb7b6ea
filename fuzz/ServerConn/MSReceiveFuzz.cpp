// What a logged-in media-server session does with hostile bytes: messages on its command
// connection (every reply handler, the reassembly, and through replies 32 and 121 the on-line
// and intra command channels) and packets on a camera's media connection (single frames,
// segments, the frame lists they form and their acknowledgements). The first byte picks the
// connection (bit 0) and the camera's media state (bits 1-3); the rest is a run of packets,
// each a 2-byte length and its bytes.

#include "BareSession.h"
#include "IMediaServer.h"
#include "MediaServer.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kCamera = 7;

// Reads what it is given, so that a record built past the message shows.
struct ReadingSink : IMSMediaSink, IMSOnlineCmdSink {
    uint32_t state = 0;
    size_t seen = 0;
    void OnMediaConnect(int32_t, uint32_t, int32_t) override {}
    void OnMediaClose(int32_t, uint32_t, int32_t) override {}
    void OnResetBuffer(int32_t, uint32_t, uint32_t, int32_t) override {}
    void OnMediaOpen(int32_t, uint32_t, int32_t) override {}
    void OnPlaybackOpen(int32_t, uint32_t, int32_t) override {}
    void OnReply99(int32_t, uint32_t, int32_t) override {}
    void OnMediaClosed(int32_t, uint32_t, int32_t) override {}
    void OnReply55(int32_t, uint32_t, int32_t) override {}
    void OnReply57(int32_t, uint32_t, int32_t) override {}
    void OnReply67(int32_t, uint32_t, int32_t) override {}
    void OnPlaybackFinish(int32_t, uint32_t) override {}
    void OnReply59(int32_t, uint32_t, int32_t) override {}
    void OnReply111(int32_t, uint32_t, int32_t) override {}
    void OnReply61(int32_t, uint32_t, int32_t) override {}
    void OnReply63(int32_t, uint32_t, int32_t) override {}
    void OnReply109(int32_t, uint32_t, int32_t) override {}
    uint32_t GetMediaState(int32_t, uint32_t) override { return state; }
    void OnMediaData(int32_t, uint32_t, const MSMediaFrameRecord* frame) override
    {
        for (uint32_t i = 0; i < frame->payloadLength; ++i)
            seen += frame->payload[i];
    }
    void OnOnline40000(int32_t, uint32_t, int32_t) override {}
    void OnCapability(int32_t, uint32_t, int32_t, const MSCapabilityRecord*) override {}
    void OnGetVideoMode(int32_t, uint32_t, int32_t, const MSVideoModeRecord*) override {}
    void OnOnline257(int32_t, uint32_t, int32_t, uint32_t) override {}
    void OnQueryAutoScan(int32_t, uint32_t, int32_t, uint32_t) override {}
    void OnGetControlDO(int32_t, uint32_t, int32_t, const MSControlDORecord*) override {}
    void OnGetImageVersion(int32_t, uint32_t, int32_t, const MSImageVersionRecord*) override {}
    void OnGetSDRecordStatus(int32_t, uint32_t, int32_t, const MSSDRecordStatusRecord*) override {}
    void OnGetPreset(int32_t, uint32_t, int32_t, uint32_t, uint32_t count, const MSPresetRecord* entries) override
    {
        for (uint32_t i = 0; entries != nullptr && i < count; ++i)
            seen += entries[i].name.size();
    }
    void OnGetPTZOPos(int32_t, uint32_t, int32_t, const MSPtzPosition*) override {}
    void OnOnlineFailed(int32_t, uint32_t, int32_t) override {}
    void OnOnlineHeaderFailed(int32_t, uint32_t, int32_t) override {}
    void OnOnlineCommand(int32_t, uint32_t, const ServerConn::CameraCommandRecord*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static platform::Application app(*argc, *argv, platform::Application::Kind::Core);
    NetworkSetBindAddress(0x7F000001);
    NetworkInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ReadingSink sink;
    sink.state = (data[0] >> 1) & 7;
    auto* facade = static_cast<CMediaServer*>(CreateMediaServer(nullptr, &sink, &sink, nullptr));
    const int32_t id = facade->NextConnectionId();
    auto* session = new BareSession(facade->MakeContext(id));
    facade->AddConnection(id, session);
    // Connections that never connect: what the session sends on them goes nowhere.
    INetConnection* command = CreateTcpCon(session);
    INetConnection* media = CreateTcpCon(session);
    session->SetCommandConnection(command);
    session->AddMediaConnection(kCamera, 1, media, 0, 0, 1);
    const bool onMedia = (data[0] & 1) != 0;
    size_t at = 1;
    while (at + 2 <= size && facade->FindConnection(id) == session) {
        const size_t n = std::min<size_t>((size_t(data[at]) << 8) | data[at + 1], size - at - 2);
        const std::vector<uint8_t> packet(data + at + 2, data + at + 2 + n);
        at += 2 + n;
        if (onMedia && session->HasMediaConnection(kCamera))
            session->OnReceiveMedia(packet.data(), int(packet.size()), media);
        else
            session->OnReceive(packet.data(), int(packet.size()), command);
    }
    DestroyMediaServer(facade);
    return 0;
}
