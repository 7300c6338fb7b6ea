// Media-server command, recording, alarm and media reply decoders.
#include "FuzzInput.h"
#include "MSCommandReplies.h"
#include "MSMediaPackets.h"
#include "MSRecordReplies.h"

// Gives the message to one decoder per input, chosen by the selector, and ignores what it returns.
// All but the last choice go through DecodeMessage, which deduces the record type from the
// decoder's signature.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    using servermsg_fuzz::DecodeMessage;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    const auto& m = input.message;
    // The modulus has to match the number of choices, default included; a new case without a
    // larger modulus would never be reached.
    switch (input.selector % 23) {
    case 0: DecodeMessage(DecodeMSCameraList, m); break;
    case 1: DecodeMessage(DecodeMSDeviceInfo, m); break;
    case 2: DecodeMessage(DecodeMSQuality, m); break;
    case 3: DecodeMessage(DecodeMSRecordQuality, m); break;
    case 4: DecodeMessage(DecodeMSRedebugInfo, m); break;
    case 5: DecodeMessage(DecodeMSUpdateImage, m); break;
    case 6: DecodeMessage(DecodeMSExInfo, m); break;
    case 7: DecodeMessage(DecodeMSServerOption, m); break;
    case 8: DecodeMessage(DecodeMSCameraCommandReply, m); break;
    case 9: DecodeMessage(DecodeMSIntraCommandReply, m); break;
    case 10: DecodeMessage(DecodeMSPresetSchedule, m); break;
    case 11: DecodeMessage(DecodeMSRecTime, m); break;
    case 12: DecodeMessage(DecodeMSRecDate, m); break;
    case 13: DecodeMessage(DecodeMSRecHour, m); break;
    case 14: DecodeMessage(DecodeMSRecMinu, m); break;
    case 15: DecodeMessage(DecodeMSLogItems, m); break;
    case 16: DecodeMessage(DecodeMSLogAlarm, m); break;
    case 17: DecodeMessage(DecodeMSReply35, m); break;
    case 18: DecodeMessage(DecodeMSReply44, m); break;
    case 19: DecodeMessage(DecodeMSAnalyzeResult, m); break;
    case 20: DecodeMessage(DecodeMSReply38, m); break;
    case 21: DecodeMessage(DecodeMSDeviceAlarm, m); break;
    // This decoder takes an extra 16-bit argument, so it doesn't fit DecodeMessage and is called
    // directly. The selector serves as that argument too, which therefore only takes values that
    // leave 22, such as 22, 45 and 252.
    default: {
        uint32_t value = 0;
        DecodeMSResetBuffer(m.data(), uint32_t(m.size()), uint16_t(input.selector), value);
        break;
    }
    }
    return 0;
}
