// Media packets: segment headers, single frames and frame lists, each frame classified (which
// rewrites fields in place, inside the frame only).
#include "FuzzInput.h"
#include "MSMediaPackets.h"
#include "MediaFrameInfo.h"

// Decodes the message as a segment header, a single frame or a frame list, as the selector says,
// and classifies the frames of the last two.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    // Not const, because classifying a frame writes into this buffer.
    auto input = servermsg_fuzz::SplitInput(data, size);
    uint8_t* bytes = input.message.data();
    const auto length = uint32_t(input.message.size());
    MediaFrameInfo info;
    switch (input.selector % 4) {
    case 0: {
        MSMediaSegment segment;
        DecodeMSMediaSegmentHeader(bytes, length, segment);
        uint8_t kind;
        GetMSMediaPacketKind(bytes, length, kind);
        break;
    }
    case 1: {
        MSMediaFrame frame;
        // Only a frame the decoder accepted is classified; after a refusal its fields can't be
        // relied on.
        if (DecodeMSMediaFrameHeader(bytes, length, frame))
            GetMediaFrameInfo(frame, info);
        break;
    }
    default: {
        MSMediaFrameList list;
        // Remainder 2 passes 3 and remainder 3 passes 4, so both values get tried.
        if (DecodeMSMediaFrameList(bytes, length, list, input.selector % 4 == 2 ? 3 : 4)) {
            for (const MSMediaFrame& frame : list.frames)
                GetMediaFrameInfo(frame, info);
        }
        break;
    }
    }
    return 0;
}
