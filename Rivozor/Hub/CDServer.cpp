#include "CDServer.h"

#include "LanguageFileIndex.h"
#include "TLib/AppPaths.h"
#include "LangChoice.h"
#include "platform/files/private_profile.h"

namespace {

const std::wstring kIndexFile = L"DServer\\DServer.xml";
const std::wstring kFolder = L"DServer\\";
const std::wstring kMainSection = L"main";
const std::wstring kCountKey = L"servernum";
const std::wstring kSectionPrefix = L"server_";
const std::wstring kNameKey = L"name";
const std::wstring kUrlKey = L"url";

// The private-profile functions read at most this many characters of a value.
constexpr DWORD kValueBuffer = 260;

std::wstring ReadValue(const std::wstring& section, const std::wstring& key, const std::wstring& file)
{
    wchar_t buffer[kValueBuffer];
    GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer, kValueBuffer, file.c_str());
    return buffer;
}

}  // namespace

CDServer& CDServer::Instance()
{
    static CDServer list(GetAppFolderW(), vudo::GetCurrentLangID());
    return list;
}

CDServer::CDServer(const std::wstring& program_folder, int language_id)
{
    const std::wstring folder = program_folder + L"\\" + kFolder;
    Load(FindLanguageFile(program_folder + L"\\" + kIndexFile, folder, language_id));
}

CDServer::~CDServer() = default;

void CDServer::Load(const std::wstring& list_file)
{
    m_urlToName.clear();
    m_nameToUrl.clear();
    m_names.clear();
    if (list_file.empty())
        return;
    const UINT count = GetPrivateProfileIntW(kMainSection.c_str(), kCountKey.c_str(), 0, list_file.c_str());
    for (UINT i = 1; i <= count; ++i) {
        const std::wstring section = kSectionPrefix + std::to_wstring(i);
        const std::wstring url = ReadValue(section, kUrlKey, list_file);
        if (url.empty())
            continue;
        std::wstring name = ReadValue(section, kNameKey, list_file);
        if (name.empty())
            name = url;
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
