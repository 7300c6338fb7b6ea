#pragma once
// The program-wide list of known directory servers: pairs of an address text ("url") and a
// display name, read once from the per-language list that DServer/DServer.xml picks by the UI
// language. Pages offer the names and translate between a picked name and the address that
// goes to the NVR. Read-only; UI thread only.

#include <map>
#include <string>
#include <vector>

class CDServer {
public:
    // Built (and loaded from beside the executable, in the current UI language) on first use.
    static CDServer& Instance();

    // Loads the list of that program folder (no trailing separator) for that language id.
    CDServer(const std::wstring& program_folder, int language_id);
    virtual ~CDServer();

    // Replaces the vector's content with the names in file order; returns their count.
    size_t GetNames(std::vector<std::wstring>& names) const;
    // Empty when the list has no such name or address.
    std::wstring GetUrlByName(const std::wstring& name) const;
    std::wstring GetNameByUrl(const std::wstring& url) const;

private:
    void Load(const std::wstring& list_file);

    std::map<std::wstring, std::wstring> m_urlToName;
    std::map<std::wstring, std::wstring> m_nameToUrl;
    std::vector<std::wstring> m_names;
};
