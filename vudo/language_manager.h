#pragma once

#include "ILanguageConfig.h"
#include "INVRLanguage.h"

#include <map>
#include <memory>
#include <vector>

namespace vudo {

class language_manager : public INVRLanguage {
public:
    using table = std::map<std::wstring, std::wstring>;

    bool set_folder(const std::wstring& folder, const std::wstring& list_file) override;
    // The chosen language's text, else the fallback language's, else the program's own English.
    std::wstring get_text(const std::wstring& key) const override;
    bool set_language(int language_id) override;
    bool set_fallback_language(int language_id) override;
    virtual ~language_manager();

    // Fills the fallback table from the file of that name in the folder, as the texts of that
    // language, the list passed over: for a list that cannot be used. False when the file does
    // not open; the table is then as it was.
    bool set_fallback_file(int language_id, const std::wstring& name);

    // A loaded language's file and how many of the keys it gives (an empty path: none loaded).
    struct coverage {
        std::wstring path;
        size_t held = 0;
    };
    coverage cover(bool fallback, const std::vector<std::wstring>& keys) const;

private:
    void unload();
    bool load_table(table& target, int language_id);
    std::wstring find_language_file(int language_id) const;
    std::wstring language_file_path(int language_id) const;
    bool load_language_file(const std::wstring& path);

    table m_current;
    table m_fallback;
    table* m_target = nullptr;
    int m_current_id = 0;
    int m_fallback_id = 0;
    bool m_current_loaded = false;
    bool m_fallback_loaded = false;
    std::wstring m_current_path;
    std::wstring m_fallback_path;
    std::unique_ptr<ILanguageConfig> m_list;
    std::wstring m_folder;
    std::wstring m_list_file;
};

// The process's one language manager.
language_manager& get_language_manager();

} // namespace vudo
