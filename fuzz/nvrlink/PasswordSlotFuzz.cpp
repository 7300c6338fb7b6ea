// The NVR password slot as a peer sends it in its search answer (60 bytes, read up to the first
// zero byte): Base64, then DES. Whatever the bytes, the decryption gives whole blocks no longer
// than the slot could hold, and a password enciphered and deciphered comes back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NVRPasswordCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const std::string slot(text, std::find(text, text + std::min<size_t>(size, 60), '\0'));
    const std::string plain = DecryptNVRPassword(slot);
    if (plain.size() % 8 != 0 || plain.size() > slot.size())
        std::abort();

    const std::string password(text, std::min<size_t>(size, 40));
    if (password.empty() || password.find('\0') != std::string::npos)
        return 0;
    const std::string back = DecryptNVRPassword(EncryptNVRPassword(password));
    if (back.substr(0, back.find('\0')) != password)
        std::abort();
    return 0;
}
