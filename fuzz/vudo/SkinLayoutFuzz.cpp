// A skin layout file of any bytes: modules, element parsers and the control table.
#include "control_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz-skin-" + std::to_string(getpid()) + ".xml")).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const vudo::control_resource resource(std::wstring(path.begin(), path.end()));
    resource.find(185, 1);
    return 0;
}
