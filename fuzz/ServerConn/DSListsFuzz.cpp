// Directory-server list reply decoders.
#include "DSListReplies.h"
#include "FuzzInput.h"

// One input drives one decoder, with the selector split off so that the message holds only what is
// decoded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    using servermsg_fuzz::DecodeMessage;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    // Selector 27 gives 7 and runs DecodeDSReply88; remainder 9 falls to the default. A further
    // decoder needs a case of its own and a larger divisor, or it is not reached.
    switch (input.selector % 10) {
    case 0: DecodeMessage(DecodeDSDeviceList, input.message); break;
    case 1: DecodeMessage(DecodeDSReply67, input.message); break;
    case 2: DecodeMessage(DecodeDSReply35, input.message); break;
    case 3: DecodeMessage(DecodeDSReply122, input.message); break;
    case 4: DecodeMessage(DecodeDSReply123, input.message); break;
    case 5: DecodeMessage(DecodeDSReply118, input.message); break;
    case 6: DecodeMessage(DecodeDSReply110, input.message); break;
    case 7: DecodeMessage(DecodeDSReply88, input.message); break;
    case 8: DecodeMessage(DecodeDSReply100, input.message); break;
    default: DecodeMessage(DecodeDSReply102, input.message); break;
    }
    return 0;
}
