/*
 * Checks how POSIX locale names become Windows language ids, first from names passed in directly,
 * then from the environment variables of the process.
 */
#include "platform/text/language_id.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(LanguageId, OfLocaleNames)
{
    // The country chooses among variants (zh_CN 2052, zh_TW 1028), a codeset or @ suffix does not
    // count, and an unknown language falls back to 1033.
    const struct {
        const char* locale;
        LANGID id;
    } cases[] = {
        {"C", 1033},           {"POSIX", 1033},      {"", 1033},           {"en_US.UTF-8", 1033},
        {"en_GB.UTF-8", 2057}, {"zh_CN.UTF-8", 2052}, {"zh_TW.Big5", 1028}, {"zh", 2052},
        {"ja_JP.eucJP", 1041}, {"ko_KR", 1042},       {"es_ES", 3082},      {"de_AT@euro", 3079},
        {"de_LU", 1031},       {"pt", 2070},          {"xx_YY.UTF-8", 1033}, {"C.UTF-8", 1033},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::LangIdOfLocale(c.locale), c.id) << c.locale;
}

// The variables are read as the C library reads them for messages.
TEST(LanguageId, SystemDefaultFollowsTheEnvironment)
{
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    // An empty optional records a variable that was not set, so the end of the test can unset it
    // again.
    for (Saved& s : saved) {
        if (const char* v = std::getenv(s.name))
            s.value = v;
        unsetenv(s.name);
    }
    // Variables are added from weakest to strongest without clearing the earlier ones, so each new
    // answer proves precedence.
    EXPECT_EQ(GetSystemDefaultLangID(), 1033);
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(GetSystemDefaultLangID(), 2052);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(GetSystemDefaultLangID(), 1041);
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(GetSystemDefaultLangID(), 1033);
    for (const Saved& s : saved) {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
}

}  // namespace
