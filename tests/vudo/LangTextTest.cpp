/*
 * Checks the functions that fetch a language text by key and put words or numbers in place of %1
 * to %5, and the one that joins words into a sentence. The texts come from a small language folder
 * loaded into the process-wide language manager as its fallback, so the functions need no manager
 * passed to them.
 */
#include "LangText.h"
#include "TempFolder.h"
#include "language_manager.h"

#include <gtest/gtest.h>

namespace {

class LangText : public testing::Test {
protected:
    void SetUp() override
    {
        folder.write("Language.xml", "<lan><language id=\"1033\" name=\"English.txt\"/></lan>");
        folder.write("English.txt",
                     "T_TWICE == %1 of %1\n"
                     "T_SWAP == %2/%1\n"
                     "T_AND == %1 and %2\n"
                     "T_FIVE == %5%4%3%2%1\n"
                     "T_TEN == %10\n"
                     "T_NUM == n=%1\n"
                     "T_NONE == plain\n");
        vudo::get_language_manager().set_folder(folder.wide(), L"Language.xml");
        vudo::get_language_manager().set_fallback_language(1033);
    }
    // The manager outlives the test; an empty folder drops the tables so that later tests do not
    // find these texts.
    void TearDown() override { vudo::get_language_manager().set_folder(L"", L""); }

    vudo::test::TempFolder folder;
};

TEST_F(LangText, ReplacesTheFirstOccurrenceOfEachPlaceholderInOrder)
{
    EXPECT_EQ(FormatLangText(L"T_TWICE", L"A"), L"A of %1");
    // The placeholders are filled one after another in the growing text: %1 first gives "%2 and
    // %2", then B replaces the first %2, which came from the argument.
    EXPECT_EQ(FormatLangText2(L"T_AND", L"%2", L"B"), L"B and %2");
    EXPECT_EQ(FormatLangText5(L"T_FIVE", L"1", L"2", L"3", L"4", L"5"), L"54321");
    // No number longer than one digit is known: "%10" is %1 followed by a 0.
    EXPECT_EQ(FormatLangText(L"T_TEN", L"x"), L"x0");
    EXPECT_EQ(FormatLangText(L"T_NONE", L"x"), L"plain");
    EXPECT_EQ(FormatLangText(L"T_MISSING", L"x"), L"");
}

TEST_F(LangText, WritesNumbersAsUnsignedDecimals)
{
    EXPECT_EQ(FormatLangNum2(L"T_SWAP", 3, 7), L"7/3");
    EXPECT_EQ(FormatLangNum(L"T_NUM", 0), L"n=0");
    EXPECT_EQ(FormatLangNum(L"T_NUM", static_cast<std::uint32_t>(-1)), L"n=4294967295");
    // Four numbers leave %5 as it stands, followed by 4444, 333, 22 and 1.
    EXPECT_EQ(FormatLangNum4(L"T_FIVE", 1, 22, 333, 4444), L"%54444333221");
}

TEST_F(LangText, EmptyKeyGivesEmptyText)
{
    EXPECT_EQ(GetLangText(L""), L"");
    EXPECT_EQ(GetLangText(L"T_NONE"), L"plain");
    // Takes the text itself and not a key, and again replaces the first occurrence alone.
    EXPECT_EQ(ReplaceLangArg3(L"%3%3", L"z"), L"z%3");
}

} // namespace

TEST(JoinLangWords, SpacesOnlyWhereTwoWordsOfASpacedScriptWouldTouch)
{
    EXPECT_EQ(JoinLangWords({L"Busy:", L"Add", L"Directory server account"}), L"Busy: Add Directory server account");
    // Chinese words are joined without a space, and one Chinese neighbour is enough for that, as
    // the last check shows.
    EXPECT_EQ(JoinLangWords({L"正在", L"添加", L"账号摄像机"}), L"正在添加账号摄像机");
    EXPECT_EQ(JoinLangWords({L"Busy: ", L"Add"}), L"Busy: Add");
    EXPECT_EQ(JoinLangWords({L"", L"Add", L""}), L"Add");
    EXPECT_EQ(JoinLangWords({L"正在", L"Add"}), L"正在Add");
}
