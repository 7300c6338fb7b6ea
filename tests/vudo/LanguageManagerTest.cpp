/*
 * Checks how a language manager finds a text: first in the current language, then in the fallback,
 * then in the program's built-in English. The order of calls matters: set_folder chooses the list,
 * and set_language and set_fallback_language then load tables through it. Each test has its own
 * manager and writes its own files, so it can change them between calls to see when they are read
 * again. IDS_ONLY_EN is in English.txt but not built in, so an empty answer for it shows that this
 * table is not loaded.
 */
#include "TempFolder.h"
#include "language_manager.h"

#include <gtest/gtest.h>

namespace {

// A language folder: the list and three files; Traditional Chinese (1028) is not listed,
// so it falls back to its primary language (1028 & 0x3FF = 4), Simplified Chinese's file.
class LanguageManager : public testing::Test {
protected:
    void SetUp() override
    {
        // 1041 is listed but its file is not written, which gives a load that fails after the list
        // was found.
        folder.write("Language.xml",
                     "<lan><language id=\"1033\" name=\"English.txt\"/><language id=\"4\" name=\"Chinese.txt\"/>"
                     "<language id=\"1041\" name=\"Missing.txt\"/><language id=\"1036\" name=\"Empty.txt\"/></lan>");
        folder.write("English.txt", "IDS_OK == OK\r\nIDS_CANCEL == Cancel\r\nIDS_ONLY_EN == English only\r\n");
        folder.write("Chinese.txt", "\xEF\xBB\xBFIDS_OK == \xE7\xA1\xAE\xE5\xAE\x9A\nIDS_CANCEL ==\n");
        // Just the UTF-16 marker, so the file can be read but has no entries.
        folder.write("Empty.txt", "\xFF\xFE");
    }

    vudo::test::TempFolder folder;
    vudo::language_manager manager;
};

TEST_F(LanguageManager, LooksUpTheCurrentLanguageThenTheFallback)
{
    EXPECT_FALSE(manager.set_folder(folder.wide(), L"Language.xml"));
    // Beneath every language file, the program's own English.
    EXPECT_EQ(manager.get_text(L"IDS_OK"), L"OK");
    EXPECT_EQ(manager.get_text(L"IDS_ONLY_EN"), L"");
    EXPECT_TRUE(manager.set_fallback_language(1033));
    // 2052 is not listed either; 2052 & 0x3FF = 4 leads to Chinese.txt.
    EXPECT_TRUE(manager.set_language(2052));
    EXPECT_EQ(manager.get_text(L"IDS_OK"), L"\u786e\u5b9a");
    EXPECT_EQ(manager.get_text(L"IDS_ONLY_EN"), L"English only");
    // Present with an empty text counts as present.
    EXPECT_EQ(manager.get_text(L"IDS_CANCEL"), L"");
    // Keys are compared with their case.
    EXPECT_EQ(manager.get_text(L"ids_ok"), L"");
    EXPECT_EQ(manager.get_text(L"IDS_NO_SUCH_KEY"), L"");
    // A key no file gives: the program's own English.
    EXPECT_EQ(manager.get_text(L"IDS_NONE"), L"None");
}

TEST_F(LanguageManager, UnlistedOrMissingLanguagesKeepWhatWasLoaded)
{
    manager.set_folder(folder.wide(), L"Language.xml");
    ASSERT_TRUE(manager.set_fallback_language(1033));
    ASSERT_TRUE(manager.set_language(1028));
    EXPECT_EQ(manager.get_text(L"IDS_OK"), L"\u786e\u5b9a");
    // Both ways to fail, a listed file that is missing and an id that is not listed (3082 & 0x3FF
    // = 10 is not either), must leave the loaded table in place.
    EXPECT_FALSE(manager.set_language(1041));
    EXPECT_FALSE(manager.set_language(3082));
    EXPECT_EQ(manager.get_text(L"IDS_OK"), L"\u786e\u5b9a");
    // A file of two bytes loads and holds nothing: lookups fall through to the fallback.
    EXPECT_TRUE(manager.set_language(1036));
    EXPECT_EQ(manager.get_text(L"IDS_OK"), L"OK");
}

TEST_F(LanguageManager, ReloadsOnlyAfterAFailedLoad)
{
    manager.set_folder(folder.wide(), L"Language.xml");
    ASSERT_TRUE(manager.set_language(1033));
    folder.write("English.txt", "IDS_OK == Changed\r\n");
    // The language is already loaded, so the call succeeds without reading the changed file.
    EXPECT_TRUE(manager.set_language(1033));
    EXPECT_EQ(manager.get_text(L"IDS_OK"), L"OK");

    EXPECT_FALSE(manager.set_fallback_language(1041));
    folder.write("Missing.txt", "IDS_JA == ja\r\n");
    // The failed load was not remembered as done, so the same id is tried again and now finds its
    // file.
    EXPECT_TRUE(manager.set_fallback_language(1041));
    EXPECT_EQ(manager.get_text(L"IDS_JA"), L"ja");
}

TEST_F(LanguageManager, FolderChangesEmptyTheTables)
{
    ASSERT_FALSE(manager.set_folder(folder.wide(), L"Language.xml"));
    ASSERT_TRUE(manager.set_language(1033));
    // True says that folder and list are the ones already set.
    EXPECT_TRUE(manager.set_folder(folder.wide(), L"Language.xml"));
    EXPECT_EQ(manager.get_text(L"IDS_OK"), L"OK");
    // The paths are compared as text: a backslash at the end names the same folder but counts as a
    // change and empties the tables.
    EXPECT_FALSE(manager.set_folder(folder.wide() + L"\\", L"Language.xml"));
    EXPECT_EQ(manager.get_text(L"IDS_ONLY_EN"), L"");
    ASSERT_TRUE(manager.set_language(1033));
    EXPECT_FALSE(manager.set_folder(L"", L""));
    EXPECT_EQ(manager.get_text(L"IDS_ONLY_EN"), L"");
    // With the folder cleared there is no list to look in, so a language that loaded before cannot
    // be loaded.
    EXPECT_FALSE(manager.set_language(1033));
}

TEST_F(LanguageManager, MissingListLoadsNothing)
{
    // The result is false as for any change of folder, so the missing list shows in the two loads
    // that follow.
    EXPECT_FALSE(manager.set_folder(folder.wide(), L"Other.xml"));
    EXPECT_FALSE(manager.set_fallback_language(1033));
    EXPECT_FALSE(manager.set_language(2052));
    EXPECT_EQ(manager.get_text(L"IDS_ONLY_EN"), L"");
}

} // namespace
