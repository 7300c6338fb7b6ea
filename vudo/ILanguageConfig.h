#pragma once

#include <string>

namespace vudo {

// The language list of the language manager: language id to the name of its text file.
class ILanguageConfig {
public:
    virtual std::wstring get_file_name(int language_id) const = 0;
    virtual ~ILanguageConfig() = default;
};

} // namespace vudo
