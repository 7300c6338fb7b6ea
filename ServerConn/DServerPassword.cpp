/*
 * Takes a cipher key from the settings if it has the right form, then turns Base64 text into a
 * password by decoding, zero-padding and deciphering it block by block.
 */
#include "DServerPassword.h"

#include "TLib/Base64.h"
#include "TLib/DesCrypt.h"
#include "TLib/RivozorSettings.h"

#include <algorithm>
#include <vector>

namespace ServerConn {

std::string DServerPasswordKey()
{
    std::string key = ReadRivozorSetting("DServerPasswordKey", "");
    const bool valid = key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                       });
    return valid ? key : std::string();
}

std::string DecipherDServerPassword(const std::string& base64, const std::string& key)
{
    if (base64.empty() || key.empty())
        return {};
    // The decoder takes no capacity: measure first, then decode into a buffer that holds it all.
    const size_t decoded = Base64Decode(nullptr, base64.data(), base64.size());
    // The spare byte keeps the buffer non-empty even when nothing decodes.
    std::vector<uint8_t> buffer(decoded + 1, 0);
    Base64Decode(buffer.data(), base64.data(), base64.size());
    const size_t used = std::min(decoded, kDServerPasswordMax);
    std::string padded(reinterpret_cast<const char*>(buffer.data()), used);
    // The cipher works on whole 8-byte blocks, so a short tail is zero-filled: 13 bytes become 16,
    // while 16 stay 16.
    padded.resize((used + 7) / 8 * 8, '\0');
    std::string plain;
    for (size_t at = 0; at < padded.size(); at += 8) {
        const CryptResult block = DesDecrypt(padded.substr(at, 8), key);
        // One failed block discards what was already deciphered, so the result is never a partial
        // password.
        if (!block.ok)
            return {};
        plain += block.text;
    }
    const size_t zero = plain.find('\0');
    return zero == std::string::npos ? plain : plain.substr(0, zero);
}

}  // namespace ServerConn
