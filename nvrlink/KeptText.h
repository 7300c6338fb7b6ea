#pragma once

#include <cstdint>
#include <cstring>

// Copies a request's text into the codec's own buffer (which holds at least length
// bytes) so that the kept request outlives the caller's record.
inline const uint8_t* KeepText(const uint8_t* text, uint32_t length, uint8_t* buffer) {
    if (length != 0) std::memcpy(buffer, text, length);
    return buffer;
}
