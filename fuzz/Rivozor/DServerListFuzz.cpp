// A directory-server list of any bytes, read as the pages read it: the index names it for
// English, and every name the list gives is looked up both ways.
#include "CDServer.h"
#include "ProgramFolder.h"

#include "platform/files/file_problems.h"
#include "platform/text/codepage.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool index = [] {
        const char* text = "<lan><language id=\"9\" name=\"list.ini\"/></lan>";
        return rivozor_fuzz::WriteProgramFile("DServer/DServer.xml", reinterpret_cast<const uint8_t*>(text),
                                              std::strlen(text));
    }();
    if (!index || !rivozor_fuzz::WriteProgramFile("DServer/list.ini", data, size))
        return 0;
    const CDServer list(platform::DecodeCodePage(CP_UTF8, rivozor_fuzz::ProgramFolder()), 9);
    std::vector<std::wstring> names;
    list.GetNames(names);
    for (const std::wstring& name : names)
        list.GetNameByUrl(list.GetUrlByName(name));
    // Each input is a file of its own: its message is not kept for the next.
    platform::ForgetFileProblems();
    return 0;
}
