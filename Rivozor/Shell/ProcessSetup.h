#pragma once
// The process set-up that brackets every window: the UI language and its files, the font
// face, the skin pictures and layout, and one server-manager instance, which keeps the network
// library initialised.
// Reference-counted; UI thread only. The language state is fixed at the first ProcessInit.

#include "LangChoice.h"

#include <string>

void ProcessInit();
void ProcessFini();

// The id of the first word "-l<digits>" or "-L<digits>" of the command line (the text after
// the program path), 0 when the first word of that shape has no digits or there is none.
int GetCmdLineLangID();
int GetCmdLineLangID(const std::wstring& arguments);
// Command line, else the choice file, else the system's language; the fallback is 1033.
void InitLanguageId();
// The choice file and the current language id are the framework's (LangChoice.h): the language
// picker below the application reads and writes them too.
using vudo::GetCurrentLangID;
using vudo::LoadLangID;
using vudo::SaveLangID;
bool IsCmdLineLanguage();
void InitUiResources();
void ResetUiResources();

// The font face for a language id, by its primary language.
std::wstring FaceOfLanguage(int language_id);
