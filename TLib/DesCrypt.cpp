/*
 * Enciphers or deciphers a single 8-byte block with mbedTLS. The Crypt functions lay their keys
 * end to end with KeyMaterial and hand that buffer to RunBlock, together with the library calls
 * that fit the number of keys; the Encrypt and Decrypt functions only fix the direction. No state
 * is kept between calls and no block is chained to another, so the same block under the same keys
 * gives the same output.
 */
#include "DesCrypt.h"

#include <mbedtls/des.h>

#include <array>
#include <initializer_list>

namespace {

constexpr std::size_t kBlockSize = 8;

// The keys laid end to end, each cut or zero-padded to 8 bytes.
template <std::size_t N>
std::array<unsigned char, N * kBlockSize> KeyMaterial(std::initializer_list<const std::string*> keys)
{
    // N must equal the number of keys in the list, because it alone fixes the size of the buffer.
    // The zero fill made here is what pads short keys.
    std::array<unsigned char, N * kBlockSize> material{};
    std::size_t offset = 0;
    for (const std::string* key : keys) {
        for (std::size_t i = 0; i < kBlockSize && i < key->size(); ++i)
            material[offset + i] = static_cast<unsigned char>((*key)[i]);
        // Moves on by a whole block even after a short key, so each key starts at a multiple of 8:
        // with "abc" first, bytes 3 to 7 stay zero and the second key begins at byte 8.
        offset += kBlockSize;
    }
    return material;
}

// Keys the cipher for one direction and runs it over one block; every variant goes through here.
template <typename Context>
CryptResult RunBlock(const std::string& block, const unsigned char* key, bool encrypt,
                     void (*init)(Context*), void (*release)(Context*),
                     int (*setKeyEnc)(Context*, const unsigned char*), int (*setKeyDec)(Context*, const unsigned char*),
                     int (*crypt)(Context*, const unsigned char*, unsigned char*))
{
    // Checked before the context exists, so this return has nothing to release.
    if (block.size() != kBlockSize) return {};
    Context ctx;
    init(&ctx);
    unsigned char out[kBlockSize];
    // The && keeps the cipher from running when the key could not be set; both library calls
    // report success as 0.
    const bool ok = (encrypt ? setKeyEnc : setKeyDec)(&ctx, key) == 0 &&
                    crypt(&ctx, reinterpret_cast<const unsigned char*>(block.data()), out) == 0;
    // Runs on success and failure alike, so it must stay ahead of the returns below.
    release(&ctx);
    if (!ok) return {};
    // The length is given explicitly because the output may contain zero bytes.
    return {true, std::string(reinterpret_cast<const char*>(out), kBlockSize)};
}

// The library declares its key arguments as fixed-size arrays; these adapt them to plain pointers.
int Des3Set2KeyEnc(mbedtls_des3_context* c, const unsigned char* k) { return mbedtls_des3_set2key_enc(c, k); }
int Des3Set2KeyDec(mbedtls_des3_context* c, const unsigned char* k) { return mbedtls_des3_set2key_dec(c, k); }
int Des3Set3KeyEnc(mbedtls_des3_context* c, const unsigned char* k) { return mbedtls_des3_set3key_enc(c, k); }
int Des3Set3KeyDec(mbedtls_des3_context* c, const unsigned char* k) { return mbedtls_des3_set3key_dec(c, k); }
int DesSetKeyEnc(mbedtls_des_context* c, const unsigned char* k) { return mbedtls_des_setkey_enc(c, k); }
int DesSetKeyDec(mbedtls_des_context* c, const unsigned char* k) { return mbedtls_des_setkey_dec(c, k); }
int DesEcb(mbedtls_des_context* c, const unsigned char* in, unsigned char* out) { return mbedtls_des_crypt_ecb(c, in, out); }
int Des3Ecb(mbedtls_des3_context* c, const unsigned char* in, unsigned char* out) { return mbedtls_des3_crypt_ecb(c, in, out); }

}  // namespace

CryptResult DesCrypt(const std::string& block, const std::string& key, bool encrypt)
{
    const auto material = KeyMaterial<1>({&key});
    return RunBlock<mbedtls_des_context>(block, material.data(), encrypt, mbedtls_des_init, mbedtls_des_free,
                                         DesSetKeyEnc, DesSetKeyDec, DesEcb);
}

CryptResult TripleDes2Crypt(const std::string& block, const std::string& key1, const std::string& key2, bool encrypt)
{
    // 16 bytes, key1 at 0 and key2 at 8. The library uses the first key again for the third pass.
    const auto material = KeyMaterial<2>({&key1, &key2});
    return RunBlock<mbedtls_des3_context>(block, material.data(), encrypt, mbedtls_des3_init, mbedtls_des3_free,
                                          Des3Set2KeyEnc, Des3Set2KeyDec, Des3Ecb);
}

CryptResult TripleDes3Crypt(const std::string& block, const std::string& key1, const std::string& key2,
                            const std::string& key3, bool encrypt)
{
    // 24 bytes, with the keys at 0, 8 and 16 in the order of the enciphering passes.
    const auto material = KeyMaterial<3>({&key1, &key2, &key3});
    return RunBlock<mbedtls_des3_context>(block, material.data(), encrypt, mbedtls_des3_init, mbedtls_des3_free,
                                          Des3Set3KeyEnc, Des3Set3KeyDec, Des3Ecb);
}

CryptResult DesEncrypt(const std::string& block, const std::string& key) { return DesCrypt(block, key, true); }
CryptResult DesDecrypt(const std::string& block, const std::string& key) { return DesCrypt(block, key, false); }

CryptResult TripleDes2Encrypt(const std::string& block, const std::string& key1, const std::string& key2)
{
    return TripleDes2Crypt(block, key1, key2, true);
}

CryptResult TripleDes2Decrypt(const std::string& block, const std::string& key1, const std::string& key2)
{
    return TripleDes2Crypt(block, key1, key2, false);
}

CryptResult TripleDes3Encrypt(const std::string& block, const std::string& key1, const std::string& key2,
                              const std::string& key3)
{
    return TripleDes3Crypt(block, key1, key2, key3, true);
}

CryptResult TripleDes3Decrypt(const std::string& block, const std::string& key1, const std::string& key2,
                              const std::string& key3)
{
    return TripleDes3Crypt(block, key1, key2, key3, false);
}
