// The reply decoders of holidays and configuration backup.
#include "ReplyFuzz.h"

namespace {

constexpr uint16_t kReplyCodes[] = {65, 67, 153, 155};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReplies(data, size, kReplyCodes); }
