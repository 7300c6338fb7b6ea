#include "LangIdFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

TEST(LangIdFile, WritesExactlyTheKeyAndTheNumber)
{
    vudo::test::TempFolder folder;
    ASSERT_TRUE(WriteLangIdFileW(folder.wide("LangID.ini").c_str(), 2052));
    EXPECT_EQ(folder.read("LangID.ini"), "LANGID=2052");
    int id = 0;
    ASSERT_TRUE(ReadLangIdFileW(folder.wide("LangID.ini").c_str(), &id));
    EXPECT_EQ(id, 2052);
    ASSERT_TRUE(WriteLangIdFileA(folder.path("LangID.ini").c_str(), 1033));
    EXPECT_EQ(folder.read("LangID.ini"), "LANGID=1033");
}

TEST(LangIdFile, ReadsWhatFollowsTheFirstKey)
{
    struct Case {
        std::string content;
        bool reads;
        int id;
    };
    const Case cases[] = {
        {"LANGID=2052", true, 2052},
        {"[main]\r\nLANGID=1033\r\n", true, 1033},
        {"\xEF\xBB\xBFLANGID=2052", true, 2052},
        {"LANGID= 2052", true, 2052},
        {"LANGID=2052\r\nLANGID=1033", true, 2052},
        {"LANGID=\n", true, 0},
        {"LANGID=x", true, 0},
        {"LANGID=4294967295", true, -1},
        {std::string("LANGID=2\0" "052", 12), true, 2},
        {"LANGID=", false, 0},
        {"", false, 0},
        {"langid=2052", false, 0},
        {"LANG=2052", false, 0},
        {std::string("L\0A\0N\0G\0I\0D\0=\0" "2\0" "0\0" "5\0" "2\0", 22), false, 0},
    };
    for (const Case& c : cases) {
        vudo::test::TempFolder folder;
        folder.write("LangID.ini", c.content);
        int id = 77;
        EXPECT_EQ(ReadLangIdFileW(folder.wide("LangID.ini").c_str(), &id), c.reads) << c.content;
        if (c.reads) {
            EXPECT_EQ(id, c.id) << c.content;
        }
    }
}

TEST(LangIdFile, RefusesMissingFilesAndNullArguments)
{
    vudo::test::TempFolder folder;
    int id = 0;
    EXPECT_FALSE(ReadLangIdFileW(folder.wide("none.ini").c_str(), &id));
    EXPECT_FALSE(ReadLangIdFileW(nullptr, &id));
    folder.write("LangID.ini", "LANGID=2052");
    EXPECT_FALSE(ReadLangIdFileW(folder.wide("LangID.ini").c_str(), nullptr));
    EXPECT_FALSE(ReadLangIdFileA(nullptr, &id));
    EXPECT_FALSE(WriteLangIdFileW(nullptr, 2052));
}

TEST(LangIdFile, AFailedWriteKeepsTheEarlierChoice)
{
    vudo::test::TempFolder folder;
    folder.write("LangID.ini", "LANGID=2052");
    // The new file cannot be made beside the old one: a folder stands in its place.
    std::filesystem::create_directory(folder.path("LangID.ini.new"));
    std::filesystem::create_directory(folder.path("LangID.ini.new") / "x");
    EXPECT_FALSE(WriteLangIdFileW(folder.wide("LangID.ini").c_str(), 1033));
    EXPECT_EQ(errno, EISDIR) << "errno tells why";
    EXPECT_EQ(folder.read("LangID.ini"), "LANGID=2052");
    EXPECT_FALSE(WriteLangIdFileW(folder.wide("missing\\LangID.ini").c_str(), 1033));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(folder.path("missing")));
}

TEST(LangIdFile, PathsMayUseBackslashes)
{
    vudo::test::TempFolder folder;
    std::filesystem::create_directory(folder.path("RivozorCfg"));
    const std::wstring path = folder.wide() + L"\\RivozorCfg\\LangID.ini";
    ASSERT_TRUE(WriteLangIdFileW(path.c_str(), 2052));
    EXPECT_EQ(folder.read("RivozorCfg/LangID.ini"), "LANGID=2052");
}

} // namespace
