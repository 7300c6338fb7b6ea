#include "NVRPasswordCipher.h"

#include "TLib/Base64.h"
#include "TLib/DesCrypt.h"
#include "TLib/RivozorSettings.h"

namespace {

constexpr std::size_t kBlock = 8;
const std::string kKeySetting = "NVRPasswordKey";

}  // namespace

std::string NVRPasswordKey()
{
    return ReadRivozorSetting(kKeySetting, "k7m2trzd");
}

void CheckNVRPasswordKey()
{
    const std::size_t length = NVRPasswordKey().size();
    if (length != kBlock)
        ReportRivozorSetting(kKeySetting, kKeySetting + "= holds " + std::to_string(length) + " characters, not " +
                                              std::to_string(kBlock) + ": no NVR's password slot will match");
}

std::string EncryptNVRPassword(const std::string& password)
{
    if (password.empty())
        return {};
    std::string padded = password;
    padded.resize((padded.size() + kBlock - 1) / kBlock * kBlock, '\0');
    const std::string key = NVRPasswordKey();
    std::string cipher;
    for (std::size_t at = 0; at < padded.size(); at += kBlock) {
        const CryptResult block = DesEncrypt(padded.substr(at, kBlock), key);
        if (!block.ok)
            return {};
        cipher += block.text;
    }
    return Base64EncodeString(cipher);
}

std::string DecryptNVRPassword(const std::string& slotText)
{
    if (slotText.empty())
        return {};
    const std::string cipher = Base64DecodeString(slotText);
    if (cipher.empty() || cipher.size() % kBlock != 0)
        return {};
    const std::string key = NVRPasswordKey();
    std::string plain;
    for (std::size_t at = 0; at < cipher.size(); at += kBlock) {
        const CryptResult block = DesDecrypt(cipher.substr(at, kBlock), key);
        if (!block.ok)
            return {};
        plain += block.text;
    }
    return plain;
}
