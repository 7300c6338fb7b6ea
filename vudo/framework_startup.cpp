#include "framework_startup.h"

#include "FileOpen.h"
#include "LangChoice.h"

#include "FontDefinitions.h"
#include "control_manager.h"
#include "font_manager.h"
#include "gdi/CFont.h"
#include "gdi/fonts.h"
#include "language_manager.h"
#include "picture_manager.h"
#include "platform/files/file_problems.h"
#include "textkeys/LangKeyTable.h"
#include "ui/dialog_font.h"

#include <filesystem>

namespace vudo {

namespace {

constexpr int kPrimaryLanguageMask = 0x3FF;
constexpr const wchar_t* kWideFace = L"Arial Unicode MS";
constexpr const wchar_t* kLanguageList = L"Language.xml";
// The English texts' file, as the installation's language lists name it.
constexpr const wchar_t* kEnglishTexts = L"English.txt";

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
    languages.set_folder(folder, kLanguageList);
    started_languages loaded;
    loaded.fallback = load_language(fallback_id, [&](int id) { return languages.set_fallback_language(id); });
    loaded.current = load_language(language_id, [&](int id) { return languages.set_language(id); });
    return loaded;
}

void tell_list(const std::wstring& folder, const std::string& instead)
{
    const std::wstring list = folder + L"\\" + kLanguageList;
    std::error_code error;
    const bool missing = !std::filesystem::exists(std::filesystem::symlink_status(NativeFilePath(list), error));
    // What the program did without the list is the news: said first.
    platform::ReportFileFaults(NativeFilePath(list), {std::string(missing ? "missing" : "cannot be used") + ", " + instead,
                                                        {}, 0});
}

// Where the lists of both folders give no language, the English texts are read from their
// usual file beside a list, which may have been edited; where no such file gives any, the
// program's own English texts, beneath every language file, are all there is. The list's
// message says which: the program is never without words, its box's OK included. With no
// English file the language folder is the second one, as before.
int load_english_beside_list(const std::wstring& first, const std::wstring& second, int fallback_id)
{
    language_manager& languages = get_language_manager();
    bool unusable_english = false;
    for (const std::wstring& folder : {first, second}) {
        languages.set_folder(folder, kLanguageList);
        if (!languages.set_fallback_file(fallback_id, kEnglishTexts))
            continue;
        if (languages.cover(true, textkeys::AllLangKeys()).held == 0) {
            unusable_english = true;
            continue;
        }
        tell_list(folder, "so the English texts were read from English.txt beside it");
        return fallback_id;
    }
    // The English file is told on its own as well; said here, it is in the box's first lines.
    tell_list(first, std::string(unusable_english ? "nor is the English.txt beside it, " : "") +
                         "so the program's own English texts are shown");
    return fallback_id;
}

// A language file that gives few of the program's texts leaves them to the program's own
// English (the fallback) or to the fallback language (the chosen one): a broken file, not a
// choice, and worth a word.
void tell_short_language_files(const language_manager& languages)
{
    const std::vector<std::wstring>& keys = textkeys::AllLangKeys();
    const auto tell = [&](const language_manager::coverage& file, const std::string& others) {
        ReportBadFile(file.path, "holds " + std::to_string(file.held) + " of the " + std::to_string(keys.size()) +
                                     " texts the program shows: " + others);
    };
    const language_manager::coverage fallback = languages.cover(true, keys);
    if (!fallback.path.empty() && fallback.held < keys.size())
        tell(fallback, "the others are the program's own English where the chosen language lacks them too");
    const language_manager::coverage current = languages.cover(false, keys);
    if (!current.path.empty() && current.path != fallback.path && current.held * 2 < keys.size())
        tell(current, "the others are shown in the fallback language");
}

} // namespace

started_languages start_languages(const std::wstring& program_folder, int language_id, int fallback_id)
{
    // A file is told once in the start, in one line, however many of these steps find it wrong.
    const platform::FileProblemHold hold;
    const std::wstring first = program_folder + L"\\..\\Lang\\Rivozor";
    const std::wstring second = program_folder + L"\\..\\Lang";
    started_languages loaded = load_languages(first, language_id, fallback_id);
    if (loaded.current == 0 && loaded.fallback == 0)
        loaded = load_languages(second, language_id, fallback_id);
    if (loaded.current == 0 && loaded.fallback == 0)
        loaded.fallback = load_english_beside_list(first, second, fallback_id);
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
    // The dialogs' texts are the normal text font's: a control no set-up gives a font of its
    // own draws as the labels beside it do.
    platform::ui::SetDialogFontSource([] {
        CFont* font = get_font_manager().get_font(Font_Normal_Text::kId);
        return font != nullptr ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
    });

    get_picture_manager().set_folder(program_folder + L"\\RivozorSkin");
    get_control_manager().load(program_folder + L"\\RivozorCfg\\RivozorCfg.xml");
    return loaded;
}

void reset_framework()
{
    platform::ui::SetDialogFontSource({});
    get_control_manager().load(L"");
    get_picture_manager().set_folder(L"");
    get_font_manager().get_font(kReleaseAllFonts);
    get_language_manager().set_folder(L"", L"");
}

} // namespace vudo
