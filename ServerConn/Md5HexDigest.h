#pragma once

#include "WireFields.h"

#include <cstddef>
#include <string>

namespace ServerConn {

// The MD5 digest of some bytes, raw and as 32 lower-case hexadecimal digits (zero-filled to 64).
struct Md5HexDigest {
    Md5HexDigest(const void* data, size_t length);

    TextField<64> text{};
    ByteField<16> digest{};
    // False where the crypto library could not make it: text and digest are zero, to be sent
    // nowhere.
    bool made = false;
};

std::string Md5HexDigestText(const Md5HexDigest& digest);

}  // namespace ServerConn
