/*
 * Checks that result codes turn into the right texts. The fixture writes a small language file
 * into a temporary folder and points the process-wide language manager at it, so the expected text
 * for each code is known exactly. The last test uses no fixture and relies on the manager having
 * no folder, which makes the built-in English texts come out.
 */
#include "CfgErrorText.h"
#include "TempFolder.h"
#include "language_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CodeKey {
    std::uint32_t code;
    const char* key;
};

// The result codes that have texts of their own, with their keys.
const CodeKey kCodes[] = {
    {0, "IDS_CFGERR_SUCC"}, {1, "IDS_CFGERR_SYSERR"}, {2, "IDS_CFGERR_INVALIDGROUPID"},
    {3, "IDS_CFGERR_INVALIDPARENTID"}, {4, "IDS_CFGERR_NOTNULLGROUP"}, {5, "IDS_CFGERR_INVALIDSN"},
    {6, "IDS_CFGERR_CAMERAHASEXIST"}, {7, "IDS_CFGERR_INVALIDCAMERAID"}, {8, "IDS_CFGERR_INVALIDMODIFYTYPE"},
    {9, "IDS_CFGERR_VIEWERHASEXIST"}, {10, "IDS_CFGERR_ADDADMIN"}, {11, "IDS_CFGERR_INVALIDVIEWERID"},
    {12, "IDS_CFGERR_REPEATNETSEGMENT"}, {13, "IDS_CFGERR_INVALIDGATEWAY"}, {14, "IDS_CFGERR_INVALIDIP"},
    {15, "IDS_CFGERR_INVALIDMASK"}, {16, "IDS_CFGERR_INVALIDOPERATE"}, {17, "IDS_CFGERR_INVALIDTIMEZONE"},
    {18, "IDS_CFGERR_REACHMAXDEVCOUNT"}, {19, "IDS_CFGERR_DISKBUSY"}, {20, "IDS_CFGERR_POPENFAILED"},
    {21, "IDS_CFGERR_GETUUIDFAILED"}, {22, "IDS_CFGERR_WRONGFSTYPE"}, {23, "IDS_CFGERR_COMMANDBLKIDFAILED"},
    {24, "IDS_CFGERR_BADALLOC"}, {25, "IDS_CFGERR_NOVALIDDISK"}, {26, "IDS_CFGERR_ALREADYINIT"},
    {27, "IDS_CFGERR_TOOMANYPARTITION"}, {28, "IDS_CFGERR_ADD2RECPATHFAILED"}, {29, "IDS_CFGERR_NOPARTITION"},
    {30, "IDS_CFGERR_NOMOUNTDIR"}, {31, "IDS_CFGERR_MKDIRFAILED"}, {32, "IDS_CFGERR_REACHMAXOVIFDEVCOUNT"},
    {33, "IDS_CFGERR_CONNECTFAILED"}, {34, "IDS_CFGERR_WRONGPWD"}, {35, "IDS_CFGERR_ANALYZECAMERANOTEXIST"},
    {51, "IDS_UPDATEERR_PWD_WRONG"}, {52, "IDS_UPDATEERR_UPDATEING"}, {53, "IDS_UPDATEERR_SIZE_WRONG"},
    {54, "IDS_UPDATEERR_OTHER_WRONG"}, {55, "IDS_UPDATEERR_FIRMWAREID_WRONG"}, {56, "IDS_UPDATEERR_SEQUENCE_WRONG"},
    {57, "IDS_UPDATEERR_WRITE_ING"}, {58, "IDS_UPDATEERR_FIRMWARE_CHECKFAIL"}, {59, "IDS_UPDATEERR_WRITEDATAFAIL"},
    {70, "IDS_NVRERR_APPPORT_INVALID"}, {71, "IDS_NVRERR_APPPORT_OCCUPIED"}, {72, "IDS_NVRERR_MOBPORT_INVALID"},
    {73, "IDS_NVRERR_MOBPORT_OCCUPIED"}, {74, "IDS_NVRERR_HTTPPORT_OCCUPIED"}, {75, "IDS_ERR_NODISK"},
    {1001, "IDS_CFGERR_OPERATEFAILED"}, {1002, "IDS_CFGERR_INVALIDSRVMAN"}, {1004, "IDS_LOGIN_AUTHERR"},
    {1005, "IDS_UPDATEERR_UPDATEIMAGE"}, {1006, "IDS_UPDATEERR_SENDIMAGE"}, {1007, "IDS_UPDATEERR_WRITEIMAGE"},
};

// Every key's text names the key, so a text shows which key it came from.
class CfgErrorText : public testing::Test {
protected:
    // Writes the language list and the one file it names, then loads that file as the fallback
    // language. No current language is set, so the texts are found through the fallback.
    void SetUp() override
    {
        // The placeholder appears twice on purpose: the tests expect the first to be filled in and
        // the second to stay as %1.
        std::string file = "IDS_CFGERR_UNKNOWN == Unknown result %1 (%1)\r\n";
        for (const CodeKey& entry : kCodes)
            file += std::string(entry.key) + " == text of " + entry.key + "\r\n";
        folder.write("Language.xml", "<lan><language id=\"1033\" name=\"English.txt\"/></lan>");
        folder.write("English.txt", file);
        vudo::get_language_manager().set_folder(folder.wide(), L"Language.xml");
        vudo::get_language_manager().set_fallback_language(1033);
    }
    // The manager outlives the fixture. Without this reset it would still hold these texts when
    // the test of the built-in English runs.
    void TearDown() override { vudo::get_language_manager().set_folder(L"", L""); }

    vudo::test::TempFolder folder;
};

TEST_F(CfgErrorText, ListedCodesGiveTheirKeysText)
{
    for (const CodeKey& entry : kCodes) {
        const std::string key = entry.key;
        // Widening char by char is enough because the keys are plain ASCII.
        EXPECT_EQ(GetCfgErrorText(entry.code), L"text of " + std::wstring(key.begin(), key.end())) << entry.code;
    }
}

TEST_F(CfgErrorText, OtherCodesAreUnknownWithTheCodeFilledIn)
{
    // These sit at the edges of the gaps in the table: 36 and 50 between 35 and 51, 60 and 69
    // between 59 and 70, 76 and 1000 between 75 and 1001, then the lone gap 1003 and the first
    // code after the end.
    const std::vector<std::uint32_t> unknown = {36, 50, 60, 69, 76, 1000, 1003, 1008, 0x7FFFFFFF};
    for (std::uint32_t code : unknown)
        EXPECT_EQ(GetCfgErrorText(code), L"Unknown result " + std::to_wstring(code) + L" (%1)") << code;
    // The code is printed as unsigned, so -1 appears as 4294967295.
    EXPECT_EQ(GetCfgErrorText(static_cast<std::uint32_t>(-1)), L"Unknown result 4294967295 (%1)");
}

// Without a language file, the program's own English texts.
TEST(CfgErrorTextWithoutTexts, GivesTheProgramsOwnEnglish)
{
    EXPECT_EQ(GetCfgErrorText(0), L"Succeeded");
    // Code 36 is not in the table, so this shows the built-in form of the unknown text with its
    // number.
    EXPECT_EQ(GetCfgErrorText(36), L"Unknown error (code 36)");
}

} // namespace
