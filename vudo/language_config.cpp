/*
 * Reads a language list once, at construction, into a map from language id to file name; lookups
 * then search the map without touching the file.
 */
#include "language_config.h"

#include "LanguageListFile.h"

#include <cctype>
#include <cstring>

namespace vudo {

namespace {

// Byte by byte after tolower; only names of equal length can be equal.
bool BytesEqualNoCase(const char* name, const char* wanted)
{
    if (std::strlen(name) != std::strlen(wanted))
        return false;
    for (; *name != '\0'; ++name, ++wanted) {
        // tolower is defined only for unsigned char values and EOF, so a negative char has to be
        // cast first.
        if (std::tolower(static_cast<unsigned char>(*name)) != std::tolower(static_cast<unsigned char>(*wanted)))
            return false;
    }
    return true;
}

} // namespace

language_config::language_config(const std::wstring& path) { load(path); }

void language_config::load(const std::wstring& path)
{
    m_files = LoadLanguageList(path, LanguageListRule{&BytesEqualNoCase, nullptr});
}

std::wstring language_config::get_file_name(int language_id) const
{
    const auto found = m_files.find(language_id);
    // An empty name means that the list has no entry for the id.
    return found == m_files.end() ? std::wstring() : found->second;
}

} // namespace vudo
