#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rivozor_fuzz {

// A program folder of this process's own in the temporary folder, made on the first call and
// removed with what it holds as the process exits.
const std::string& ProgramFolder();

// Writes the bytes to that file inside the program folder (making its folder); false when it
// cannot be written.
bool WriteProgramFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace rivozor_fuzz
