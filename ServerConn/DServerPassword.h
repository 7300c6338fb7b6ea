#pragma once

// The media-server password of a reply-110 route: Base64 text of the password enciphered with
// single DES (ECB) under the key of the setting DServerPasswordKey.

#include <string>

namespace ServerConn {

constexpr size_t kDServerPasswordMax = 256;

// The setting's key: exactly 8 characters of a-z and 0-9, else empty.
std::string DServerPasswordKey();

// The deciphered password up to its first zero byte; at most 256 bytes of the decoded text
// are used. Empty for an empty field or an empty key.
std::string DecipherDServerPassword(const std::string& base64, const std::string& key);

}  // namespace ServerConn
