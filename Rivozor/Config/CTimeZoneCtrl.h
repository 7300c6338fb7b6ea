#pragma once
// The time-zone tables that ship in NVRTimeZones beside the program: regions, countries and
// cities with the zone of each city (tzdata's zone.tab and iso3166.tab), the display texts of
// the names in the UI language, a search over the names and the display form of a zone name.
// Strings are in the ANSI code page; maps are ordered by bytes. UI thread only.

#include <locale.h>

#include <map>
#include <optional>
#include <string>

struct TimeZoneRecord {
    std::string zone;     // such as "Asia/Shanghai"
    std::string comment;  // zone.tab's fourth column, possibly empty
};

using TimeZoneCities = std::map<std::string, TimeZoneRecord>;
using TimeZoneCountries = std::map<std::string, TimeZoneCities>;
using TimeZoneTree = std::map<std::string, TimeZoneCountries>;

class CTimeZoneCtrl {
public:
    // Tables of the program's folder in the current UI language.
    CTimeZoneCtrl();
    // Tables of that program folder (no trailing separator); language 0: the system's default
    // language; none: the current UI language.
    CTimeZoneCtrl(const std::string& program_folder, std::optional<int> language_id);
    virtual ~CTimeZoneCtrl();
    CTimeZoneCtrl(const CTimeZoneCtrl&) = delete;
    CTimeZoneCtrl& operator=(const CTimeZoneCtrl&) = delete;

    // Loads the tables of the subfolder of that name, or of "DefSrvSysVersion" when the name
    // is empty or names no folder; a repeated name loads nothing.
    void SetLanguage(const std::string& folder);

    const TimeZoneTree& GetZoneTree() const { return m_zones; }
    // The zones whose region, country, city or comment contains the text (case ignored for
    // ASCII letters), whole regions and countries when their name matches; valid until the
    // next search.
    const TimeZoneTree& Search(const std::string& text);
    // "region - country - city" translated, or the zone name itself when no city has it.
    std::string GetZoneDisplayName(const std::string& zone) const;
    std::string Translate(const std::string& key) const;
    std::string GetCountryName(const std::string& code) const;
    void AddZone(const std::string& region, const std::string& country, const std::string& city,
                 const std::string& zone, const std::string& comment);

private:
    void LoadIso3166(const std::string& path);
    void LoadZoneTab(const std::string& path);
    void LoadTimezoneXml();
    std::string FindTextFile() const;
    std::string Lower(const std::string& text) const;
    bool Matches(const std::string& key, const std::string& lowered) const;

    TimeZoneTree m_zones;
    TimeZoneTree m_searchResult;
    std::map<std::string, std::string> m_countries;
    std::map<std::string, std::string> m_texts;
    std::string m_folder;
    std::string m_base;
    std::optional<int> m_language;
    // The user's character classification, for trimming and lower-casing, without changing
    // the process's own locale.
    locale_t m_ctype;
};
