/*
 * Checks the holiday list commands and the export and import of a configuration. Holiday replies
 * go through a result, a count and an array, whereas a configuration is raw bytes with no header
 * of its own. Decoded export segments are added to a ConfigChunkMap, which is asked whether it is
 * complete before it joins them and judges the result.
 */
#include <gtest/gtest.h>

#include "CodecTestUtil.h"
#include "ConfigBackupCodecs.h"
#include "ConfigChunkMap.h"
#include "HolidayCodecs.h"
#include "NVRCmdHeader.h"

using namespace nvrtest;

TEST(HolidayCodecs, Vectors) {
    const HolidayDate dates[] = {101, 1225};
    CNVRCmdFunc_SetHolidayInfo set;
    // The count and each date take two bytes: 2, then 101 as 0x0065 and 1225 as 0x04C9.
    EXPECT_EQ(Encode(set, SetHolidayInfoRequest{2, dates}), Hex("00 02 00 65 04 C9"));
    EXPECT_EQ(Encode(set, SetHolidayInfoRequest{0, nullptr}), Hex("00 00"));
    const SetHolidayInfoRequest request{2, dates};
    const auto* kept = static_cast<const SetHolidayInfoRequest*>(set.KeepRequest(&request));
    // The dates are copied, so the caller's array may go away after KeepRequest.
    EXPECT_NE(kept->Dates, dates);
    EXPECT_EQ(kept->Dates[1], 1225);

    // A success needs the two-byte count, so five bytes are refused, and a count of 3 with two
    // dates is refused as a whole. An error such as 4 may stand alone.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint32_t result;
        uint16_t count;
    } cases[] = {
        {Hex("00 00 00 00 00 00"), true, 0, 0},
        {Hex("00 00 00 00 00 03 00 65 04 C9"), false, 0, 0},
        {Hex("00 00 00 00 00 02 00 65 04 C9"), true, 0, 2},
        {Hex("00 00 00 04"), true, 4, 0},
        {Hex("00 00 00 00 00"), false, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_GetHolidayInfo_Res codec;
        const auto* reply = Decode<GetHolidayInfoReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (!reply) continue;
        EXPECT_EQ(reply->Result, cases[i].result) << i;
        EXPECT_EQ(reply->Count, cases[i].count) << i;
        // An empty list has a null pointer, not an empty array.
        EXPECT_EQ(reply->Dates == nullptr, cases[i].count == 0) << i;
    }
    CNVRCmdFunc_GetHolidayInfo_Res codec;
    EXPECT_EQ(Decode<GetHolidayInfoReply>(codec, cases[2].payload)->Dates[1], 1225);
}

TEST(ConfigBackupCodecs, BlobsAndStatus) {
    CNVRCmdFunc_GetConfig_Res get;
    const auto* empty = Decode<ConfigBlob>(get, {});
    // An empty payload is a valid blob of length 0 with null data, so a null reply and an empty
    // configuration must be told apart.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Length, 0u);
    EXPECT_EQ(empty->Data, nullptr);
    const auto* blob = Decode<ConfigBlob>(get, Hex("00 00 00 01 AA"));
    // The leading four bytes are not taken off as a result; they count towards the length of 5.
    ASSERT_EQ(blob->Length, 5u);
    EXPECT_EQ(blob->Data[4], 0xAA);

    const std::vector<uint8_t> data(3000, 0x5C);
    CNVRCmdFunc_SetConfig set;
    EXPECT_EQ(Encode(set, ConfigBlob{3000, data.data()}), data);
    // 255 full segments is the most a message can carry.
    const std::vector<uint8_t> huge(kNVRMaxSegments * kNVRSegmentPayload + 1, 1);
    // One byte above the limit gives an empty encoding, while the next line shows that exactly the
    // limit still goes through whole.
    EXPECT_TRUE(Encode(set, ConfigBlob{static_cast<uint32_t>(huge.size()), huge.data()}).empty());
    EXPECT_EQ(Encode(set, ConfigBlob{static_cast<uint32_t>(huge.size() - 1), huge.data()}).size(), huge.size() - 1);

    CNVRCmdFunc_SetConfig_Res reply;
    EXPECT_EQ(ConfigStatus(*Decode<SetConfigReply>(reply, Hex("00 00 00 01"))), 1);
    // A reply of 256 gives status 0, because its low byte is 0; the word is not taken as a whole.
    EXPECT_EQ(ConfigStatus(*Decode<SetConfigReply>(reply, Hex("00 00 01 00"))), 0);
    EXPECT_EQ(Decode<SetConfigReply>(reply, Hex("00 00 01")), nullptr);
}

// Segments are numbered from 1 and may arrive in any order. A good export needs at least four
// bytes, with the fourth positive as a signed byte: 7F passes, 80 and 00 do not.
TEST(ConfigBackupCodecs, ExportJoinsSegmentsInIndexOrder) {
    struct Case {
        std::vector<std::pair<uint8_t, std::vector<uint8_t>>> segments;
        uint8_t total;
        std::vector<uint8_t> joined;
        bool good;
    } cases[] = {
        {{{1, Hex("00 00 00 01 05")}}, 1, Hex("00 00 00 01 05"), true},
        {{{2, Hex("22 22")}, {1, Hex("00 00 00 7F 11")}, {3, Hex("33")}}, 3, Hex("00 00 00 7F 11 22 22 33"), true},
        {{{1, Hex("00 00 00 80 11")}}, 1, Hex("00 00 00 80 11"), false},  // negative as a signed byte
        {{{1, Hex("00 00 00 00")}}, 1, Hex("00 00 00 00"), false},
        {{{1, Hex("01 01 01")}}, 1, Hex("01 01 01"), false},
        {{{1, Hex("00 00 00 09")}, {1, Hex("00 00 00 81")}}, 1, Hex("00 00 00 09"), true},  // a repeat is dropped
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ConfigChunkMap map;
        for (size_t k = 0; k < cases[i].segments.size(); ++k) {
            // This codec lasts for one pass, so its blob must be added to the map before the pass
            // ends.
            CNVRCmdFunc_GetConfig_Res codec;
            const auto& [index, bytes] = cases[i].segments[k];
            map.Add(index, *Decode<ConfigBlob>(codec, bytes));
        }
        // Completeness is checked before Join. In the last case index 1 comes twice, and the first
        // copy is the one kept.
        ASSERT_TRUE(map.Complete(cases[i].total)) << i;
        EXPECT_EQ(map.Join(), cases[i].joined) << i;
        EXPECT_EQ(ConfigChunkMap::IsGoodExport(map.Join()), cases[i].good) << i;
    }
    ConfigChunkMap partial;
    const auto bytes = Hex("01 02");
    partial.Add(2, ConfigBlob{2, bytes.data()});
    partial.Add(1, ConfigBlob{2, bytes.data()});
    // Segments 1 and 2 are there but 3 is missing, so the export may not be joined yet.
    EXPECT_FALSE(partial.Complete(3));
}
