// Frame-size probes over the bytes as given.
#include "FrameSizeProbes.h"
#include "FuzzInput.h"

// Runs one of four probes on the message, chosen by the selector, and ignores the size found,
// since only the reading of arbitrary bytes is under test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    const uint8_t* bytes = input.message.data();
    const auto length = int64_t(input.message.size());
    int32_t width = 0, height = 0;
    // A selector of 6 leaves 2 and so reaches ProbeThermalSize.
    switch (input.selector % 4) {
    case 0: ProbeMpeg4VolSize(bytes, length, width, height); break;
    case 1: ProbeH264SpsSize(bytes, length, width, height); break;
    case 2: ProbeThermalSize(bytes, length, width, height); break;
    default: ProbeThermalWrapperSize(bytes, length, width, height); break;
    }
    return 0;
}
