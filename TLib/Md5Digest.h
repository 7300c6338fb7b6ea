#pragma once

#include <string>

// The 16-byte MD5 digest (RFC 1321) of every byte of the string.
std::string Md5Digest(const std::string& bytes);
// The digest as 32 upper-case hexadecimal digits.
std::string Md5HexUpper(const std::string& bytes);
