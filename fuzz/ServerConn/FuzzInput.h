#pragma once

// The first input byte picks a decoder of the family; the rest is the message. The message
// is copied into a block of exactly its length so that the sanitizers see any read past it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace servermsg_fuzz {

struct FuzzInput {
    uint8_t selector = 0;
    std::vector<uint8_t> message;
};

inline FuzzInput SplitInput(const uint8_t* data, size_t size)
{
    FuzzInput input;
    if (size == 0)
        return input;
    input.selector = data[0];
    input.message.assign(data + 1, data + size);
    return input;
}

// Runs one decoder of the family over the message into a fresh record; what it decodes is
// of no interest, only that it neither crashes nor reads past the message.
template <class Out>
void DecodeMessage(bool (*decode)(const uint8_t*, uint32_t, Out&), const std::vector<uint8_t>& message)
{
    Out out{};
    decode(message.data(), uint32_t(message.size()), out);
}

}  // namespace servermsg_fuzz
