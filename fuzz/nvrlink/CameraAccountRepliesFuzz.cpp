// The reply decoders of camera configuration, the dynamic camera list, camera connection and accounts.
#include "ReplyFuzz.h"

namespace {

constexpr uint16_t kReplyCodes[] = {10, 28, 30, 32, 34, 36, 61, 63, 79, 87, 136, 138};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReplies(data, size, kReplyCodes); }
