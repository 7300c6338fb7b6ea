/*
 * Turns bytes into Base64 text and back, in memory. The two pointer functions do the work, and the
 * string functions call each of them twice: once with a null destination to learn the size, then
 * again to fill a buffer of that size plus one for the closing NUL. Encoding pads its last group,
 * while decoding accepts whatever it is given and treats the last group apart from the others.
 */
#include "Base64.h"

#include <cstdint>
#include <cstring>

namespace {

// A character's position is its value, so Base64CharValue must stay the exact inverse of this
// order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The three bytes of one group of four character values, invalid values (-1) included: the
// arithmetic is signed on purpose, as stored slots were decoded that way.
void DecodeGroup(const int32_t v[4], unsigned char out[3])
{
    // "TWFu" has the values 19, 22, 5, 46 and gives 77, 97, 110, or "Man"; the casts drop the bits
    // above eight. A value of -1 has all bits set, so as v[3] it makes the third byte 255.
    // Multiplying keeps negative values well defined where a left shift, before C++20, would not.
    out[0] = static_cast<unsigned char>((v[0] * 4) | (v[1] >> 4));
    out[1] = static_cast<unsigned char>((v[1] * 16) | (v[2] >> 2));
    out[2] = static_cast<unsigned char>((v[2] * 64) | v[3]);
}

}  // namespace

int Base64CharValue(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::size_t Base64Encode(char* destination, const void* source, std::size_t length)
{
    const auto* in = static_cast<const unsigned char*>(source);
    if (length == 0) length = in ? std::strlen(reinterpret_cast<const char*>(in)) : 0;
    // Rounds up to whole groups: 1 to 3 bytes give 4 characters, 4 bytes give 8. The destination
    // needs one byte more for the NUL.
    const std::size_t outLength = (length + 2) / 3 * 4;
    if (!destination) return outLength;

    char* out = destination;
    for (std::size_t i = 0; i < length; i += 3) {
        // The last group may hold one or two bytes; the absent ones count as zero bits and their
        // characters become '='. The single byte "M" gives "TQ==".
        const std::size_t take = length - i < 3 ? length - i : 3;
        const uint32_t b0 = in[i];
        const uint32_t b1 = take > 1 ? in[i + 1] : 0;
        const uint32_t b2 = take > 2 ? in[i + 2] : 0;
        const uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        *out++ = kAlphabet[(triple >> 18) & 0x3F];
        *out++ = kAlphabet[(triple >> 12) & 0x3F];
        *out++ = take > 1 ? kAlphabet[(triple >> 6) & 0x3F] : '=';
        *out++ = take > 2 ? kAlphabet[triple & 0x3F] : '=';
    }
    *out = '\0';
    return outLength;
}

std::size_t Base64Decode(void* destination, const char* source, std::size_t length)
{
    if (length == 0) length = source ? std::strlen(source) : 0;
    if (length == 0) {
        if (destination) *static_cast<unsigned char*>(destination) = 0;
        return 0;
    }
    auto* out = static_cast<unsigned char*>(destination);
    std::size_t count = 0;
    auto emit = [&](unsigned char b) {
        if (out) out[count] = b;
        ++count;
    };

    // Leaves one to four characters for the last group, even when the length is a multiple of 4: 8
    // characters give one full group and a rest of 4, 5 give one and a rest of 1.
    const std::size_t fullGroups = length > 4 ? (length - 1) / 4 : 0;
    int32_t v[4];
    unsigned char bytes[3];
    for (std::size_t g = 0; g < fullGroups; ++g) {
        for (int i = 0; i < 4; ++i) v[i] = Base64CharValue(source[g * 4 + i]);
        DecodeGroup(v, bytes);
        for (unsigned char b : bytes) emit(b);
    }

    // "TWE=" gives two bytes, "Ma". Without its padding, "TWE" is filled with a NUL of value -1,
    // which is not '=', so a third byte of 255 follows.
    char last[4] = {0, 0, 0, 0};
    const std::size_t rest = length - fullGroups * 4;
    std::memcpy(last, source + fullGroups * 4, rest);
    for (int i = 0; i < 4; ++i) v[i] = Base64CharValue(last[i]);
    DecodeGroup(v, bytes);
    emit(bytes[0]);
    if (last[1] != '=' && last[2] != '=') emit(bytes[1]);
    if (last[2] != '=' && last[3] != '=') emit(bytes[2]);

    // This byte is not in the count, so the destination must hold count + 1 bytes.
    if (out) out[count] = 0;
    return count;
}

std::string Base64EncodeString(const std::string& bytes)
{
    if (bytes.empty()) return {};
    const std::size_t size = Base64Encode(nullptr, bytes.data(), bytes.size());
    std::string text(size + 1, '\0');
    Base64Encode(text.data(), bytes.data(), bytes.size());
    text.resize(size);
    return text;
}

std::string Base64DecodeString(const std::string& text)
{
    const std::size_t size = Base64Decode(nullptr, text.c_str(), text.size());
    if (size == 0) return {};
    std::string bytes(size + 1, '\0');
    Base64Decode(bytes.data(), text.c_str(), text.size());
    bytes.resize(size);
    return bytes;
}
