// Time-zone texts of any bytes, loaded as the time page loads them, then asked for a text.
#include "CTimeZoneCtrl.h"
#include "ProgramFolder.h"

#include "platform/files/file_problems.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool index = [] {
        const char* text = "<lan><language id=\"9\" name=\"texts.txt\"/></lan>";
        return rivozor_fuzz::WriteProgramFile("NVRTimeZones/timezone.xml", reinterpret_cast<const uint8_t*>(text),
                                              std::strlen(text));
    }();
    if (!index || !rivozor_fuzz::WriteProgramFile("NVRTimeZones/texts.txt", data, size))
        return 0;
    CTimeZoneCtrl zones(rivozor_fuzz::ProgramFolder(), 9);
    zones.SetLanguage("");
    zones.Translate("Europe");
    // Each input is a file of its own: its message is not kept for the next.
    platform::ForgetFileProblems();
    return 0;
}
