#include "framework_startup.h"

#include "FileOpen.h"
#include "LangChoice.h"

#include "control_manager.h"
#include "font_manager.h"
#include "gdi/fonts.h"
#include "language_manager.h"
#include "picture_manager.h"
#include "textkeys/LangKeyTable.h"

namespace vudo {

namespace {

constexpr int kPrimaryLanguageMask = 0x3FF;
constexpr const wchar_t* kWideFace = L"Arial Unicode MS";

// The id that loaded: the full id, else its primary language, else 0.
template <typename Load>
int load_language(int id, Load load)
{
    if (load(id))
        return id;
    const int primary = id & kPrimaryLanguageMask;
    return load(primary) ? primary : 0;
}

started_languages load_languages(const std::wstring& folder, int language_id, int fallback_id)
{
    language_manager& languages = get_language_manager();
    languages.set_folder(folder, L"Language.xml");
    started_languages loaded;
    loaded.fallback = load_language(fallback_id, [&](int id) { return languages.set_fallback_language(id); });
    loaded.current = load_language(language_id, [&](int id) { return languages.set_language(id); });
    return loaded;
}

// A language file that gives few of the program's texts leaves them blank (the fallback) or in
// the fallback language (the chosen one): a broken file, not a choice, and worth a word.
void tell_short_language_files(const language_manager& languages)
{
    const std::vector<std::wstring>& keys = textkeys::AllLangKeys();
    const auto tell = [&](const language_manager::coverage& file, const std::string& others) {
        ReportBadFile(file.path, "holds " + std::to_string(file.held) + " of the " + std::to_string(keys.size()) +
                                     " texts the program shows: " + others);
    };
    const language_manager::coverage fallback = languages.cover(true, keys);
    if (!fallback.path.empty() && fallback.held < keys.size())
        tell(fallback, "the others are blank where the chosen language lacks them too");
    const language_manager::coverage current = languages.cover(false, keys);
    if (!current.path.empty() && current.path != fallback.path && current.held * 2 < keys.size())
        tell(current, "the others are shown in the fallback language");
}

} // namespace

started_languages start_languages(const std::wstring& program_folder, int language_id, int fallback_id)
{
    started_languages loaded = load_languages(program_folder + L"\\..\\Lang\\Rivozor", language_id, fallback_id);
    if (loaded.current == 0 && loaded.fallback == 0)
        loaded = load_languages(program_folder + L"\\..\\Lang", language_id, fallback_id);
    tell_short_language_files(get_language_manager());
    return loaded;
}

started_languages start_framework(const std::wstring& program_folder, int language_id, int fallback_id,
                                  const face_chooser& face_for)
{
    SetCurrentLangID(language_id);
    const started_languages loaded = start_languages(program_folder, language_id, fallback_id);

    std::wstring face = face_for ? face_for(loaded.current != 0 ? loaded.current : loaded.fallback) : std::wstring();
    if (!platform::FontFamilyExists(face))
        face = kWideFace;
    get_font_manager().set_face_name(face.c_str());

    get_picture_manager().set_folder(program_folder + L"\\RivozorSkin");
    get_control_manager().load(program_folder + L"\\RivozorCfg\\RivozorCfg.xml");
    return loaded;
}

void reset_framework()
{
    get_control_manager().load(L"");
    get_picture_manager().set_folder(L"");
    get_font_manager().get_font(kReleaseAllFonts);
    get_language_manager().set_folder(L"", L"");
}

} // namespace vudo
