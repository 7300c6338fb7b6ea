/*
 * Decodes Base64 by gathering six bits per character and emitting a byte whenever eight are held.
 */
#include "SimBase64.h"

namespace nvrsim {

std::string SimBase64Decode(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t value = alphabet.find(c);
        if (value == std::string::npos) break;
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        // "TWE=" gives 18 bits: two bytes come out and the last two bits are dropped.
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

}  // namespace nvrsim
