#pragma once

// Loads the shipped language files for the model's texts, English unless told otherwise.
#include "language_manager.h"

namespace hubtest {

inline void UseLanguage(int id = 1033)
{
    auto& languages = vudo::get_language_manager();
    languages.set_folder(RIVOZOR_LANG_DIR, L"Language.xml");
    languages.set_fallback_language(1033);
    languages.set_language(id);
}

}  // namespace hubtest
