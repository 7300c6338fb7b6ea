#include "ProgramFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace rivozor_fuzz {

namespace {

void RemoveProgramFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ProgramFolder(), ignored);
}

}  // namespace

const std::string& ProgramFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "rivozor-fuzz-XXXXXX").string();
        return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }();
    // Removed with what it holds as the process exits: registered once the folder is made, the
    // removal runs before the name goes.
    [[maybe_unused]] static const bool removed_at_exit = !folder.empty() && std::atexit(&RemoveProgramFolder) == 0;
    return folder;
}

bool WriteProgramFile(const std::string& name, const uint8_t* data, size_t size)
{
    if (ProgramFolder().empty())
        return false;
    const std::filesystem::path path = std::filesystem::path(ProgramFolder()) / name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    return file && std::fwrite(data, 1, size, file.get()) == size;
}

}  // namespace rivozor_fuzz
