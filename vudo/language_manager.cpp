/*
 * Looks up texts by key in the table of the chosen language, then in the fallback table, then in
 * the built-in English. set_folder comes first: it drops what was held and opens the list that
 * turns language ids into file names. The language setters then fill their tables through
 * load_table, which finds the file, points m_target at the table and parses into it. Each table
 * has an id, a loaded flag and a path beside it, from which cover tells how many keys a file
 * gives.
 */
#include "language_manager.h"

#include "LanguageTextFile.h"
#include "NamedFile.h"
#include "language_config.h"

#include "textkeys/EnglishTexts.h"

#include <utility>

namespace vudo {

namespace {

// The primary-language part of a LANGID: 2052 gives 4, 1033 gives 9.
constexpr int kPrimaryLanguageMask = 0x3FF;

const std::wstring kSeparator = L"\\";

} // namespace

language_manager::~language_manager() { unload(); }

bool language_manager::set_folder(const std::wstring& folder, const std::wstring& list_file)
{
    // Naming the same folder and list again keeps the tables and answers true, even if no language
    // was loaded from them.
    if (folder == m_folder && list_file == m_list_file)
        return true;
    unload();
    m_folder = folder;
    m_list_file = list_file;
    if (m_folder.empty() || m_list_file.empty())
        return false;
    // The list must exist before the two loads, since find_language_file gives no path without it.
    // unload has set both ids to 0, so the loads ask for language 0 until a setter names another.
    m_list = std::make_unique<language_config>(m_folder + kSeparator + m_list_file);
    m_fallback_loaded = load_table(m_fallback, m_fallback_id);
    m_current_loaded = load_table(m_current, m_current_id);
    return m_current_loaded;
}

std::wstring language_manager::get_text(const std::wstring& key) const
{
    if (const auto found = m_current.find(key); found != m_current.end())
        return found->second;
    if (const auto found = m_fallback.find(key); found != m_fallback.end())
        return found->second;
    const std::map<std::wstring, std::wstring>& english = textkeys::BuiltInEnglish();
    if (const auto found = english.find(key); found != english.end())
        return found->second;
    return {};
}

bool language_manager::set_fallback_file(int language_id, const std::wstring& name)
{
    if (m_folder.empty())
        return false;
    const std::wstring path = m_folder + kSeparator + name;
    // Parsed into a local table, so a failed load leaves the old fallback texts, id and path
    // untouched.
    table texts;
    if (!LanguageTextFile::Load(path, texts))
        return false;
    m_fallback = std::move(texts);
    m_fallback_id = language_id;
    m_fallback_loaded = true;
    m_fallback_path = path;
    return true;
}

language_manager::coverage language_manager::cover(bool fallback, const std::vector<std::wstring>& keys) const
{
    const table& texts = fallback ? m_fallback : m_current;
    coverage result{fallback ? m_fallback_path : m_current_path, 0};
    // load_table records the path before parsing, so after a failed load the path may be set and
    // only the flag tells that nothing was loaded.
    if (!(fallback ? m_fallback_loaded : m_current_loaded))
        return {};
    for (const std::wstring& key : keys)
        result.held += texts.contains(key) ? 1 : 0;
    return result;
}

bool language_manager::set_language(int language_id)
{
    // Only a loaded language is skipped; an id whose load failed is tried again.
    if (language_id == m_current_id && m_current_loaded)
        return true;
    m_current_id = language_id;
    m_current_loaded = load_table(m_current, m_current_id);
    return m_current_loaded;
}

bool language_manager::set_fallback_language(int language_id)
{
    if (language_id == m_fallback_id && m_fallback_loaded)
        return true;
    m_fallback_id = language_id;
    m_fallback_loaded = load_table(m_fallback, m_fallback_id);
    return m_fallback_loaded;
}

void language_manager::unload()
{
    m_list.reset();
    m_target = nullptr;
    m_current_id = 0;
    m_fallback_id = 0;
    m_current_loaded = false;
    m_fallback_loaded = false;
    m_current.clear();
    m_fallback.clear();
    m_current_path.clear();
    m_fallback_path.clear();
}

bool language_manager::load_table(table& target, int language_id)
{
    const std::wstring path = find_language_file(language_id);
    if (path.empty())
        return false;
    // load_language_file writes through m_target, so it is set before that call.
    m_target = &target;
    m_target->clear();
    (&target == &m_fallback ? m_fallback_path : m_current_path) = path;
    return load_language_file(path);
}

std::wstring language_manager::find_language_file(int language_id) const
{
    if (!m_list)
        return {};
    std::wstring path = language_file_path(language_id);
    const int primary = language_id & kPrimaryLanguageMask;
    // With no usable file for 3081, 3081 & 0x3FF = 9 is tried. An id that is its own primary, such
    // as 9, is not looked up twice.
    if (path.empty() && primary != language_id)
        path = language_file_path(primary);
    return path;
}

std::wstring language_manager::language_file_path(int language_id) const
{
    const std::wstring name = m_list->get_file_name(language_id);
    if (name.empty())
        return {};
    std::wstring path = m_folder + kSeparator + name;
    // A listed file that does not open counts as none, which sends find_language_file on to the
    // primary language.
    if (!NamedFileOpens(m_folder + kSeparator + m_list_file, name, path, "for language " + std::to_string(language_id)))
        return {};
    return path;
}

bool language_manager::load_language_file(const std::wstring& path)
{
    return LanguageTextFile::Load(path, *m_target);
}

language_manager& get_language_manager()
{
    static language_manager manager;
    return manager;
}

} // namespace vudo
