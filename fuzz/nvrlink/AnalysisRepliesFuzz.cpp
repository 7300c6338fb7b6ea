// The reply decoders of video analysis.
#include "ReplyFuzz.h"

namespace {

constexpr uint16_t kReplyCodes[] = {140, 142, 144, 146, 148, 151};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReplies(data, size, kReplyCodes); }
