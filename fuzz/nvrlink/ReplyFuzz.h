#pragma once

// Feeds one reply payload to one reply decoder: the first input byte picks the code from
// the family's list, the rest is the payload, as one segment after its header.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "CreateNVRCmdFunc.h"

template <size_t N>
int FuzzReplies(const uint8_t* data, size_t size, const uint16_t (&codes)[N]) {
    if (size < 1 || size > 4096) return 0;
    auto codec = CreateNVRCmdFunc(codes[data[0] % N]);
    try {
        codec->Decode(data + 1, static_cast<uint32_t>(size - 1));
    } catch (const std::exception&) {
        // A refused payload is the expected answer to most inputs.
    }
    return 0;
}
