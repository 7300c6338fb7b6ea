#pragma once

#include "ILanguageConfig.h"

#include <map>

namespace vudo {

class language_config : public ILanguageConfig {
public:
    // Loads the list file; a missing or broken file gives an empty list.
    explicit language_config(const std::wstring& path);

    std::wstring get_file_name(int language_id) const override;

private:
    void load(const std::wstring& path);

    std::map<int, std::wstring> m_files;
};

} // namespace vudo
