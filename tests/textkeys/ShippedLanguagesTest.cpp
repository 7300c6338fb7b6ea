#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KeyData.h"
#include "LangKeys.h"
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

}  // namespace
