/*
 * Hashes the bytes through Md5Digest and keeps the result both raw and as hexadecimal text,
 * leaving the zero-initialised fields untouched on failure.
 */
#include "Md5HexDigest.h"

#include "TLib/Md5Digest.h"

#include <cstring>

namespace ServerConn {

Md5HexDigest::Md5HexDigest(const void* data, size_t length)
{
    const std::optional<std::string> raw = Md5Digest(std::string(static_cast<const char*>(data), length));
    if (!raw)
        return;
    made = true;
    std::memcpy(digest.data(), raw->data(), digest.size());
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < digest.size(); ++i) {
        // High nibble first: a byte 0xA7 at index 1 puts 'a' in text[2] and '7' in text[3].
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
}

std::string Md5HexDigestText(const Md5HexDigest& digest)
{
    return FieldText(digest.text);
}

}  // namespace ServerConn
