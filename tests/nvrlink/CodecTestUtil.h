/*
 * Turns readable test data into payload bytes and runs codecs on them for the tests. Hex, Text,
 * Zeros and Cat build payloads, and Decode and Encode hide the codec's raw pointers and lengths.
 */
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "CNVRCmdFunc.h"

namespace nvrtest {

// "B2 00 01" -> bytes; spaces are ignored.
inline std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    // Digits are taken in pairs, so a last odd one is dropped: "B2 0" gives just B2. A pair that
    // does not start with a hex digit makes stoul throw.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const uint8_t* data, uint32_t length) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (uint32_t i = 0; i < length; ++i) {
        if (i) out += ' ';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Decodes as the transport does: any exception is a null result.
template <class Reply>
const Reply* Decode(CNVRCmdFunc& codec, const std::vector<uint8_t>& payload) {
    try {
        // The cast is not checked, so Reply must be the type this codec produces. The caller gets
        // a plain pointer and must not delete it.
        return static_cast<const Reply*>(codec.Decode(payload.data(), static_cast<uint32_t>(payload.size())));
    } catch (const std::exception&) {
        return nullptr;
    }
}

template <class Request>
std::vector<uint8_t> Encode(CNVRCmdFunc& codec, const Request& request) {
    uint32_t length = 0;
    const uint8_t* data = codec.Encode(&request, length);
    if (data == nullptr) return {};
    // The bytes are copied out, so a result stays valid when the same codec encodes again.
    return std::vector<uint8_t>(data, data + length);
}

inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Parentheses matter here: braces would make a vector of two bytes, n and 0.
inline std::vector<uint8_t> Zeros(size_t n) { return std::vector<uint8_t>(n, 0); }

inline std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace nvrtest
