// The on-line and intra command channels' reply dispatch over hostile reply-32 and reply-121
// bodies: an even first byte goes to the on-line channel, an odd one to the intra channel.

#include "IMediaServer.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Turns each input into one reply body and hands it straight to a channel of a media server that
// is created once and kept for the whole process, so channel state can carry over between inputs.
// Intra results come back to this sink, which reads some of the records.
struct IntraSink : IMSIntraCmdSink {
    size_t seen = 0;
    void OnGetMailInfo(int32_t, uint32_t, int32_t, const ServerConn::MailInfoRecord* r) override
    {
        seen += r != nullptr ? r->listCount : 0;
    }
    void OnGetNTPInfo(int32_t, uint32_t, int32_t, const ServerConn::NTPInfoRecord*) override {}
    void OnCtlTMALInfo(int32_t, uint32_t, int32_t, const ServerConn::TMALInfoRecord*) override {}
    void OnGetLinuxTestCmd(int32_t, uint32_t, int32_t, const ServerConn::LinuxTestCmdRecord* r) override
    {
        // The record's length is a field apart from its storage, so both bound the loop: length 10
        // over 4 stored bytes reads 4.
        for (uint32_t i = 0; r != nullptr && i < r->length && i < r->data.size(); ++i)
            seen += r->data[i];
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static platform::Application app(*argc, *argv, platform::Application::Kind::Core);
    NetworkInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static IntraSink intra;
    static IMediaServer* server = CreateMediaServer(nullptr, nullptr, nullptr, &intra);
    const std::vector<uint8_t> body(data + 1, data + size);
    // The upper seven bits become the second argument: 6 gives the on-line channel 3, and 7 gives
    // the intra channel 3.
    if ((data[0] & 1) == 0)
        dynamic_cast<ICameraCommandSink*>(server->GetOnlineCmd())
            ->OnCameraCommandReply(1, data[0] >> 1, body.data(), uint32_t(body.size()));
    else
        dynamic_cast<IIntraCommandSink*>(server->GetIntraCmd())
            ->OnIntraCommandReply(1, data[0] >> 1, body.data(), uint32_t(body.size()));
    return 0;
}
