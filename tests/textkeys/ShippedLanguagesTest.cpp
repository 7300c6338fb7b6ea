#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "KeyData.h"
#include "LangKeys.h"
#include "control_manager.h"
#include "language_manager.h"

namespace {

// The shipped files as the program's own language manager reads them from beside the program.
struct Shipped {
    int id;
    const wchar_t* ok;
};

std::wstring ShippedFolder()
{
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "Lang" / "Rivozor";
    return folder.wstring();
}

TEST(ShippedLanguages, LoadThroughTheLanguageManagerWithATextForEveryKey)
{
    const Shipped rows[] = {{1033, L"OK"}, {9, L"OK"}, {2052, L"确定"}, {4, L"确定"}};
    for (const Shipped& row : rows) {
        SCOPED_TRACE(row.id);
        vudo::language_manager texts;
        texts.set_folder(ShippedFolder(), L"Language.xml");
        ASSERT_TRUE(texts.set_fallback_language(1033));
        ASSERT_TRUE(texts.set_language(row.id));
        EXPECT_EQ(texts.get_text(IDS_OK), row.ok);
        // A blank of its own: the running time reads "1d 2h 3min 04s".
        EXPECT_EQ(texts.get_text(IDS_SYSINFO_WORKTIME_DELI), L" ");
        for (const CompiledKey& key : CompiledKeys())
            EXPECT_FALSE(texts.get_text(*key.key).empty()) << key.name;
    }
}

// Texts that only the skin layout names, by language-file keys the program holds no object for:
// each has its text in both languages.
TEST(ShippedLanguages, TextsTheSkinLayoutNamesForThePagesExistInBothLanguages)
{
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    vudo::control_manager layout;
    ASSERT_TRUE(layout.load((program / "RivozorCfg" / "RivozorCfg.xml").wstring()));
    const struct {
        std::uint32_t module;
        std::uint32_t control;
        bool tips;
    } places[] = {
        {160, 1324, true},   // the conflict button's tip
        {201, 1001, false},  // the conflict list's title
        {146, 1311, false},  // the record page's note on areas
        {199, 1001, false},  // the language picker's title
        {199, 1440, false},  // and its label
    };
    vudo::language_manager english;
    vudo::language_manager chinese;
    for (auto [texts, language] : {std::pair{&english, 1033}, std::pair{&chinese, 2052}}) {
        texts->set_folder(ShippedFolder(), L"Language.xml");
        ASSERT_TRUE(texts->set_fallback_language(1033));
        ASSERT_TRUE(texts->set_language(language));
    }
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.module) + "/" + std::to_string(place.control));
        const std::wstring key = place.tips ? layout.get_tips_key(place.module, place.control)
                                            : layout.get_text_key(place.module, place.control);
        ASSERT_FALSE(key.empty());
        EXPECT_FALSE(english.get_text(key).empty());
        EXPECT_NE(chinese.get_text(key), english.get_text(key));  // not the English fallback
    }
}

}  // namespace
