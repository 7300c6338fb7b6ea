// The reply decoders of interfaces, routes, time server and clock.
#include "ReplyFuzz.h"

namespace {

constexpr uint16_t kReplyCodes[] = {69, 71, 73, 75, 95, 97, 101, 103};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReplies(data, size, kReplyCodes); }
