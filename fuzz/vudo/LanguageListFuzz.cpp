// A language list of any bytes, through both of its readers.
#include "FuzzFile.h"
#include "ResConfigMan/CLangConfigMan.h"
#include "language_config.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = vudo_fuzz::WriteInputFile("fuzz-langlist", data, size);
    if (path.empty())
        return 0;
    vudo::language_config(path).get_file_name(1033);
    try {
        ResConfigMan::CLangConfigMan(path).GetCount();
    } catch (const std::runtime_error&) {
        // The picker's reader refuses a list without a language; that is its answer.
    }
    return 0;
}
