#include "Md5Digest.h"

#include "HexText.h"

#include <mbedtls/md5.h>

std::string Md5Digest(const std::string& bytes)
{
    unsigned char digest[16];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Md5HexUpper(const std::string& bytes)
{
    return DigestToHex(Md5Digest(bytes));
}
