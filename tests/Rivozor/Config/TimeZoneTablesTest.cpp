// The time-zone tables: the tab readers' line rules, the text file, the search and the display
// names, on small tables that show each rule and on Debian's own tables as the build ships them.
#include "CTimeZoneCtrl.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using vudo::test::TempFolder;

// Builds the raw bytes of a UTF-16 little-endian text file, held in a narrow string so that
// TempFolder can write them. Each code unit becomes two bytes, low byte first: U+4E9A is stored as
// 9A 4E.
std::string Utf16Le(const std::u16string& text)
{
    // The byte order mark, FF FE, which marks the units after it as little-endian.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Each test gets its own program folder holding small tables, one row or line per rule. SetUp only
// writes the files; a test then calls Load to read them in the language it needs.
class SmallTables : public testing::Test {
protected:
    void SetUp() override
    {
        // Creates NVRTimeZones too, the parent folder that holds timezone.xml and the language
        // texts.
        std::filesystem::create_directories(program.path("NVRTimeZones/DefSrvSysVersion"));
        // The US line is padded on both sides; the tree must still file its zones under "United
        // States", without the spaces.
        program.write("NVRTimeZones/DefSrvSysVersion/iso3166.tab",
                      "# code\tname\nCN\tChina\n  US\tUnited States  \nAQ\tAntarctica\n");
        // Of these rows only the UTC one and the one without a code leave no trace in the tree.
        // The second Chicago row would land on the same region, country and city as the first, and
        // McMurdo has no comment column.
        program.write("NVRTimeZones/DefSrvSysVersion/zone.tab",
                      "# comment line\n\n"
                      "CN\t+3114+12128\tAsia/Shanghai\tBeijing Time\n"
                      "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
                      "US\t+415100-0873900\tAmerica/Chicago\tCentral (most areas)\n"
                      "US\t+415100-0873900\tAmerica/Indiana/Chicago\tsecond record of a city\n"
                      "AQ\t-7750+16636\tAntarctica/McMurdo\n"
                      "ZZ\t+0000+00000\tEtc/Nowhere\tunknown code\n"
                      "XX\t+0000+00000\tUTC\tno region\n"
                      "\t+0000+00000\tAsia/Empty\n");
        // The ids are primary language numbers, the low ten bits of a Windows language id: 2052
        // (0x0804) gives 4 and so zh.txt, 1033 (0x0409) gives 9 and so en.txt.
        program.write("NVRTimeZones/timezone.xml",
                      "<lan><language id=\"4\" name=\"zh.txt\"/><language id=\"9\" name=\"en.txt\"/></lan>");
        program.write("NVRTimeZones/zh.txt",
                      Utf16Le(u"Asia == \u4E9A\u6D32\r\nChina==  \u4E2D\u56FD \r\nno separator here\n"
                              u"Shanghai == a == b\r\nChina == second text of a key\r\n"));
    }

    // A second call replaces the tables, so a reference from an earlier call must not be used
    // after it.
    CTimeZoneCtrl& Load(int language)
    {
        tables = std::make_unique<CTimeZoneCtrl>(program.path().string(), language);
        tables->SetLanguage("");
        return *tables;
    }

    // Declared before the tables, so it is destroyed after them.
    TempFolder program;
    std::unique_ptr<CTimeZoneCtrl> tables;
};

TEST_F(SmallTables, TheTreeFollowsTheTabLineRules)
{
    const TimeZoneTree& tree = Load(9).GetZoneTree();
    const TimeZoneRecord& shanghai = tree.at("Asia").at("China").at("Shanghai");
    EXPECT_EQ(shanghai.zone, "Asia/Shanghai");
    EXPECT_EQ(shanghai.comment, "Beijing Time");
    EXPECT_EQ(tree.at("America").at("United States").at("New_York").comment, "Eastern (most areas)");
    // A three-part name keeps its last part as the city; the first record of a city stays.
    EXPECT_EQ(tree.at("America").at("United States").at("Chicago").zone, "America/Chicago");
    // A row that ends after the zone name is kept, with an empty comment.
    EXPECT_EQ(tree.at("Antarctica").at("Antarctica").at("McMurdo").comment, "");
    // A code that iso3166.tab lacks names its own country.
    EXPECT_EQ(tree.at("Etc").at("ZZ").at("Nowhere").zone, "Etc/Nowhere");
    // No region part, no country code: skipped.
    EXPECT_EQ(tree.count("UTC"), 0u);
    // China alone: the Asia/Empty row added no country.
    EXPECT_EQ(tree.at("Asia").size(), 1u);
}

TEST_F(SmallTables, TextsComeFromTheLanguagesFileFirstKeyWinningAndEverythingAfterTheFirstSeparator)
{
    CTimeZoneCtrl& zh = Load(2052);
    // The file is UTF-16 but texts come back as UTF-8: U+4E9A is E4 BA 9A.
    EXPECT_EQ(zh.Translate("Asia"), "\xE4\xBA\x9A\xE6\xB4\xB2");
    EXPECT_EQ(zh.Translate("China"), "\xE4\xB8\xAD\xE5\x9B\xBD");
    EXPECT_EQ(zh.Translate("Shanghai"), "a == b");
    // A name without a text comes back unchanged.
    EXPECT_EQ(zh.Translate("Europe"), "Europe");
    EXPECT_EQ(zh.Translate(""), "");
    EXPECT_EQ(zh.GetZoneDisplayName("Asia/Shanghai"),
              "\xE4\xBA\x9A\xE6\xB4\xB2 - \xE4\xB8\xAD\xE5\x9B\xBD - a == b");
    // A zone missing from the tables is shown by its raw name.
    EXPECT_EQ(zh.GetZoneDisplayName("Mars/Olympus"), "Mars/Olympus");
    // English's file is missing: every name shows untranslated.
    EXPECT_EQ(Load(1033).GetZoneDisplayName("America/Chicago"), "America - United States - Chicago");
}

TEST_F(SmallTables, SearchKeepsMatchingRegionsAndCountriesWholeAndCitiesByNameOrComment)
{
    CTimeZoneCtrl& en = Load(9);
    struct Case {
        const char* text;
        // Compared in order, so these follow the tree's walk: region, then country, then city.
        std::vector<std::string> zones;
    } const cases[] = {
        {"AMERICA", {"America/Chicago", "America/New_York"}},  // a region whole, case ignored
        {"states", {"America/Chicago", "America/New_York"}},   // a country whole
        {"eastern", {"America/New_York"}},                       // the comment alone
        {"mcm", {"Antarctica/McMurdo"}},
        {"", {"America/Chicago", "America/New_York", "Antarctica/McMurdo", "Asia/Shanghai", "Etc/Nowhere"}},
        {"no such place", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> zones;
        for (const auto& [region, countries] : en.Search(c.text))
            for (const auto& [country, cities] : countries)
                for (const auto& [city, record] : cities)
                    zones.push_back(record.zone);
        EXPECT_EQ(zones, c.zones) << c.text;
    }
    EXPECT_EQ(en.GetZoneTree().size(), 4u);  // the search works on a copy
}

TEST(DebianTables, TheShippedTablesLoadAndChineseNamesEveryRegionCountryAndCity)
{
    const std::string program = RIVOZOR_PAGE_PROGRAM_DIR_A;
    CTimeZoneCtrl en(program, 1033);
    en.SetLanguage("");
    const TimeZoneTree& tree = en.GetZoneTree();
    ASSERT_GE(tree.size(), 9u);
    EXPECT_EQ(en.GetZoneDisplayName("Asia/Shanghai"), "Asia - China - Shanghai");
    // The middle part of the zone name is dropped; "Argentina" here is the country found by the
    // row's code.
    EXPECT_EQ(en.GetZoneDisplayName("America/Argentina/Buenos_Aires"), "America - Argentina - Buenos_Aires");

    CTimeZoneCtrl zh(program, 2052);
    zh.SetLanguage("");
    EXPECT_EQ(zh.GetZoneDisplayName("Asia/Shanghai"),
              "\xE4\xBA\x9A\xE6\xB4\xB2 - \xE4\xB8\xAD\xE5\x9B\xBD - \xE4\xB8\x8A\xE6\xB5\xB7");
    for (const auto& [region, countries] : zh.GetZoneTree()) {
        // Translate returns its argument when it has no text, so an equal result means a name the
        // Chinese file lacks.
        EXPECT_NE(zh.Translate(region), region);
        for (const auto& [country, cities] : countries) {
            EXPECT_NE(zh.Translate(country), country);
            for (const auto& [city, record] : cities)
                EXPECT_NE(zh.Translate(city), city) << record.zone;
        }
    }
    EXPECT_FALSE(zh.Search("\xE4\xB8\xAD\xE5\x9B\xBD").empty());  // searched by its Chinese name
    // tzdata's releases spell the apostrophe of a name either way.
    for (const char* name : {"C\xC3\xB4te d'Ivoire", "C\xC3\xB4te d\xE2\x80\x99Ivoire"})
        EXPECT_EQ(zh.Translate(name), "\xE7\xA7\x91\xE7\x89\xB9\xE8\xBF\xAA\xE7\x93\xA6") << name;
}

}  // namespace
