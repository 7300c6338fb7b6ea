// Log-in reply decoders of both server kinds, and the relayed media-connection greeting.
#include "DSLoginMessages.h"
#include "FuzzInput.h"
#include "MSLoginMessages.h"
#include "MediaConnHello.h"

// Gives the message to one of five decoders through DecodeMessage, which supplies a fresh record
// and ignores the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    using servermsg_fuzz::DecodeMessage;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    const auto& m = input.message;
    // The remainder by 5 picks the decoder, so a selector of 7 leaves 2 and runs
    // DecodeDSChallenge.
    switch (input.selector % 5) {
    case 0: DecodeMessage(DecodeMSChallenge, m); break;
    case 1: DecodeMessage(DecodeMSLoginResult, m); break;
    case 2: DecodeMessage(DecodeDSChallenge, m); break;
    case 3: DecodeMessage(DecodeDSLoginResult, m); break;
    default: DecodeMessage(DecodeMediaConnHello, m); break;
    }
    return 0;
}
