#pragma once

#include <string>

// A camera found by the NVR's search reports a 16-byte check value and an 8-byte key; the typed
// password is right when it enciphers the key to that value. Both are raw bytes, zeros included.
constexpr size_t kCamCheckValueBytes = 16;
constexpr size_t kCamCheckKeyBytes = 8;

// True when the check value asks for no password check (empty, or all zero bytes).
bool CamCheckValueEmpty(const std::string& checkValue);

// False for an empty password, one longer than 16 bytes, a key longer than 8 bytes (shorter ones are
// padded with zero bytes) or a check value that is not 16 bytes.
bool CheckCamPassword(const std::string& password, const std::string& checkValue, const std::string& key);
