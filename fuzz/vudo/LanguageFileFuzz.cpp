// A language text file of any bytes: encoding, line reading and line parsing.
#include "FuzzFile.h"
#include "LanguageTextFile.h"

#include "platform/files/file_problems.h"

#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = vudo_fuzz::WriteInputFile("fuzz-language", data, size);
    if (path.empty())
        return 0;
    std::map<std::wstring, std::wstring> table;
    vudo::LanguageTextFile::Load(path, table);
    // Each input is a file of its own: its message is not kept for the next.
    platform::ForgetFileProblems();
    return 0;
}
