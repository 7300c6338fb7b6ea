#pragma once

#include <string>

// The cipher of the NVR password slot, shared with the NVRs, which put their own password in
// their search answer the same way: the Base64 text of the single-DES ECB encryption of the
// password padded with zero bytes to whole 8-byte blocks. The key is the setting
// "NVRPasswordKey" of the program's settings file (default "k7m2trzd"), read on every call.

// Empty for an empty text or when a block cannot be enciphered.
std::string EncryptNVRPassword(const std::string& password);
// The plain blocks, padding zeros included; empty when the text is empty, is no whole number
// of blocks once decoded, or a block cannot be deciphered.
std::string DecryptNVRPassword(const std::string& slotText);

// The key in use (from the settings, or the default).
std::string NVRPasswordKey();
// Reports a key that is not 8 characters long (DES cuts or pads it, so it matches no NVR's
// slot) as a fault of the settings file; the key is used as it is all the same.
void CheckNVRPasswordKey();
