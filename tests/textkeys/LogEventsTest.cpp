/*
 * Pins the lookups that turn a log type into its event codes, and codes, types and sources into
 * key constants. LogEventsByType gives a list headed by 0, and the codes after it lead through
 * LogEventNameKey and LogEventTemplateKey to a pair of keys. Numbers without a key give an empty
 * string.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LangKeys.h"
#include "LogEvents.h"

namespace {

TEST(LogEvents, FilterListsPerType)
{
    struct Row {
        std::uint32_t type;
        std::size_t size;
        std::uint32_t second;
        std::uint32_t last;
    };
    // The high byte of a code does not tell its type: codes starting with 0x20 end the lists of
    // types 2, 4 and 16 alike.
    const Row rows[] = {
        {2, 36, 0x02000001u, 0x2000001Bu},
        {4, 21, 0x00000003u, 0x20000017u},
        {8, 7, 0x08000001u, 0x08000006u},
        {16, 16, 0x10000003u, 0x20000003u},
    };
    for (const Row& row : rows) {
        const auto list = LogEventsByType(row.type);
        // Stops the test before list[1] could read past a shorter list.
        ASSERT_EQ(list.size(), row.size) << row.type;
        EXPECT_EQ(list.front(), 0u);
        EXPECT_EQ(list[1], row.second);
        EXPECT_EQ(list.back(), row.last);
    }
    EXPECT_EQ(LogEventsByType(4)[2], 0x00000004u);
    EXPECT_EQ(LogEventsByType(4)[3], 0x02000003u);
    // A type is matched whole, not bit by bit: 3 contains the bit of type 2 yet gets only the
    // leading 0.
    for (std::uint32_t other : {0u, 1u, 3u, 32u, 0xFFFFFFFFu}) {
        const auto list = LogEventsByType(other);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0], 0u);
    }
}

TEST(LogEvents, EveryCodedEventIsInOneListWithAKeyPair)
{
    std::map<std::uint32_t, int> seen;
    // subspan(1) skips the leading 0, which the lists share and which has no key.
    for (std::uint32_t type : {2u, 4u, 8u, 16u})
        for (std::uint32_t code : LogEventsByType(type).subspan(1))
            ++seen[code];
    // The list sizes 36 + 21 + 7 + 16 make 80, less the four leading zeros.
    EXPECT_EQ(seen.size(), 76u);
    for (const auto& [code, count] : seen) {
        EXPECT_EQ(count, 1) << std::hex << code;
        const std::wstring& name = LogEventNameKey(code);
        EXPECT_FALSE(name.empty()) << std::hex << code;
        // For code 4 the pair is IDS_LOGENS_AUTH and IDS_LOGENS_AUTH_W.
        EXPECT_EQ(LogEventTemplateKey(code), name + L"_W");
    }
}

TEST(LogEvents, CodesToKeys)
{
    struct Row {
        std::uint32_t code;
        const std::wstring* name;  // null: no key
    };
    const Row rows[] = {
        {0x02000021u, &IDS_LOGEVS_CAMADD},
        {0x00000004u, &IDS_LOGENS_AUTH},
        {0x20000003u, &IDS_LOGEVS_RECORDDEL},
        {0x10000003u, &IDS_LOGEVS_SATARTRECORD},
        {0x08000006u, &IDS_LOGEVS_VIDEOLOSSRECOVE},
        {0x20000011u, &IDS_LOGEVS_SETNETETH},
        {0x00000000u, nullptr},
        {0x04000004u, nullptr},
        {0x02000000u, nullptr},
        {0xFFFFFFFFu, nullptr},
    };
    for (const Row& row : rows) {
        if (row.name) {
            // Equal addresses show that the lookup returns the constant itself, not a copy of its
            // text.
            EXPECT_EQ(&LogEventNameKey(row.code), row.name) << std::hex << row.code;
        } else {
            EXPECT_TRUE(LogEventNameKey(row.code).empty()) << std::hex << row.code;
            EXPECT_TRUE(LogEventTemplateKey(row.code).empty()) << std::hex << row.code;
        }
    }
}

TEST(LogEvents, TypeAndSourceBitsToKeys)
{
    EXPECT_EQ(&LogTypeKey(2), &IDS_LOGTYPE_SYSTEM);
    EXPECT_EQ(&LogTypeKey(4), &IDS_LOGTYPE_NETWORK);
    EXPECT_EQ(&LogTypeKey(8), &IDS_LOGTYPE_ALARM);
    EXPECT_EQ(&LogTypeKey(16), &IDS_LOGTYPE_RECORD);
    EXPECT_EQ(&LogSourceKey(1), &IDS_LOGSRC_CAM);
    EXPECT_EQ(&LogSourceKey(2), &IDS_LOGSRC_GROUP);
    EXPECT_EQ(&LogSourceKey(4), &IDS_LOGSRC_USER);
    // Sources, like types, are not combined: 3 gives no key although 1 and 2 each have one.
    for (std::uint32_t none : {0u, 1u, 3u, 32u})
        EXPECT_TRUE(LogTypeKey(none).empty()) << none;
    for (std::uint32_t none : {0u, 3u, 8u})
        EXPECT_TRUE(LogSourceKey(none).empty()) << none;
}

}  // namespace
