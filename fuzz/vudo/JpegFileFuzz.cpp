// A JPEG file of any bytes through the reader: header, size cap, components and decoding.
#include "FuzzFile.h"
#include "JpegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = vudo_fuzz::WriteInputFile("fuzz-jpeg", data, size);
    if (path.empty())
        return 0;
    int width = 0, height = 0;
    vudoctstype::ReadJpegSize(path, &width, &height);
    vudoctstype::ReadJpegFile(path, &width, &height);
    return 0;
}
