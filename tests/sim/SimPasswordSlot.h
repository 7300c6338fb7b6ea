#pragma once

#include <string>

namespace nvrsim {

// The password slot an NVR puts in its search answer: Base64 of the DES-ECB encryption of the
// password, zero-padded to whole blocks, under the key shared with the client.
std::string SimPasswordSlot(const std::string& password, const std::string& key = "k7m2trzd");

}  // namespace nvrsim
