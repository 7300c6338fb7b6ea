// A language choice file of any bytes.
#include "FuzzFile.h"
#include "LangIdFile.h"

#include "platform/files/file_problems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = vudo_fuzz::WriteInputFile("fuzz-langid", data, size);
    if (path.empty())
        return 0;
    int id = 0;
    ReadLangIdFileW(path.c_str(), &id);
    // Each input is a file of its own: its message is not kept for the next.
    platform::ForgetFileProblems();
    return 0;
}
