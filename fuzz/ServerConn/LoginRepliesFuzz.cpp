// Log-in reply decoders of both server kinds, and the relayed media-connection greeting.
#include "DSLoginMessages.h"
#include "FuzzInput.h"
#include "MSLoginMessages.h"
#include "MediaConnHello.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    const uint8_t* bytes = input.message.data();
    const auto length = uint32_t(input.message.size());
    switch (input.selector % 5) {
    case 0: {
        MSChallenge c;
        DecodeMSChallenge(bytes, length, c);
        break;
    }
    case 1: {
        MSLoginResult r;
        DecodeMSLoginResult(bytes, length, r);
        break;
    }
    case 2: {
        DSChallenge c;
        DecodeDSChallenge(bytes, length, c);
        break;
    }
    case 3: {
        DSLoginResult r;
        DecodeDSLoginResult(bytes, length, r);
        break;
    }
    default: {
        MediaConnHello h;
        DecodeMediaConnHello(bytes, length, h);
        break;
    }
    }
    return 0;
}
