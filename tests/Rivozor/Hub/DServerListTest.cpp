// The directory-server list: which per-language file the index picks, and how the list file's
// entries become names and addresses.
#include "CDServer.h"
#include "TempFolder.h"
#include "platform/files/private_profile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using vudo::test::TempFolder;

// Every test gets a temporary folder of its own that plays the program folder, with DServer made
// in advance. Files have to be written before the CDServer that is to see them is built.
class DServerFiles : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(program.path("DServer")); }

    void Index(const std::string& entries)
    {
        program.write("DServer/DServer.xml", "<?xml version=\"1.0\"?>\n<lan>\n" + entries + "</lan>\n");
    }
    void List(const std::string& file, const std::string& text) { program.write("DServer/" + file, text); }
    // A new list is built on each call, so a file written or removed between two calls counts; the
    // first test relies on this when it deletes en.ini.
    std::vector<std::wstring> Names(int language) const
    {
        std::vector<std::wstring> names;
        CDServer(program.wide(), language).GetNames(names);
        return names;
    }

    TempFolder program;
};

// Only the name differs between two such files, so the name that comes back tells which file was
// read.
std::string OneServer(const std::string& name)
{
    return "[main]\nservernum=1\n[server_1]\nurl=127.0.0.1\nname=" + name + "\n";
}

TEST_F(DServerFiles, TheIndexIsAskedForTheLanguageItsPrimaryLanguageAndEnglishInTurn)
{
    Index("<language id=\"4\" name=\"zh.ini\"/>\n<language id=\"9\" name=\"en.ini\"/>\n"
          "<language id=\"1041\" name=\"missing.ini\"/>\n");
    List("zh.ini", OneServer("zh"));
    List("en.ini", OneServer("en"));
    // A primary language is the low ten bits of the id: 2052 & 0x3FF is 4, 1033 & 0x3FF is 9, and
    // 1041 & 0x3FF is 17, which the index does not list.
    EXPECT_EQ(Names(2052), std::vector<std::wstring>{L"zh"});  // 2052 is not listed: its primary 4 is
    EXPECT_EQ(Names(1033), std::vector<std::wstring>{L"en"});  // neither 1033 nor 9's file: English
    EXPECT_EQ(Names(1041), std::vector<std::wstring>{L"en"});  // a listed file that is missing is passed over
    std::filesystem::remove(program.path("DServer/en.ini"));
    // zh.ini is still there and still listed, but a language that is neither asked for nor English
    // is not used as a last resort.
    EXPECT_TRUE(Names(1033).empty());
}

TEST_F(DServerFiles, AMissingIndexGivesAnEmptyList)
{
    // The list file exists, so the empty result can come only from the missing index.
    List("en.ini", OneServer("en"));
    EXPECT_TRUE(Names(9).empty());
    EXPECT_EQ(CDServer(program.wide(), 9).GetUrlByName(L"en"), L"");
}

TEST_F(DServerFiles, EntriesWithoutUrlAreSkippedAndWithoutNameShowTheirUrl)
{
    Index("<language id=\"9\" name=\"en.ini\"/>\n");
    // Section and key names differ in case and some values have blanks around them, which the
    // reader has to accept. The count of 3 ends the reading before server_4, although that entry
    // is complete.
    List("en.ini",
         "; servers\n[Main]\nServerNum = 3\n"
         "[server_1]\nurl=127.0.0.1\nname=first\n"
         "[server_2]\nname=no address\n"
         "[server_3]\nURL = 127.0.0.3 \n"
         "[server_4]\nurl=127.0.0.4\nname=beyond the count\n");
    const CDServer list(program.wide(), 9);
    // The old element must be gone afterwards: GetNames replaces the contents of the vector
    // instead of appending.
    std::vector<std::wstring> names{L"stale"};
    // Of the three entries counted, server_2 has no url and drops out, which leaves 2.
    EXPECT_EQ(list.GetNames(names), 2u);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"first", L"127.0.0.3"}));
    EXPECT_EQ(list.GetUrlByName(L"127.0.0.3"), L"127.0.0.3");
    EXPECT_EQ(list.GetNameByUrl(L"127.0.0.1"), L"first");
    EXPECT_EQ(list.GetUrlByName(L"no address"), L"");
    EXPECT_EQ(list.GetNameByUrl(L"127.0.0.4"), L"");
    EXPECT_EQ(list.GetUrlByName(L"FIRST"), L"");  // the list's own keys keep their case
}

TEST_F(DServerFiles, ASharedUrlKeepsItsFirstNameWhileBothNamesAreListed)
{
    Index("<language id=\"9\" name=\"en.ini\"/>\n");
    // Both entries are complete and differ only in name, so name to address is unique while
    // address to name has two candidates.
    List("en.ini", "[main]\nservernum=2\n[server_1]\nurl=127.0.0.1\nname=one\n[server_2]\nurl=127.0.0.1\nname=two\n");
    const CDServer list(program.wide(), 9);
    std::vector<std::wstring> names;
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"one", L"two"}));
    EXPECT_EQ(list.GetNameByUrl(L"127.0.0.1"), L"one");
    EXPECT_EQ(list.GetUrlByName(L"two"), L"127.0.0.1");
}

TEST_F(DServerFiles, TheShippedListsNameOnlyLoopbackServersInBothLanguages)
{
    const std::filesystem::path shipped = std::filesystem::path(RIVOZOR_RESOURCES_DIR) / "DServer";
    // SetUp has already made the target folder, so the contents of the shipped folder are copied
    // into it.
    std::filesystem::copy(shipped, program.path("DServer"), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    for (const int language : {1033, 2052}) {
        const CDServer list(program.wide(), language);
        std::vector<std::wstring> names;
        // Without at least one name the loop below would check nothing and still pass.
        ASSERT_GT(list.GetNames(names), 0u) << language;
        for (const std::wstring& name : names)
            EXPECT_EQ(list.GetUrlByName(name).rfind(L"127.", 0), 0u) << language;
    }
    std::vector<std::wstring> chinese;
    CDServer(program.wide(), 2052).GetNames(chinese);
    // Taking front() twice needs a list that is not empty, which the loop above has asserted for
    // 2052.
    EXPECT_GT(chinese.front().front(), 0x4E00);  // read from UTF-16: a CJK character
}

TEST(PrivateProfile, ValuesAreCutAtTheBufferAndQuotesAndUnknownKeysFollowTheDefaults)
{
    TempFolder folder;
    folder.write("a.ini", "[s]\nlong=" + std::string(300, 'x') + "\nquoted=\" a b \"\nnum=42abc\nword=abc\n[s]\nlater=1\n");
    const std::wstring file = folder.wide("a.ini");
    wchar_t buffer[260];
    // The 300 characters are cut to 259, leaving room for the terminating null in a buffer of 260.
    // Section and key are found although their case differs from the file's.
    EXPECT_EQ(GetPrivateProfileStringW(L"S", L"LONG", L"", buffer, 260, file.c_str()), 259u);
    // The outer quotes are removed and the blanks inside them stay: blank, a, blank, b, blank make
    // 5.
    EXPECT_EQ(GetPrivateProfileStringW(L"s", L"quoted", L"", buffer, 260, file.c_str()), 5u);
    EXPECT_EQ(std::wstring(buffer), L" a b ");
    EXPECT_EQ(GetPrivateProfileStringW(L"s", L"none", L"dflt", buffer, 260, file.c_str()), 4u);
    EXPECT_EQ(GetPrivateProfileIntW(L"s", L"num", 7, file.c_str()), 42u);
    // The default of 7 stands in only for a missing key. A value that is present but has no
    // leading digits gives 0, and 42abc above gives the digits it starts with.
    EXPECT_EQ(GetPrivateProfileIntW(L"s", L"word", 7, file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntW(L"s", L"none", 7, file.c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileIntW(L"s", L"later", 7, file.c_str()), 7u);  // a second [s] is not read
}

}  // namespace
