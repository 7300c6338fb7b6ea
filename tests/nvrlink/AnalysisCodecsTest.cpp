/*
 * Checks the codecs for the camera analysis settings, whose layout depends on a leading type byte.
 * Generated blocks give nearly every word a value that shows its position, so a field read from
 * the wrong offset shows up as a wrong number. Settings are decoded and encoded back to the same
 * bytes, then the tests go on to unknown types, lists of cameras and the small fixed-size
 * commands, with short payloads to show where decoding must fail.
 */
#include <gtest/gtest.h>

#include "AnalysisCodecs.h"
#include "CodecTestUtil.h"

using namespace nvrtest;

namespace {

// A settings block of a layout type: every word numbered by its position, the two bytes
// of word 33 as 0x3F (six lines) and 01 (down).
std::vector<uint8_t> Block(uint32_t first, uint32_t last) {
    std::vector<uint8_t> out;
    // Both bounds are included, so words 1 to 37 make 37 words. Word 33 takes two bytes instead of
    // four, which moves everything after it two bytes forward.
    for (uint32_t w = first; w <= last; ++w) {
        if (w == 33) {
            out.push_back(0x3F);
            out.push_back(0x01);
            continue;
        }
        // Word 0 holds the kind, so it gets a real constant; word 37, for one, becomes 137 and
        // goes out as 00 00 00 89.
        const uint32_t value = w == 0 ? kAnalyzePeopleInOut : 100 + w;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
    }
    return out;
}

std::vector<uint8_t> Settings(uint8_t type, uint32_t first, uint32_t last) {
    return Cat({{type}, Hex("00 00 00 2A"), Block(first, last)});
}

}  // namespace

TEST(AnalysisCodecs, SettingsDecodeThenEncodeGiveTheSameBytes) {
    // The size is 5 bytes for type and camera, 4 for each word and 2 for word 33. Words 1 to 37
    // give 5 + 36 * 4 + 2 = 151, words 0 to 180 give 727, and words 0 to 188 give 759.
    struct Case {
        uint8_t type;
        uint32_t first, last;
        size_t size;
    } cases[] = {
        {kAnalyzeLayoutPeople, 1, 37, 151},
        {kAnalyzeLayoutExtended, 0, 180, 727},
        {kAnalyzeLayoutFull, 0, 188, 759},
        {kAnalyzeLayoutFull3, 0, 188, 759},
    };
    for (const Case& c : cases) {
        const auto payload = Settings(c.type, c.first, c.last);
        ASSERT_EQ(payload.size(), c.size);
        CNVRCmdFunc_GetAnalyzeCamera_Res reply;
        const auto* settings = Decode<AnalyzeSettings>(reply, payload);
        ASSERT_NE(settings, nullptr) << int(c.type);
        EXPECT_EQ(settings->CameraID, 42u);
        CNVRCmdFunc_SetAnalyzeCamera request;
        EXPECT_EQ(Encode(request, *settings), payload) << int(c.type);
        // One byte short of the block fails the reply.
        EXPECT_EQ(Decode<AnalyzeSettings>(reply, std::vector<uint8_t>(payload.begin(), payload.end() - 1)), nullptr);
    }

    CNVRCmdFunc_GetAnalyzeCamera_Res reply;
    const auto* people = Decode<AnalyzeSettings>(reply, Settings(0, 1, 37));
    EXPECT_EQ(people->Full.Words[0], 0u);  // no kind travels in type 0
    EXPECT_EQ(people->People.Words[1], 101u);
    EXPECT_EQ(people->People.Words[37], 137u);
    EXPECT_EQ(people->People.LineMask, 0x3F);
    EXPECT_EQ(people->People.Direction, 1);
    // Only the view that belongs to the layout type is filled; the others stay zero.
    EXPECT_EQ(people->Extended.Words[1], 0u);

    const auto* full = Decode<AnalyzeSettings>(reply, Settings(2, 0, 188));
    EXPECT_EQ(full->Full.Words[0], kAnalyzePeopleInOut);
    EXPECT_EQ(full->Full.Words[188], 288u);
    // The same codec has just decoded a type 0 block with 101 in this word, so the zero shows that
    // a new decode clears the old settings.
    EXPECT_EQ(full->People.Words[1], 0u);
}

TEST(AnalysisCodecs, UnknownLayoutTypes) {
    CNVRCmdFunc_GetAnalyzeCamera_Res reply;
    // For an unknown type the decode still succeeds but stops after the type byte: the camera
    // stays 0 although 2A follows, and the surplus bytes do no harm.
    const auto* seven = Decode<AnalyzeSettings>(reply, Hex("07 00 00 00 2A FF FF"));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->LayoutType, 7);
    EXPECT_EQ(seven->CameraID, 0u);
    EXPECT_EQ(seven->Full.Words[0], 0u);

    AnalyzeSettings settings{};
    settings.LayoutType = 4;
    CNVRCmdFunc_SetAnalyzeCamera request;
    // An unknown type can be decoded but not sent: encoding yields no bytes at all.
    EXPECT_TRUE(Encode(request, settings).empty());
    settings.LayoutType = 2;
    const auto two = Encode(request, settings);
    settings.LayoutType = 3;
    const auto three = Encode(request, settings);
    ASSERT_EQ(two.size(), three.size());
    EXPECT_EQ(two[0], 2);
    // Types 2 and 3 share one layout, so past the type byte the two requests must be equal.
    EXPECT_EQ(std::vector<uint8_t>(two.begin() + 1, two.end()), std::vector<uint8_t>(three.begin() + 1, three.end()));
}

TEST(AnalysisCodecs, CameraListTable) {
    // A payload holds a result word, the type byte, a count, and for each camera its number and
    // block. A nonzero result such as 0C may end the reply. The last row stops at word 179 where
    // type 1 needs word 180, and one incomplete entry fails the whole reply.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint8_t type;
        uint32_t count;
    } cases[] = {
        {Hex("00 00 00 00 02 00 00 00 00"), true, 2, 0},
        {Hex("00 00 00 00 09 00 00 00 05"), true, 9, 0},  // unknown type: nothing more is read
        {Hex("00 00 00 0C"), true, 0, 0},
        {Cat({Hex("00 00 00 00 00 00 00 00 02 00 00 00 01"), Block(1, 37), Hex("00 00 00 02"), Block(1, 37)}), true, 0, 2},
        {Cat({Hex("00 00 00 00 01 00 00 00 01 00 00 00 01"), Block(0, 179)}), false, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_GetAnalyzeCameraList_Res codec;
        const auto* reply = Decode<GetAnalyzeCameraListReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        // The type and count of a row that must not decode are placeholders and are never
        // compared.
        if (!reply) continue;
        EXPECT_EQ(reply->LayoutType, cases[i].type) << i;
        EXPECT_EQ(reply->Count, cases[i].count) << i;
        // Entries is null exactly when the reported count is zero. That covers the unknown type 9,
        // which announces 5 cameras but is reported with none.
        EXPECT_EQ(reply->Entries == nullptr, cases[i].count == 0) << i;
    }
    CNVRCmdFunc_GetAnalyzeCameraList_Res codec;
    const auto* reply = Decode<GetAnalyzeCameraListReply>(codec, cases[3].payload);
    EXPECT_EQ(reply->Entries[1].CameraID, 2u);
    // Word 34 comes right after the two-byte word 33, so 134 in the second entry proves that both
    // the entry size and the short word were stepped over correctly.
    EXPECT_EQ(reply->Entries[1].People.Words[34], 134u);
}

TEST(AnalysisCodecs, SmallRequestsAndReplies) {
    CNVRCmdFunc_GetAnalyzeTmpAccount account;
    EXPECT_EQ(Encode(account, GetAnalyzeTmpAccountRequest{5}), Hex("00 00 00 05"));
    CNVRCmdFunc_AnalyzeCameraControl control;
    EXPECT_EQ(Encode(control, AnalyzeControlRequest{5, 1}), Hex("00 00 00 05 01"));
    CNVRCmdFunc_GetAnalyzeCameraList list;
    EXPECT_EQ(Encode(list, GetAnalyzeCameraListRequest{3}), Hex("03"));
    CNVRCmdFunc_GetAnalyzeCamera get;
    EXPECT_EQ(Encode(get, GetAnalyzeCameraRequest{3, 5}), Hex("03 00 00 00 05"));
    CNVRCmdFunc_SetAnalyzeSVRIP server;
    EXPECT_EQ(Encode(server, SetAnalyzeServerRequest{0xC0A80102}), Hex("C0 A8 01 02"));

    CNVRCmdFunc_GetAnalyzeTmpAccount_Res accountReply;
    // Unlike the camera list, this reply must have its full length even with a nonzero result: 4 +
    // 4 + 32 + 32 = 72 bytes, so 71 fail too.
    EXPECT_EQ(Decode<GetAnalyzeTmpAccountReply>(accountReply, Hex("00 00 00 09")), nullptr);
    EXPECT_EQ(Decode<GetAnalyzeTmpAccountReply>(accountReply, Zeros(71)), nullptr);
    const auto* tmp = Decode<GetAnalyzeTmpAccountReply>(accountReply, Cat({Hex("00 00 00 00 00 00 00 07"), Text("tmpuser"), Zeros(25), Text("tmppass"), Zeros(25)}));
    ASSERT_NE(tmp, nullptr);
    EXPECT_EQ(tmp->Value, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tmp->UserName)), "tmpuser");

    CNVRCmdFunc_SetAnalyzeCamera_Res set;
    // The fifth byte is optional and reads as 0 when absent, but the four bytes before it are
    // required.
    EXPECT_EQ(Decode<SetAnalyzeCameraReply>(set, Hex("00 00 00 00"))->Extra, 0);
    EXPECT_EQ(Decode<SetAnalyzeCameraReply>(set, Hex("00 00 00 00 05"))->Extra, 5);
    EXPECT_EQ(Decode<SetAnalyzeCameraReply>(set, Hex("00 00 00")), nullptr);

    CNVRCmdFunc_GetAnalyzeSVRIP_Res address;
    // This reply has no result word in front; its four bytes are the address itself, highest byte
    // first.
    EXPECT_EQ(Decode<GetAnalyzeServerReply>(address, Hex("C0 A8 01 02"))->Address, 0xC0A80102u);
    EXPECT_EQ(Decode<GetAnalyzeServerReply>(address, Hex("C0 A8 01")), nullptr);
}
