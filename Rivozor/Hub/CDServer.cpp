/*
 * Loads the directory servers of one language into two lookup maps and a list of names. The
 * constructor lets the index file pick the language's list, and Load reads the "server_N" sections
 * in rising order up to the count in [main]. Mistakes in the file are reported, but the entries
 * that can be used are still taken. After loading, the getters only read the three containers.
 */
#include "CDServer.h"

#include "LanguageFileIndex.h"
#include "TLib/AppPaths.h"
#include "LangChoice.h"
#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/files/path_bytes.h"
#include "platform/files/private_profile.h"
#include "platform/text/codepage.h"

#include <set>

namespace {

const std::wstring kIndexFile = L"DServer\\DServer.xml";
const std::wstring kFolder = L"DServer\\";
const std::wstring kMainSection = L"main";
const std::wstring kCountKey = L"servernum";
const std::wstring kSectionPrefix = L"server_";
const std::wstring kNameKey = L"name";
const std::wstring kUrlKey = L"url";

// The private-profile functions read at most this many characters of a value.
constexpr size_t kValueLimit = 259;

// The N of every section "server_N" the file holds, N as the entries are looked up (decimal,
// no padding): no entry lies elsewhere, whatever the count says.
std::set<UINT> ServerSections(const platform::PrivateProfile& list)
{
    std::set<UINT> numbers;
    for (const std::wstring& section : list.Sections()) {
        if (!section.starts_with(kSectionPrefix))
            continue;
        const std::wstring digits = section.substr(kSectionPrefix.size());
        const UINT number = platform::PrivateProfile::Number(digits);
        // Turning the number back into text rejects other spellings: "server_07" is left out,
        // since 7 is written "7". Zero is left out as well.
        if (number != 0 && digits == std::to_wstring(number))
            numbers.insert(number);
    }
    return numbers;
}

std::string Narrow(const std::wstring& text) { return platform::EncodeCodePage(CP_UTF8, text); }

}  // namespace

CDServer& CDServer::Instance()
{
    // The folder and language are read on the first call only; a later change of language does not
    // reload the list.
    static CDServer list(GetAppFolderW(), vudo::GetCurrentLangID());
    return list;
}

CDServer::CDServer(const std::wstring& program_folder, int language_id)
{
    const std::wstring folder = program_folder + L"\\" + kFolder;
    Load(FindLanguageFile(program_folder + L"\\" + kIndexFile, folder, language_id));
}

CDServer::~CDServer() = default;

// The containers are emptied first, so an empty path leaves an empty list rather than the previous
// one.
void CDServer::Load(const std::wstring& list_file)
{
    m_urlToName.clear();
    m_nameToUrl.clear();
    m_names.clear();
    if (list_file.empty())
        return;
    const std::string native = platform::NativePath(platform::PathBytes(list_file));
    // A list of many servers with long values is one file to mend, told once.
    const platform::FileProblemRead read(native);
    const platform::PrivateProfile list(list_file, kValueLimit);
    const std::optional<platform::PrivateProfile::Value> count_value = list.Find(kMainSection, kCountKey);
    // A missing count is taken as 0, and then no section is read.
    const UINT count = count_value ? platform::PrivateProfile::Number(count_value->text) : 0;
    // The reader has told a file that does not read.
    if (list.why().empty() && !count_value)
        platform::ReportFileProblem(native, "holds no " + Narrow(kCountKey) + "= in [" + Narrow(kMainSection) + "]");
    const std::set<UINT> sections = ServerSections(list);
    // The set is sorted, so its last element is the highest section number.
    const UINT last = sections.empty() ? 0 : *sections.rbegin();
    // With servernum=5 and sections 1 to 3, 5 is above 3 and is reported, yet the loop below still
    // takes all three. A count below the last section is not reported; it simply ends the loop
    // early.
    if (count_value && (count_value->text.empty() || count_value->text[0] < L'0' || count_value->text[0] > L'9' ||
                        count > last))
        platform::ReportFileProblem(native, "line " + std::to_string(count_value->line) + ": " + Narrow(kCountKey) +
                                                "=" + Narrow(count_value->text) + " does not fit the last section, " +
                                                Narrow(kSectionPrefix) + std::to_string(last));
    // Gaps in the numbering do no harm, because only sections that exist are visited.
    for (const UINT i : sections) {
        if (i > count)
            break;
        const std::wstring section = kSectionPrefix + std::to_wstring(i);
        const auto url_value = list.Find(section, kUrlKey);
        const std::wstring url = url_value ? url_value->text : std::wstring();
        // An entry without an address is passed over before its name is read.
        if (url.empty())
            continue;
        const auto name_value = list.Find(section, kNameKey);
        // A value that was cut is reported but still used in its shortened form.
        for (const auto& [key, value] : {std::pair{&kUrlKey, url_value}, std::pair{&kNameKey, name_value}}) {
            if (value && value->cut)
                platform::ReportFileProblem(native, "line " + std::to_string(value->line) + ": " + Narrow(*key) +
                                                        "= holds more than " + std::to_string(kValueLimit) +
                                                        " characters");
        }
        std::wstring name = name_value ? name_value->text : std::wstring();
        if (name.empty())
            name = url;
        // emplace keeps the first entry of a repeated address or name, while m_names receives
        // every one.
        m_urlToName.emplace(url, name);
        m_nameToUrl.emplace(name, url);
        m_names.push_back(name);
    }
}

size_t CDServer::GetNames(std::vector<std::wstring>& names) const
{
    names = m_names;
    return names.size();
}

std::wstring CDServer::GetUrlByName(const std::wstring& name) const
{
    const auto found = m_nameToUrl.find(name);
    return found == m_nameToUrl.end() ? std::wstring() : found->second;
}

std::wstring CDServer::GetNameByUrl(const std::wstring& url) const
{
    const auto found = m_urlToName.find(url);
    return found == m_urlToName.end() ? std::wstring() : found->second;
}
