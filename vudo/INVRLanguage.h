#pragma once

#include <string>

namespace vudo {

// Texts by key in the chosen language, else in the fallback language.
class INVRLanguage {
public:
    virtual bool set_folder(const std::wstring& folder, const std::wstring& list_file) = 0;
    virtual std::wstring get_text(const std::wstring& key) const = 0;
    virtual bool set_language(int language_id) = 0;
    virtual bool set_fallback_language(int language_id) = 0;

protected:
    ~INVRLanguage() = default;
};

} // namespace vudo
