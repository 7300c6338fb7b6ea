#include "FuzzFile.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace vudo_fuzz {

std::wstring WriteInputFile(const char* stem, const uint8_t* data, size_t size)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(getpid()));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return {};
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return {};
    return path.wstring();
}

} // namespace vudo_fuzz
