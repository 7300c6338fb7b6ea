#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vudo_fuzz {

// Writes the input to a file of this process's own in the temporary folder, for readers that
// take a path; the same file is rewritten for every input, and removed as the process exits.
// Empty when it cannot be written.
std::wstring WriteInputFile(const char* stem, const uint8_t* data, size_t size);

} // namespace vudo_fuzz
