// The reply decoders of disks and firmware upload.
#include "ReplyFuzz.h"

namespace {

constexpr uint16_t kReplyCodes[] = {117, 119, 121, 125, 127, 129, 130, 132};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReplies(data, size, kReplyCodes); }
