// Intra-command and camera-command reply decoders.
#include "CameraCommands.h"
#include "FuzzInput.h"
#include "IntraCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    using servermsg_fuzz::DecodeMessage;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    const auto& m = input.message;
    // The remainder folds the selector onto the six decoders: 8 gives 2 and runs
    // DecodeIntraTMALInfo. Changing the divisor or the case order sends inputs already collected
    // to other decoders, and the default takes remainder 5.
    switch (input.selector % 6) {
    case 0: DecodeMessage(DecodeIntraMailInfo, m); break;
    case 1: DecodeMessage(DecodeIntraNTPInfo, m); break;
    case 2: DecodeMessage(DecodeIntraTMALInfo, m); break;
    case 3: DecodeMessage(DecodeIntraLinuxTestCmd, m); break;
    case 4: DecodeMessage(DecodeCameraCommandResult, m); break;
    default: DecodeMessage(DecodePresetList, m); break;
    }
    return 0;
}
