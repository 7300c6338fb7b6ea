// Media-server command, recording and alarm reply decoders.
#include "FuzzInput.h"
#include "MSCommandReplies.h"
#include "MSRecordReplies.h"

namespace {

template <class Out>
void Decode(bool (*decode)(const uint8_t*, uint32_t, Out&), const std::vector<uint8_t>& message)
{
    Out out{};
    decode(message.data(), uint32_t(message.size()), out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    const auto& m = input.message;
    switch (input.selector % 18) {
    case 0: Decode(DecodeMSCameraList, m); break;
    case 1: Decode(DecodeMSDeviceInfo, m); break;
    case 2: Decode(DecodeMSQuality, m); break;
    case 3: Decode(DecodeMSRecordQuality, m); break;
    case 4: Decode(DecodeMSRedebugInfo, m); break;
    case 5: Decode(DecodeMSUpdateImage, m); break;
    case 6: Decode(DecodeMSExInfo, m); break;
    case 7: Decode(DecodeMSServerOption, m); break;
    case 8: Decode(DecodeMSCameraCommandReply, m); break;
    case 9: Decode(DecodeMSIntraCommandReply, m); break;
    case 10: Decode(DecodeMSPresetSchedule, m); break;
    case 11: Decode(DecodeMSRecTime, m); break;
    case 12: Decode(DecodeMSRecDate, m); break;
    case 13: Decode(DecodeMSRecHour, m); break;
    case 14: Decode(DecodeMSRecMinu, m); break;
    case 15: Decode(DecodeMSLogItems, m); break;
    case 16: Decode(DecodeMSLogAlarm, m); break;
    default: Decode(DecodeMSReply35, m); break;
    }
    return 0;
}
