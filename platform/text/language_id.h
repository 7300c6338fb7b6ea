#pragma once
// The system's language as a Windows language id, from the locale the environment names for
// messages (LC_ALL, then LC_MESSAGES, then LANG, as the C library reads them).

#include "platform/core/win32_types.h"

using LANGID = WORD;

// "C", "POSIX" or no locale: 1033 (English, United States). A language without its country
// takes its usual country's id; a language not in the table gives 1033 too.
LANGID GetSystemDefaultLangID();

namespace platform {

// The id of a locale name such as "zh_CN.UTF-8" or "de_AT@euro" (see above).
LANGID LangIdOfLocale(const char* name);

}  // namespace platform
