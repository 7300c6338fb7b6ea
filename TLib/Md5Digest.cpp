/*
 * Computes MD5 digests with mbed TLS, raw or as text; a failure is printed once in Md5Digest and
 * passed on as an empty optional.
 */
#include "Md5Digest.h"

#include "HexText.h"

#include <mbedtls/md.h>

#include <cstdio>

std::optional<std::string> Md5Digest(const std::string& bytes)
{
    unsigned char digest[16];
    // The generic call is the one mbed TLS 2 and 3 spell alike (the MD5 call was renamed in 3).
    const int result = mbedtls_md(mbedtls_md_info_from_type(MBEDTLS_MD_MD5),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    // A library built without MD5 has a null description for it, which mbedtls_md refuses with an
    // error code.
    if (result != 0) {
        std::fprintf(stderr, "rivozor: the crypto library cannot make an MD5 digest (mbed TLS error -0x%04X)\n",
                     static_cast<unsigned>(-result));
        return std::nullopt;
    }
    // The explicit length keeps zero bytes inside the digest.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::optional<std::string> Md5HexUpper(const std::string& bytes)
{
    const std::optional<std::string> digest = Md5Digest(bytes);
    return digest ? std::optional<std::string>(DigestToHex(*digest)) : std::nullopt;
}
