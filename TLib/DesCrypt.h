#pragma once

#include "CryptResult.h"

#include <string>

// One 8-byte block, ECB, single DES or EDE triple DES. A block that is not exactly 8 bytes gives
// {false, ""} without touching the cipher. Each key is cut to its first 8 bytes or padded with zero
// bytes to 8; parity is not checked. `encrypt` true enciphers, false deciphers.
CryptResult DesCrypt(const std::string& block, const std::string& key, bool encrypt);
CryptResult TripleDes2Crypt(const std::string& block, const std::string& key1, const std::string& key2, bool encrypt);
CryptResult TripleDes3Crypt(const std::string& block, const std::string& key1, const std::string& key2,
                            const std::string& key3, bool encrypt);

CryptResult DesEncrypt(const std::string& block, const std::string& key);
CryptResult DesDecrypt(const std::string& block, const std::string& key);
CryptResult TripleDes2Encrypt(const std::string& block, const std::string& key1, const std::string& key2);
CryptResult TripleDes2Decrypt(const std::string& block, const std::string& key1, const std::string& key2);
CryptResult TripleDes3Encrypt(const std::string& block, const std::string& key1, const std::string& key2,
                              const std::string& key3);
CryptResult TripleDes3Decrypt(const std::string& block, const std::string& key1, const std::string& key2,
                              const std::string& key3);
