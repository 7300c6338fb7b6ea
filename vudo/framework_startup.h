#pragma once

#include <functional>
#include <string>

namespace vudo {

// The language ids that loaded at start-up (a full id, its primary language, or 0).
struct started_languages {
    int current = 0;
    int fallback = 0;
};

// The caller's font face for a language id (0 when no language loaded).
using face_chooser = std::function<std::wstring(int language_id)>;

// Loads the languages from the language folder "..\Lang\Rivozor" beside the program folder
// (else "..\Lang" when neither language loads there): the fallback and the chosen language,
// each else its primary language. A fallback file that lacks texts the program shows, or a
// chosen language's file that holds fewer than half of them, is reported.
started_languages start_languages(const std::wstring& program_folder, int language_id, int fallback_id);

// Hands the framework its folders before the first skinned window exists: the language
// folder "..\Lang\Rivozor" beside the program folder (else "..\Lang" when neither language
// loads there), the fallback and the chosen language (each else its primary language), the
// font face (or "Arial Unicode MS" when that face is not installed), the dialogs' font (the
// normal text font), the picture folder "RivozorSkin" and the skin layout
// "RivozorCfg\RivozorCfg.xml". UI thread, once per process.
started_languages start_framework(const std::wstring& program_folder, int language_id, int fallback_id,
                                  const face_chooser& face_for);

// Unloads what start_framework loaded, after the last skinned window is gone.
void reset_framework();

} // namespace vudo
