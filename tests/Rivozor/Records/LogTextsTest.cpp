/*
 * Checks how a log record's raw time, type, source and event code become text, and how a whole
 * record becomes the five fields of an export row. A code with no text of its own must give an
 * empty string, not an error or a placeholder. The time cases need no set-up; the others run in
 * the page fixture, because their expected words are looked up in the language in use.
 */
#include <gtest/gtest.h>

#include "CodePages.h"
#include "LangText.h"
#include "LogCodecs.h"
#include "LogExportFields.h"
#include "LogTexts.h"
#include "PageFixture.h"
#include "textkeys/LangKeys.h"

namespace {

TEST(LogTexts, DateAndTimeOnlyOfFourteenCharacters)
{
    struct Row {
        const char* time;
        const char* date;
        const char* clock;
    };
    // Lengths 14, 13, 15 and 0: one character too few or too many empties both parts, so no
    // partial date is shown.
    const Row rows[] = {
        {"20240102030405", "2024-01-02", "03:04:05"},
        {"2024010203040", "", ""},
        {"202401020304051", "", ""},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatLogDate(row.time), row.date) << row.time;
        EXPECT_EQ(FormatLogTime(row.time), row.clock) << row.time;
    }
}

class LogTextsTest : public pagetest::PageFixture {
protected:
    // Only texts are looked up here, so the fixture's login to an NVR is skipped.
    LogTextsTest() { logInAtSetUp = false; }
};

TEST_F(LogTextsTest, CodesWithoutKeysHaveEmptyTexts)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        EXPECT_EQ(GetLogTypeText(2), GetLangText(IDS_LOGTYPE_SYSTEM));
        EXPECT_FALSE(GetLogTypeText(16).empty());
        EXPECT_EQ(GetLogSourceText(4), GetLangText(IDS_LOGSRC_USER));
        EXPECT_EQ(GetLogEventName(0x02000001), GetLangText(IDS_LOGEVS_BOOT));
        EXPECT_EQ(GetLogEventTemplate(0x00000004), GetLangText(IDS_LOGENS_AUTH_W));
        EXPECT_FALSE(GetLogEventTemplate(0x20000003).empty());
        // 3 lies between the known types 2 and 4, so a near value must not borrow a neighbour's
        // text.
        for (std::uint32_t type : {0u, 1u, 3u, 32u})
            EXPECT_EQ(GetLogTypeText(type), L"") << type;
        for (std::uint32_t source : {0u, 3u, 8u})
            EXPECT_EQ(GetLogSourceText(source), L"") << source;
        for (std::uint32_t code : {0u, 100u, 0x02000005u, 0xFFFFFFFFu}) {
            EXPECT_EQ(GetLogEventName(code), L"") << code;
            EXPECT_EQ(GetLogEventTemplate(code), L"") << code;
        }
    }
}

// The record points into `text` without copying it, so the string must outlive the record: callers
// pass a named string, not a literal. `time` must hold at least as many characters as the Time
// field, which gets no terminator.
NVRLogRecord Record(const char* time, std::uint32_t type, std::uint32_t event, std::uint32_t source,
                    const std::string& text)
{
    NVRLogRecord record{};
    std::copy_n(time, sizeof record.Time, record.Time);
    record.Type = type;
    record.Event = event;
    record.Source = source;
    record.TextLength = static_cast<std::uint32_t>(text.size());
    record.Text = text.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(text.data());
    return record;
}

TEST_F(LogTextsTest, ExportFieldsKeepEachEntryOnOneLine)
{
    const std::string arguments = "a\tb\nc\r|+|=cmd";
    const NVRLogRecord login = Record("20240102030405", 4, 0x02000003, 4, arguments);
    const std::vector<std::string> fields = LogExportFields(login);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], "2024-01-02");
    EXPECT_EQ(fields[1], "03:04:05");
    EXPECT_EQ(fields[2], WideToUtf8(GetLangText(IDS_LOGTYPE_NETWORK)));
    EXPECT_EQ(fields[4], WideToUtf8(GetLangText(IDS_LOGSRC_USER)));
    for (const std::string& field : fields)
        EXPECT_EQ(field.find_first_of("\t\r\n"), std::string::npos) << field;
    // Tab, newline and carriage return each become one space: "a\tb\nc\r" gives "a b c ".
    EXPECT_NE(fields[3].find("a b c "), std::string::npos) << fields[3];

    const std::string x = "x";
    // Event 100 has no template, so the event field stays empty even though the record carries
    // text.
    const NVRLogRecord unknown = Record("20240102030405", 2, 100, 1, x);
    EXPECT_EQ(LogExportFields(unknown)[3], "");
    EXPECT_EQ(LogExportHeader().size(), 5u);
    EXPECT_EQ(LogExportHeader()[0], WideToUtf8(GetLangText(IDS_LOG_DATE)));
}

}  // namespace
