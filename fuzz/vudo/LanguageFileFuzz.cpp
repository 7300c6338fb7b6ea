// A language text file of any bytes: detection, block reading and line parsing.
#include "LanguageTextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fmemopen refuses an empty buffer; an empty file holds nothing to read anyway.
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr)
        return 0;
    std::map<std::wstring, std::wstring> table;
    vudo::LanguageTextFile::ReadLines(file, vudo::LanguageTextFile::DetectTextEncoding(file),
                                      [&table](const std::wstring& line) { vudo::LanguageTextFile::ParseLine(line, table); });
    std::fclose(file);
    return 0;
}
