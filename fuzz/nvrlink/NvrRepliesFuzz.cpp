// The reply decoders of the login, group, camera list, recording and system families.
#include "ReplyFuzz.h"

namespace {

constexpr uint16_t kReplyCodes[] = {0,  2,  4,  6,  8,  12, 14, 16, 18, 20, 22, 24, 26, 38,  40,  42,  44,
                                    51, 53, 55, 77, 81, 83, 89, 91, 93, 99, 123, 131, 133, 4098};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReplies(data, size, kReplyCodes); }
