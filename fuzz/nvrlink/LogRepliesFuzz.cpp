// The reply decoders of the log.
#include "ReplyFuzz.h"

namespace {

constexpr uint16_t kReplyCodes[] = {105, 107, 113, 115};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReplies(data, size, kReplyCodes); }
