/*
 * Writes a bitmap held in memory as a file header followed by the memory block itself, through a
 * replacing file that takes effect only on commit.
 */
#include "BmpFile.h"

#include "DibFunctions.h"
#include "FileOpen.h"

#include "platform/files/replacing_file.h"

namespace vudoctstype {

bool WriteBmpFile(const BITMAPINFOHEADER* header, const std::wstring& path)
{
    if (header == nullptr)
        return false;
    BITMAPFILEHEADER file_header{};
    file_header.bfType = 0x4D42;
    file_header.bfSize = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + DibImageSize(header);
    file_header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    platform::ReplacingFile file;
    std::FILE* out = file.open(vudo::NativeFilePath(path), platform::ReplacingFile::kOwner);
    if (out == nullptr)
        return false;
    // The info header and rows go out in one write, so the rows must directly follow the header in
    // memory.
    const std::size_t rest = file_header.bfSize - sizeof(BITMAPFILEHEADER);
    if (std::fwrite(&file_header, sizeof(file_header), 1, out) != 1 || std::fwrite(header, 1, rest, out) != rest)
        return false;
    return file.commit();
}

} // namespace vudoctstype
