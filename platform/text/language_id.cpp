/*
 * Turns a POSIX locale name into a Windows language id. GetSystemDefaultLangID takes the value of
 * the first environment variable that is set and not empty, and LangIdOfLocale strips that name
 * and looks it up in a fixed table, first whole and then by language alone. Nothing is cached, so
 * each call reads the environment again.
 */
#include "platform/text/language_id.h"

#include <cstdlib>
#include <string_view>

namespace {

struct LocaleId {
    std::string_view name;  // language, or language_COUNTRY
    LANGID id;
};

// The language alone comes first for each language: it is the id when the country is not listed.
constexpr LocaleId kLocales[] = {
    {"ar", 0x0401}, {"ar_EG", 0x0C01}, {"ar_SA", 0x0401},
    {"cs", 0x0405}, {"cs_CZ", 0x0405},
    {"da", 0x0406}, {"da_DK", 0x0406},
    {"de", 0x0407}, {"de_AT", 0x0C07}, {"de_CH", 0x0807}, {"de_DE", 0x0407},
    {"el", 0x0408}, {"el_GR", 0x0408},
    {"en", 0x0409}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_GB", 0x0809}, {"en_IE", 0x1809},
    {"en_IN", 0x4009}, {"en_NZ", 0x1409}, {"en_US", 0x0409}, {"en_ZA", 0x1C09},
    {"es", 0x0C0A}, {"es_AR", 0x2C0A}, {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_US", 0x540A},
    {"fi", 0x040B}, {"fi_FI", 0x040B},
    {"fr", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_FR", 0x040C},
    {"he", 0x040D}, {"he_IL", 0x040D},
    {"hu", 0x040E}, {"hu_HU", 0x040E},
    {"id", 0x0421}, {"id_ID", 0x0421},
    {"it", 0x0410}, {"it_CH", 0x0810}, {"it_IT", 0x0410},
    {"ja", 0x0411}, {"ja_JP", 0x0411},
    {"ko", 0x0412}, {"ko_KR", 0x0412},
    {"nb", 0x0414}, {"nb_NO", 0x0414},
    {"nl", 0x0413}, {"nl_BE", 0x0813}, {"nl_NL", 0x0413},
    {"pl", 0x0415}, {"pl_PL", 0x0415},
    {"pt", 0x0816}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816},
    {"ro", 0x0418}, {"ro_RO", 0x0418},
    {"ru", 0x0419}, {"ru_RU", 0x0419},
    {"sk", 0x041B}, {"sk_SK", 0x041B},
    {"sv", 0x041D}, {"sv_SE", 0x041D},
    {"th", 0x041E}, {"th_TH", 0x041E},
    {"tr", 0x041F}, {"tr_TR", 0x041F},
    {"uk", 0x0422}, {"uk_UA", 0x0422},
    {"vi", 0x042A}, {"vi_VN", 0x042A},
    {"zh", 0x0804}, {"zh_CN", 0x0804}, {"zh_HK", 0x0C04}, {"zh_MO", 0x1404}, {"zh_SG", 0x1004},
    {"zh_TW", 0x0404},
};

constexpr LANGID kEnglishUnitedStates = 0x0409;

const LocaleId* Find(std::string_view name)
{
    for (const LocaleId& entry : kLocales) {
        // Names compare whole and with case: "en" does not match "en_GB", nor does "EN_gb".
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

}  // namespace

namespace platform {

LANGID LangIdOfLocale(const char* name)
{
    // A null name becomes the empty one, which is not in the table and so ends at the default.
    std::string_view locale = name != nullptr ? name : "";
    // Code set and modifier do not change the language: "zh_CN.UTF-8", "de_DE@euro".
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (const LocaleId* exact = Find(locale))
        return exact->id;
    // "de_LU" is not listed, so its part before the underscore, "de", gives 0x0407. Without an
    // underscore, find gives npos and the same name is looked up again.
    if (const LocaleId* language = Find(locale.substr(0, locale.find('_'))))
        return language->id;
    return kEnglishUnitedStates;
}

}  // namespace platform

LANGID GetSystemDefaultLangID()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. A value that is not empty ends the search even when
        // the table lacks it: LC_ALL=C gives 0x0409 although LANG is de_DE.
        if (value != nullptr && *value != '\0')
            return platform::LangIdOfLocale(value);
    }
    return kEnglishUnitedStates;
}
