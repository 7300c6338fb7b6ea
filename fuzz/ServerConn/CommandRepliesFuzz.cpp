// Intra-command and camera-command reply decoders.
#include "CameraCommands.h"
#include "FuzzInput.h"
#include "IntraCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ServerConn;
    const auto input = servermsg_fuzz::SplitInput(data, size);
    const uint8_t* bytes = input.message.data();
    const auto length = uint32_t(input.message.size());
    switch (input.selector % 6) {
    case 0: {
        MailInfoRecord r;
        DecodeIntraMailInfo(bytes, length, r);
        break;
    }
    case 1: {
        NTPInfoRecord r;
        DecodeIntraNTPInfo(bytes, length, r);
        break;
    }
    case 2: {
        TMALInfoRecord r;
        DecodeIntraTMALInfo(bytes, length, r);
        break;
    }
    case 3: {
        LinuxTestCmdRecord r;
        DecodeIntraLinuxTestCmd(bytes, length, r);
        break;
    }
    case 4: {
        CameraCommandRecord r;
        DecodeCameraCommandResult(bytes, length, r);
        break;
    }
    default: {
        PresetList r;
        DecodePresetList(bytes, length, r);
        break;
    }
    }
    return 0;
}
