#pragma once

#include <cstdint>
#include <string>

// The text of an NVR result code (0 = success) or of a client code from 1001 on (request
// not sent, no usable server-manager instance, password check failed, image update steps);
// an unknown code gives the "unknown" text with the code filled in as an unsigned decimal.
std::wstring GetCfgErrorText(std::uint32_t code);
