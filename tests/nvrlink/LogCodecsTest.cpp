/*
 * Checks log queries, their replies, the list of days with logs and the number of days logs are
 * kept. Entry and Query build the variable parts, so the tables can vary the text or source length
 * and test both sides of the 128-byte limit. A reply that promises more than it holds must decode
 * to null.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestUtil.h"
#include "LogCodecs.h"

using namespace nvrtest;

namespace {

// One log entry takes 34 bytes plus its text: 14 for the time, 16 for four numbers (1, event 12,
// 2, source 7) and 4 for the text length. The text is that many letters "a".
std::vector<uint8_t> Entry(uint32_t textLength) {
    return Cat({Text("20121224183005"), Hex("00 00 00 01 00 00 00 0C 00 00 00 02 00 00 00 07"),
                {static_cast<uint8_t>(textLength >> 24), static_cast<uint8_t>(textLength >> 16), static_cast<uint8_t>(textLength >> 8),
                 static_cast<uint8_t>(textLength)},
                std::vector<uint8_t>(textLength, 'a')});
}

// Pages count from 1; page 0 would wrap the unsigned subtraction. The request stores a pointer
// into source, so that string must live until the request has been encoded or kept.
QueryLogRequest Query(uint32_t page, const std::string& source) {
    QueryLogRequest q{};
    q.First = (page - 1) * kLogPageSize;
    q.Count = kLogPageSize;
    std::memcpy(q.From.Text, "20121201", 8);
    std::memcpy(q.To.Text, "20121231", 8);
    q.TypeFilter = 3;
    q.SourceIDLength = static_cast<uint32_t>(source.size());
    q.SourceID = reinterpret_cast<const uint8_t*>(source.data());
    return q;
}

}  // namespace

TEST(LogCodecs, QuerySizes) {
    CNVRCmdFunc_QueryLog codec;
    const auto plain = Encode(codec, Query(3, ""));
    // Page 3 starts at entry 300 (0x12C) and asks for 150 (0x96). Without a source the query is
    // 8+16+20 = 44 bytes, and a source adds its own length: 49 for "cam-7" and 172 for the
    // longest.
    EXPECT_EQ(plain, Cat({Hex("00 00 01 2C 00 00 00 96"), Text("20121201"), Text("20121231"),
                          Hex("00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")}));
    EXPECT_EQ(plain.size(), 44u);
    EXPECT_EQ(Encode(codec, Query(1, "cam-7")).size(), 49u);
    EXPECT_EQ(Encode(codec, Query(1, std::string(128, 's'))).size(), 172u);
    EXPECT_TRUE(Encode(codec, Query(1, std::string(129, 's'))).empty());

    const std::string source(5, 's');
    const auto request = Query(2, source);
    const auto* kept = static_cast<const QueryLogRequest*>(codec.KeepRequest(&request));
    EXPECT_EQ(kept->First, 150u);
    // The kept query holds its own copy of the source text.
    EXPECT_NE(kept->SourceID, request.SourceID);
    EXPECT_EQ(std::memcmp(kept->SourceID, "sssss", 5), 0);

    CNVRCmdFunc_SetLogReserveDays days;
    EXPECT_EQ(Encode(days, SetLogReserveDaysRequest{30}), Hex("00 00 00 1E"));
}

TEST(LogCodecs, QueryReplyTable) {
    // The total may exceed the entries sent, as with 300 found and none or one delivered. A text
    // of 129 bytes, or a second entry that is missing, refuses the whole reply; a bare error
    // result is accepted with both numbers 0.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint32_t total, count;
    } cases[] = {
        {Hex("00 00 00 00 00 00 01 2C 00 00 00 00"), true, 300, 0},
        {Cat({Hex("00 00 00 00 00 00 01 2C 00 00 00 01"), Entry(128)}), true, 300, 1},
        {Cat({Hex("00 00 00 00 00 00 01 2C 00 00 00 01"), Entry(129)}), false, 0, 0},
        {Cat({Hex("00 00 00 00 00 00 00 02 00 00 00 02"), Entry(0), Entry(3)}), true, 2, 2},
        {Cat({Hex("00 00 00 00 00 00 00 02 00 00 00 02"), Entry(0)}), false, 0, 0},
        {Hex("00 00 00 0E"), true, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_QueryLog_Res codec;
        const auto* reply = Decode<QueryLogReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (!reply) continue;
        EXPECT_EQ(reply->Total, cases[i].total) << i;
        EXPECT_EQ(reply->Count, cases[i].count) << i;
        EXPECT_EQ(reply->Entries == nullptr, cases[i].count == 0) << i;
    }
    CNVRCmdFunc_QueryLog_Res codec;
    const auto* reply = Decode<QueryLogReply>(codec, cases[3].payload);
    // An entry without text has a null pointer, so TextLength must be checked first.
    EXPECT_EQ(reply->Entries[0].Text, nullptr);
    const NVRLogRecord& e = reply->Entries[1];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.Time), 14), "20121224183005");
    EXPECT_EQ(e.Event, 12u);
    EXPECT_EQ(e.SourceID, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.Text), e.TextLength), "aaa");
}

TEST(LogCodecs, DaysAndReserveDays) {
    CNVRCmdFunc_GetLogDays_Res days;
    const auto* reply = Decode<GetLogDaysReply>(days, Cat({Hex("00 00 00 00 00 00 00 02"), Text("2012122420121225")}));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->Days[1].Text), 8), "20121225");
    // Two days need 16 characters and 15 are given, so nothing is decoded, not even the complete
    // first day.
    EXPECT_EQ(Decode<GetLogDaysReply>(days, Cat({Hex("00 00 00 00 00 00 00 02"), Text("201212242012122")})), nullptr);
    EXPECT_EQ(Decode<GetLogDaysReply>(days, Hex("00 00 00 00 00 00 00 00"))->Days, nullptr);

    CNVRCmdFunc_GetLogReserveDays_Res reserve;
    const auto* refused = Decode<LogReserveDaysReply>(reserve, Hex("00 00 00 06"));
    ASSERT_NE(refused, nullptr);
    // A refusal carries no number of days and reads as 0, so the result must be looked at before
    // Days.
    EXPECT_EQ(refused->Days, 0u);
    EXPECT_EQ(Decode<LogReserveDaysReply>(reserve, Hex("00 00 00 00 00 00 00 1E"))->Days, 30u);
    // A success without the number is refused.
    EXPECT_EQ(Decode<LogReserveDaysReply>(reserve, Hex("00 00 00 00")), nullptr);
}
