#include "Md5Digest.h"

#include "HexText.h"

#include <mbedtls/md.h>

std::string Md5Digest(const std::string& bytes)
{
    unsigned char digest[16];
    // The generic call is the one mbed TLS 2 and 3 spell alike (the MD5 call was renamed in 3).
    mbedtls_md(mbedtls_md_info_from_type(MBEDTLS_MD_MD5), reinterpret_cast<const unsigned char*>(bytes.data()),
               bytes.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Md5HexUpper(const std::string& bytes)
{
    return DigestToHex(Md5Digest(bytes));
}
