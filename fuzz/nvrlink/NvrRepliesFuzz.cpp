// Feeds one reply payload to one reply decoder: the first input byte picks the code,
// the rest is the payload, as one segment after its header.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>

#include "CreateNVRCmdFunc.h"

namespace {

constexpr uint16_t kReplyCodes[] = {0,  2,  4,  6,  8,  12, 14, 16, 18, 20, 22, 24, 26, 38,  40,  42,  44,
                                    51, 53, 55, 77, 81, 83, 89, 91, 93, 99, 123, 131, 133, 4098};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const uint16_t code = kReplyCodes[data[0] % std::size(kReplyCodes)];
    auto codec = CreateNVRCmdFunc(code);
    try {
        codec->Decode(data + 1, static_cast<uint32_t>(size - 1));
    } catch (const std::exception&) {
        // A refused payload is the expected answer to most inputs.
    }
    return 0;
}
