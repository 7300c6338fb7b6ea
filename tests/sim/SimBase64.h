#pragma once

#include <string>

namespace nvrsim {

// Standard Base64 back to bytes; stops at padding or at the first character outside the alphabet.
std::string SimBase64Decode(const std::string& text);

}  // namespace nvrsim
