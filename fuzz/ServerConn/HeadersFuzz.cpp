// Packet header readers.
#include "FuzzInput.h"
#include "PacketHeader50.h"
#include "PacketHeader5A.h"
#include "PacketHeader90.h"
#include "PacketHeaderB0.h"

// Hands the message to one of four header readers, chosen by the selector, and drops the header it
// fills in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = servermsg_fuzz::SplitInput(data, size);
    // An empty message goes in as a null pointer with length 0, so a reader has to check the
    // length before it touches the bytes.
    const uint8_t* bytes = input.message.empty() ? nullptr : input.message.data();
    const auto length = uint32_t(input.message.size());
    switch (input.selector % 4) {
    case 0: {
        ServerConn::PacketHeaderB0 h;
        ServerConn::GetPacketHeaderB0(bytes, length, h);
        break;
    }
    case 1: {
        ServerConn::PacketHeader5A h;
        ServerConn::GetPacketHeader5A(bytes, length, h);
        break;
    }
    case 2: {
        ServerConn::PacketHeader90 h;
        ServerConn::GetPacketHeader90(bytes, length, h);
        break;
    }
    default: {
        ServerConn::PacketHeader50 h;
        ServerConn::GetPacketHeader50(bytes, length, h);
        break;
    }
    }
    return 0;
}
