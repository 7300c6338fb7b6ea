/*
 * Declares the language index that keeps its names in an ordered map, filled during construction.
 */
#pragma once

#include "ILangConfigMan.h"

#include <map>
#include <string>

namespace ResConfigMan {

class CLangConfigMan : public ILangConfigMan {
public:
    // Throws std::runtime_error when the file yields no entry.
    explicit CLangConfigMan(const std::wstring& path);

    const wchar_t* GetName(int language_id) const override;
    int GetFirstId() const override;
    int GetNextId(int language_id) const override;
    unsigned GetCount() const override;
    int GetIdAt(unsigned index) const override;
    virtual ~CLangConfigMan() = default;

private:
    void Load(const std::wstring& path);

    // The map's key order provides the ascending ids that GetFirstId, GetNextId and GetIdAt rely
    // on.
    std::map<int, std::wstring> m_names;
};

} // namespace ResConfigMan
