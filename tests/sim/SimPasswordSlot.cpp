/*
 * Turns a password into the text of a search answer's password slot. An empty password returns
 * empty text before any cipher work. Otherwise each eight-byte block is enciphered on its own and
 * the joined result is encoded as Base64.
 */
#include "SimPasswordSlot.h"

#include <mbedtls/des.h>

namespace nvrsim {

namespace {

// Three bytes form a 24-bit group read out six bits at a time; n real bytes give n + 1 letters and
// '=' fills the rest. Eight bytes end in a group of two, so the text has 12 characters, the last
// one '='.
std::string Base64(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < n ? static_cast<uint8_t>(bytes[at + i]) : 0);
        for (size_t i = 0; i < 4; ++i)
            text += i <= n ? alphabet[(group >> (18 - 6 * i)) & 63] : '=';
    }
    return text;
}

}  // namespace

std::string SimPasswordSlot(const std::string& password, const std::string& key)
{
    if (password.empty())
        return {};
    std::string plain = password;
    // Rounds up to whole blocks: 6 bytes become 8, while 8 stay 8 with no extra padding block.
    plain.resize((plain.size() + 7) / 8 * 8, '\0');
    // A key shorter than eight bytes is filled up with zeros, and a longer one counts only by its
    // first eight.
    unsigned char keyBytes[8] = {};
    for (size_t i = 0; i < 8 && i < key.size(); ++i)
        keyBytes[i] = static_cast<unsigned char>(key[i]);
    mbedtls_des_context des;
    mbedtls_des_init(&des);
    mbedtls_des_setkey_enc(&des, keyBytes);
    std::string cipher(plain.size(), '\0');
    for (size_t at = 0; at < plain.size(); at += 8)
        mbedtls_des_crypt_ecb(&des, reinterpret_cast<const unsigned char*>(plain.data() + at),
                              reinterpret_cast<unsigned char*>(cipher.data() + at));
    mbedtls_des_free(&des);
    return Base64(cipher);
}

}  // namespace nvrsim
