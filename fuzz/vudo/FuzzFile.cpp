/*
 * Puts one fuzz input on disk under a path that is chosen at the first call and kept until the
 * process exits.
 */
#include "FuzzFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace vudo_fuzz {

namespace {

// The one file this process writes, rewritten for every input.
std::filesystem::path& InputPath()
{
    static std::filesystem::path path;
    return path;
}

void RemoveInputFile()
{
    std::error_code ignored;
    std::filesystem::remove(InputPath(), ignored);
}

}  // namespace

std::wstring WriteInputFile(const char* stem, const uint8_t* data, size_t size)
{
    std::filesystem::path& path = InputPath();
    // Only the first call fixes the name and registers the removal; later stems have no effect.
    if (path.empty()) {
        path = std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(getpid()));
        std::atexit(&RemoveInputFile);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return {};
    const bool written = std::fwrite(data, 1, size, file) == size;
    // fclose comes first in the test, so the file is closed even after a short write.
    if (std::fclose(file) != 0 || !written)
        return {};
    return path.wstring();
}

}  // namespace vudo_fuzz
