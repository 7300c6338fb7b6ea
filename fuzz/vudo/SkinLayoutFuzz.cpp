// A skin layout file of any bytes: modules, element parsers and the control table.
#include "FuzzFile.h"
#include "control_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = vudo_fuzz::WriteInputFile("fuzz-skin", data, size);
    if (path.empty())
        return 0;
    const vudo::control_resource resource(path);
    resource.find(185, 1);
    return 0;
}
