/*
 * Serves a map from language id to name, loaded once by the constructor and only read afterwards.
 * CreateLangConfigMan turns any exception from loading into null, and DestroyLangConfigMan takes
 * the object back. Callers walk the ids with GetFirstId and GetNextId or by index, and 0 stands
 * for no id in both ways.
 */
#include "CLangConfigMan.h"

#include "LanguageListFile.h"

#include "platform/text/codepage.h"

#include <iterator>
#include <stdexcept>
#include <cwctype>

namespace ResConfigMan {

namespace {

// Names are taken as ANSI text and compared per character after towlower.
bool WideEqualNoCase(const char* name, const char* wanted)
{
    const std::wstring a = platform::DecodeCodePage(CP_ACP, name);
    const std::wstring b = platform::DecodeCodePage(CP_ACP, wanted);
    // Lengths are compared after decoding, so they count wide characters, not bytes.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

} // namespace

CLangConfigMan::CLangConfigMan(const std::wstring& path)
{
    Load(path);
    if (m_names.empty())
        throw std::runtime_error("language index lists no language");
}

void CLangConfigMan::Load(const std::wstring& path)
{
    m_names = vudo::LoadLanguageList(path, vudo::LanguageListRule{&WideEqualNoCase, "language"});
}

const wchar_t* CLangConfigMan::GetName(int language_id) const
{
    // The pointer returned belongs to the map and ends with the manager.
    const auto found = m_names.find(language_id);
    return found == m_names.end() ? nullptr : found->second.c_str();
}

int CLangConfigMan::GetFirstId() const
{
    return m_names.empty() ? 0 : m_names.begin()->first;
}

int CLangConfigMan::GetNextId(int language_id) const
{
    // An unknown id and the last id both give 0: with ids 2, 5 and 9, 5 gives 9 and 9 gives 0.
    auto found = m_names.find(language_id);
    if (found == m_names.end() || ++found == m_names.end())
        return 0;
    return found->first;
}

unsigned CLangConfigMan::GetCount() const { return static_cast<unsigned>(m_names.size()); }

int CLangConfigMan::GetIdAt(unsigned index) const
{
    if (index >= m_names.size())
        return 0;
    // Map iterators step one entry at a time, so the cost grows with the index.
    return std::next(m_names.begin(), static_cast<std::ptrdiff_t>(index))->first;
}

} // namespace ResConfigMan

ResConfigMan::ILangConfigMan* CreateLangConfigMan(const wchar_t* path)
{
    try {
        return new ResConfigMan::CLangConfigMan(path == nullptr ? std::wstring() : std::wstring(path));
    } catch (...) {
        return nullptr;
    }
}

bool DestroyLangConfigMan(ResConfigMan::ILangConfigMan* manager)
{
    // The interface's destructor is protected, so deletion needs the concrete type; a null pointer
    // fails the cast too.
    auto* own = dynamic_cast<ResConfigMan::CLangConfigMan*>(manager);
    if (own == nullptr)
        return false;
    delete own;
    return true;
}
