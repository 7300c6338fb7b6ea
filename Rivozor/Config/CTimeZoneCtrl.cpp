/*
 * Builds a tree of time zones by region, country and city from text tables, and answers searches
 * and display names from it. SetLanguage starts the work: it picks a table folder, loads the
 * country names, then the zones that use them, and last the translations. The tree is keyed by the
 * names in the tables, and translation happens only when a name is matched or shown. Search
 * filters a copy of the tree, while GetZoneDisplayName reads the full one. One character-type
 * locale, held by the object, serves both trimming and case folding.
 */
#include "CTimeZoneCtrl.h"

#include "LanguageFileIndex.h"
#include "TLib/AppPaths.h"
#include "TLib/CodePages.h"
#include "LangChoice.h"
#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/files/path_bytes.h"
#include "platform/files/text_file_lines.h"

#include <algorithm>
#include <ctype.h>
#include <wctype.h>

namespace {

// The leading separator lets the table names be appended straight to a folder name; kIndexFile
// needs none because kZoneFolder already ends in one.
const std::string kIso3166 = "\\iso3166.tab";
const std::string kZoneTab = "\\zone.tab";
const std::string kZoneFolder = "\\NVRTimeZones\\";
const std::string kIndexFile = "timezone.xml";
const std::string kDefaultFolder = "DefSrvSysVersion";

// The tables were read line by line into a buffer of this size: no line of them is longer.
constexpr size_t kTabLineMax = 255;
// Text file lines were read into a buffer of this many characters: no text is longer.
constexpr size_t kTextLineMax = 511;

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// Accepts exactly two capital ASCII letters, whatever the locale: "CH" passes, "ch" and "CHE" do
// not.
bool IsCountryCode(const std::string& code)
{
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The field at the position, and the position after the separator run that follows it.
std::string NextField(const std::string& line, size_t& at)
{
    // For "CH<tab>+4723+00832<tab>Europe/Zurich", a start at 0 returns "CH" and leaves the
    // position at 3; the next call returns the coordinates and leaves it at 15. At the end of the
    // line the field is empty and the position stays at the line's size.
    const size_t start = at;
    while (at < line.size() && !IsSeparator(line[at]))
        ++at;
    const std::string field = line.substr(start, at - start);
    while (at < line.size() && IsSeparator(line[at]))
        ++at;
    return field;
}

}  // namespace

CTimeZoneCtrl::CTimeZoneCtrl() : CTimeZoneCtrl(GetAppFolderA(), std::nullopt) {}

// Without a language id, the current program language is asked for each time the text file is
// looked up. The locale made here belongs to the object and is freed by the destructor.
CTimeZoneCtrl::CTimeZoneCtrl(const std::string& program_folder, std::optional<int> language_id)
    : m_base(program_folder + kZoneFolder), m_language(language_id),
      m_ctype(newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr)))
{
    // An environment naming a locale that is not installed leaves the C classification.
    if (m_ctype == static_cast<locale_t>(nullptr))
        m_ctype = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
}

CTimeZoneCtrl::~CTimeZoneCtrl()
{
    if (m_ctype != static_cast<locale_t>(nullptr))
        freelocale(m_ctype);
}

void CTimeZoneCtrl::SetLanguage(const std::string& folder)
{
    if (!m_folder.empty() && m_folder == folder)
        return;
    // The empty name is tested first because m_base alone is a folder too, and its existence would
    // say nothing about the tables.
    m_folder = !folder.empty() && FolderExistsA(m_base + folder) ? folder : kDefaultFolder;
    // Countries must load before zones: LoadZoneTab turns each code into a name as it stores the
    // zone, so in the reverse order the tree would be keyed by bare codes.
    LoadIso3166(m_base + m_folder + kIso3166);
    LoadZoneTab(m_base + m_folder + kZoneTab);
    LoadTimezoneXml();
}

// Each line of a table that is not blank or a comment, trimmed, in the ANSI code page; the
// reader tells a table that does not read, is not text, or holds lines the parser refuses.
template <typename Parse>
static void ReadTabLines(const std::string& path, const std::string& usable, locale_t ctype, const Parse& parse)
{
    platform::ReadLineFile(platform::NativePath(path), {platform::TextFileEncoding::kMarkedOrAnsi, kTabLineMax, usable},
                           [&](const platform::TextLine& line) {
                               if (line.cut)
                                   return platform::LineUse::Bad("longer than " + std::to_string(kTabLineMax) +
                                                                 " characters");
                               // Told by the reader; garbage has no place in the tree.
                               if (line.undecodable)
                                   return platform::LineUse::Skipped();
                               size_t first = 0;
                               size_t last = line.text.size();
                               while (first < last && iswspace_l(static_cast<wint_t>(line.text[first]), ctype))
                                   ++first;
                               while (last > first && iswspace_l(static_cast<wint_t>(line.text[last - 1]), ctype))
                                   --last;
                               // A blank line trims down to first == last. That test must come
                               // first, since the position may then be past the last character.
                               if (first == last || line.text[first] == L'#')
                                   return platform::LineUse::Skipped();
                               return parse(ToString(std::wstring(line.text.substr(first, last - first))));
                           });
}

void CTimeZoneCtrl::LoadIso3166(const std::string& path)
{
    ReadTabLines(path, "line of the form CODE<tab>COUNTRY", m_ctype, [&](const std::string& line) {
        size_t at = 0;
        const std::string code = NextField(line, at);
        // After the code the position stands at the name; if it is at the end of the line, the
        // code stands alone and the line is refused.
        if (!IsCountryCode(code) || at == line.size())
            return platform::LineUse::Bad("not a country code and its name");
        // The rest of the line is taken whole, not as a field, so names with spaces stay in one
        // piece.
        m_countries.emplace(code, line.substr(at));
        return platform::LineUse::Used();
    });
}

void CTimeZoneCtrl::LoadZoneTab(const std::string& path)
{
    ReadTabLines(path, "line of the form CODE<tab>COORDINATES<tab>ZONE", m_ctype, [&](const std::string& line) {
        size_t at = 0;
        const std::string code = NextField(line, at);
        const std::string coordinates = NextField(line, at);
        const std::string zone = NextField(line, at);
        // Whatever follows the zone is the comment, spaces included; it is empty when the line
        // ends after the zone.
        const std::string comment = line.substr(at);
        if (!IsCountryCode(code) || coordinates.empty() || (coordinates[0] != '+' && coordinates[0] != '-') ||
            zone.empty())
            return platform::LineUse::Bad("not a country code, coordinates and a zone");
        const size_t first_slash = zone.find('/');
        // A zone without a region part has no place in the tree.
        if (first_slash == std::string::npos || first_slash == 0)
            return platform::LineUse::Skipped();
        const std::string region = zone.substr(0, first_slash);
        // The city follows the last slash, the region precedes the first.
        // "America/Argentina/Buenos_Aires" gives "America" and "Buenos_Aires"; the middle part
        // survives only in the full zone name kept in the record.
        const std::string city = zone.substr(zone.rfind('/') + 1);
        AddZone(region, GetCountryName(code), city, zone, comment);
        return platform::LineUse::Used();
    });
}

void CTimeZoneCtrl::AddZone(const std::string& region, const std::string& country, const std::string& city,
                            const std::string& zone, const std::string& comment)
{
    // Indexing creates the region and country levels on first use, so neither exists without a
    // city beneath it.
    m_zones[region][country].emplace(city, TimeZoneRecord{zone, comment});
}

std::string CTimeZoneCtrl::FindTextFile() const
{
    const int language = m_language ? *m_language : vudo::GetCurrentLangID();
    return platform::PathBytes(
        FindLanguageFile(platform::PathText(m_base + kIndexFile), platform::PathText(m_base), language));
}

void CTimeZoneCtrl::LoadTimezoneXml()
{
    const std::string path = FindTextFile();
    if (path.empty())
        return;
    const auto trim = [&](std::wstring_view part) {
        size_t first = 0;
        size_t last = part.size();
        while (first < last && iswspace_l(static_cast<wint_t>(part[first]), m_ctype))
            ++first;
        while (last > first && iswspace_l(static_cast<wint_t>(part[last - 1]), m_ctype))
            --last;
        return std::wstring(part.substr(first, last - first));
    };
    const std::string native = platform::NativePath(path);
    const platform::TextFileRead file = platform::ReadLineFile(
        native, {platform::TextFileEncoding::kUtf16LeAfterMark, kTextLineMax, "line of the form key==text"},
        [&](const platform::TextLine& line) {
            if (line.cut)
                return platform::LineUse::Bad("longer than " + std::to_string(kTextLineMax) + " characters");
            // The first "==" divides the line, so "a==b==c" gives the key "a" and the text "b==c".
            // Lines without it are passed over without complaint.
            const size_t equals = line.text.find(L"==");
            if (equals == std::wstring_view::npos)
                return platform::LineUse::Skipped();
            m_texts.emplace(ToString(trim(line.text.substr(0, equals))), ToString(trim(line.text.substr(equals + 2))));
            return platform::LineUse::Used();
        });
    // Checked only for a file that was read, so one that could not be opened does not also draw a
    // complaint about its mark.
    if (file.read && (file.size < 2 || !file.head.starts_with("\xFF\xFE")))
        platform::ReportFileProblem(native, "does not begin with the UTF-16 byte-order mark FF FE");
}

std::string CTimeZoneCtrl::Translate(const std::string& key) const
{
    if (key.empty())
        return {};
    const auto found = m_texts.find(key);
    // A key with no translation stands for itself, so the tree stays readable and searchable
    // without a text file.
    return found == m_texts.end() ? key : found->second;
}

std::string CTimeZoneCtrl::GetCountryName(const std::string& code) const
{
    if (code.empty())
        return {};
    const auto found = m_countries.find(code);
    return found == m_countries.end() ? code : found->second;
}

std::string CTimeZoneCtrl::Lower(const std::string& text) const
{
    std::string lowered = text;
    // The cast to unsigned char matters: bytes above 127 may be negative as char, which tolower_l
    // must not be given.
    for (char& c : lowered)
        c = static_cast<char>(tolower_l(static_cast<unsigned char>(c), m_ctype));
    return lowered;
}

// Compares against the translated text, the one the user sees. The second argument must already be
// lowered; an empty one matches everything, so an empty search returns the whole tree.
bool CTimeZoneCtrl::Matches(const std::string& key, const std::string& lowered) const
{
    return Lower(Translate(key)).find(lowered) != std::string::npos;
}

const TimeZoneTree& CTimeZoneCtrl::Search(const std::string& text)
{
    // Filtering works on a fresh copy, so each search starts from all zones. The returned
    // reference is to this member, and the next call overwrites what it shows.
    m_searchResult = m_zones;
    const std::string lowered = Lower(text);
    for (auto region = m_searchResult.begin(); region != m_searchResult.end();) {
        // A match on a region or country keeps everything beneath it. Without translations, "zur"
        // matches neither "Europe" nor "Switzerland", so the search goes down to the cities and
        // keeps "Zurich"; "switz" keeps every Swiss city.
        if (Matches(region->first, lowered)) {
            ++region;
            continue;
        }
        TimeZoneCountries& countries = region->second;
        for (auto country = countries.begin(); country != countries.end();) {
            if (Matches(country->first, lowered)) {
                ++country;
                continue;
            }
            TimeZoneCities& cities = country->second;
            std::erase_if(cities, [&](const auto& city) {
                return !Matches(city.first, lowered) && !Matches(city.second.comment, lowered);
            });
            // A country that lost all its cities goes, and then a region that lost all its
            // countries. erase returns the next element, which keeps the iterator valid.
            country = cities.empty() ? countries.erase(country) : std::next(country);
        }
        region = countries.empty() ? m_searchResult.erase(region) : std::next(region);
    }
    return m_searchResult;
}

std::string CTimeZoneCtrl::GetZoneDisplayName(const std::string& zone) const
{
    // Scans the full tree, not the last search result, so a filter never hides a name.
    // "Europe/Zurich" gives "Europe - Switzerland - Zurich" when nothing is translated; a zone not
    // in the tree comes back unchanged.
    for (const auto& [region, countries] : m_zones)
        for (const auto& [country, cities] : countries)
            for (const auto& [city, record] : cities)
                if (record.zone == zone)
                    return Translate(region) + " - " + Translate(country) + " - " + Translate(city);
    return zone;
}
