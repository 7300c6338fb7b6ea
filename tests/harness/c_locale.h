#pragma once
// The program as a session under LANG=C starts it (a minimal desktop, a cron job, ssh from a
// machine without the locale): while an UnderCLocale lasts, the process's environment names the
// C locale (LANG=C, no LC_ALL or LC_CTYPE above it), and CP_ACP stands for the code set that
// environment names, read as a start reads it. (The platform reads it once a process, and the
// tests' main has fixed a UTF-8 locale before that.)

#include "platform/text/codepage.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace testharness {

class UnderCLocale {
public:
    UnderCLocale()
    {
        for (Saved& variable : saved_) {
            if (const char* value = std::getenv(variable.name))
                variable.value = value;
            unsetenv(variable.name);
        }
        setenv("LANG", "C", 1);
        std::string code_set = "UTF-8";
        if (locale_t named = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
            code_set = nl_langinfo_l(CODESET, named);
            freelocale(named);
        }
        platform::SetAnsiCodeSetForTests(code_set);
    }
    ~UnderCLocale()
    {
        platform::SetAnsiCodeSetForTests("");
        for (const Saved& variable : saved_) {
            if (variable.value)
                setenv(variable.name, variable.value->c_str(), 1);
            else
                unsetenv(variable.name);
        }
    }
    UnderCLocale(const UnderCLocale&) = delete;
    UnderCLocale& operator=(const UnderCLocale&) = delete;

    // That the locale's code set has no Chinese: what makes a name read in it unreadable.
    static bool LacksChinese() { return platform::DecodeCodePage(CP_ACP, "\xE4\xB8\xAD") != L"\u4E2D"; }

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved_[3] = {{"LC_ALL", {}}, {"LC_CTYPE", {}}, {"LANG", {}}};
};

}  // namespace testharness
