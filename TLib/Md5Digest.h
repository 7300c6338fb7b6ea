#pragma once

#include <optional>
#include <string>

// The 16-byte MD5 digest (RFC 1321) of every byte of the string. Nothing where the crypto
// library cannot make it (one built without MD5), said on standard error with the library's
// code: a caller sends no digest then, and fails what needed it.
std::optional<std::string> Md5Digest(const std::string& bytes);
// The digest as 32 upper-case hexadecimal digits; nothing where it cannot be made.
std::optional<std::string> Md5HexUpper(const std::string& bytes);
