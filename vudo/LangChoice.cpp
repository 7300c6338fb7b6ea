#include "LangChoice.h"

#include "LangIdFile.h"

#include "AppPaths.h"

namespace vudo {

namespace {

int g_current = 0;

std::wstring ChoiceFolder() { return GetAppFolderW() + L"/RivozorCfg"; }

} // namespace

int LoadLangID()
{
    int id = 0;
    return ReadLangIdFileW((ChoiceFolder() + L"/LangID.ini").c_str(), &id) ? id : 0;
}

bool SaveLangID(int language_id)
{
    return MakeFolderTreeW(ChoiceFolder()) &&
           WriteLangIdFileW((ChoiceFolder() + L"/LangID.ini").c_str(), static_cast<unsigned>(language_id));
}

int GetCurrentLangID() { return g_current; }

void SetCurrentLangID(int language_id) { g_current = language_id; }

} // namespace vudo
