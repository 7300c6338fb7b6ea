/*
 * Decides whether a typed password matches a camera's check value by running it through DES with
 * the camera's key, in two 8-byte halves.
 */
#include "CamPasswordCheck.h"

#include "TLib/DesCrypt.h"

#include <algorithm>

bool CamCheckValueEmpty(const std::string& checkValue) {
    // all_of is true for an empty range, so an empty value needs no test of its own.
    return std::all_of(checkValue.begin(), checkValue.end(), [](char c) { return c == '\0'; });
}

bool CheckCamPassword(const std::string& password, const std::string& checkValue, const std::string& key) {
    // With the sizes limited here, the resizes below only pad and never cut.
    if (password.empty() || password.size() > kCamCheckValueBytes || key.size() > kCamCheckKeyBytes ||
        checkValue.size() != kCamCheckValueBytes)
        return false;
    std::string p = password;
    p.resize(kCamCheckValueBytes, '\0');
    std::string k = key;
    k.resize(kCamCheckKeyBytes, '\0');
    // Each byte moves up one bit and loses its top bit, so 0x41 becomes 0x82.
    for (char& c : p) c = static_cast<char>(static_cast<unsigned char>(c) << 1);
    const CryptResult first = DesEncrypt(k, p.substr(0, 8));
    const CryptResult second = DesEncrypt(k, p.substr(8, 8));
    if (!first.ok || !second.ok) return false;
    return first.text + second.text == checkValue;
}
