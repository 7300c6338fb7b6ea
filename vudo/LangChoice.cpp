/*
 * Keeps the stored language choice apart from the running one: loading and saving go through the
 * choice file, while the current id lives in a process variable that neither of them touches.
 */
#include "LangChoice.h"

#include "FileOpen.h"
#include "LangIdFile.h"

#include "AppPaths.h"

#include <cerrno>

namespace vudo {

namespace {

int g_current = 0;

std::wstring ChoiceFolder() { return GetAppFolderW() + L"/RivozorCfg"; }
std::wstring ChoiceFile() { return ChoiceFolder() + L"/LangID.ini"; }

} // namespace

int LoadLangID()
{
    int id = 0;
    return ReadLangIdFileW(ChoiceFile().c_str(), &id) ? id : 0;
}

bool SaveLangID(int language_id)
{
    // Cleared first, so that a value left by an earlier call is not taken for this failure's
    // reason; a failure that sets none becomes EIO.
    errno = 0;
    if (MakeFolderTreeW(ChoiceFolder()) && WriteLangIdFileW(ChoiceFile().c_str(), static_cast<unsigned>(language_id)))
        return true;
    if (errno == 0)
        errno = EIO;
    return false;
}

std::string LangIdFileName() { return NativeFilePath(ChoiceFile()); }

int GetCurrentLangID() { return g_current; }

void SetCurrentLangID(int language_id) { g_current = language_id; }

} // namespace vudo
