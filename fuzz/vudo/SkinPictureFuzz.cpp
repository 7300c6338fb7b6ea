// A skin picture file of any bytes: the picture reader, its size cap and the decoders behind it.
#include "CSkinPicture.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = vudo_fuzz::WriteInputFile("fuzz-picture", data, size);
    if (path.empty())
        return 0;
    CSkinPicture picture;
    picture.LoadFile(path);
    return 0;
}
