// A JPEG file of any bytes through the reader: header, size cap, components and decoding.
#include "JpegFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz-jpeg-" + std::to_string(getpid()) + ".jpg")).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    int width = 0, height = 0;
    const std::wstring wide(path.begin(), path.end());
    vudoctstype::ReadJpegSize(wide, &width, &height);
    vudoctstype::ReadJpegFile(wide, &width, &height);
    return 0;
}
