/*
 * Checks the recording codecs: policies in their older and extended forms, start and stop,
 * deletion, camera status and the per-day detail. Policy() and PolicyBytes() build the same policy
 * as a struct and as wire bytes, so that encoding and decoding are tested against one pair. The
 * tables hold payloads that are exact, cut short or of an unknown layout, and selected rows are
 * decoded again afterwards for their fields.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestUtil.h"
#include "RecordingCodecs.h"

using namespace nvrtest;

namespace {

// Of the schedule, the first and the last byte are set, so a codec that starts or stops at the
// wrong place in the 192 bytes is noticed.
NVRRecordPolicy Policy(uint32_t camera) {
    NVRRecordPolicy p{};
    p.CameraID = camera;
    p.RetentionDays = kRetentionCyclic;
    p.RecordState = 1;
    p.Flags = 0x21;
    p.Schedule[0] = 0x0B;
    p.Schedule[191] = 0x11;
    p.PreEventSeconds = 5;
    p.PostEventSeconds = 6;
    return p;
}

// Gives 202 bytes: camera 4, retention 4, state, flags and a schedule of 192. Layout 1 appends the
// two event times and makes it 204. The camera goes into the lowest byte alone, so IDs above 255
// do not fit. 00 0F 42 40 is 1000000, the value of kRetentionCyclic.
std::vector<uint8_t> PolicyBytes(uint32_t camera, bool layout1) {
    auto schedule = Zeros(192);
    schedule[0] = 0x0B;
    schedule[191] = 0x11;
    auto bytes = Cat({{0, 0, 0, static_cast<uint8_t>(camera)}, Hex("00 0F 42 40 01 21"), schedule});
    if (layout1) bytes = Cat({bytes, Hex("05 06")});
    return bytes;
}

}  // namespace

TEST(RecordingCodecs, RequestVectors) {
    const uint32_t camera = 5;
    CNVRCmdFunc_GetRecordPolicyEx get;
    EXPECT_EQ(Encode(get, GetRecordPolicyRequest{1, &camera, 1}), Hex("00 00 00 01 00 00 00 05 01"));

    const NVRRecordPolicy policies[] = {Policy(1), Policy(2)};
    CNVRCmdFunc_SetRecordPolicyEx setEx;
    // Layout byte, count word and two policies: 1 + 4 + 2 * 204 = 413. Layout 0 has no event
    // times, hence 5 + 2 * 202 = 409 below.
    EXPECT_EQ(Encode(setEx, SetRecordPolicyExRequest{1, 2, policies}).size(), 413u);
    EXPECT_EQ(Encode(setEx, SetRecordPolicyExRequest{0, 2, policies}).size(), 409u);
    // The encoder refuses a layout it does not know, whereas the reply decoder accepts one and
    // returns zeroed entries.
    EXPECT_TRUE(Encode(setEx, SetRecordPolicyExRequest{2, 2, policies}).empty());
    EXPECT_EQ(Encode(setEx, SetRecordPolicyExRequest{1, 1, policies}), Cat({Hex("01 00 00 00 01"), PolicyBytes(1, true)}));
    CNVRCmdFunc_SetRecordPolicy set;
    // The older command has the entries of layout 0 but sends no layout byte in front of the
    // count.
    EXPECT_EQ(Encode(set, SetRecordPolicyRequest{1, policies}), Cat({Hex("00 00 00 01"), PolicyBytes(1, false)}));

    const RecordSwitch switches[] = {{3, 1}};
    CNVRCmdFunc_ControlRecord control;
    EXPECT_EQ(Encode(control, ControlRecordRequest{1, switches}), Hex("00 00 00 01 00 00 00 03 01"));

    DeleteRecordRequest del{2, {}, {}};
    // The times are 14 digits without a terminator, so the length is given outright.
    std::memcpy(del.Start, "20120501080000", 14);
    std::memcpy(del.End, "20120501105959", 14);
    CNVRCmdFunc_DeleteRecord deleteCodec;
    EXPECT_EQ(Encode(deleteCodec, del), Cat({Hex("00 00 00 02"), Text("20120501080000"), Text("20120501105959")}));
    const auto* kept = static_cast<const DeleteRecordRequest*>(deleteCodec.KeepRequest(&del));
    // Comparing raw bytes is enough because both times are stored inside the request and not
    // behind pointers.
    EXPECT_EQ(std::memcmp(kept, &del, sizeof del), 0);
}

TEST(RecordingCodecs, PolicyReplyTable) {
    // Payloads start with layout, result and count. Count 1 without an entry is refused, and so is
    // a layout 1 entry of 202 bytes, two short. An unknown layout decodes with its count but
    // without reading entries, and a reply may end after the result, which leaves the count at 0.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint8_t layout;
        uint32_t result, count;
    } cases[] = {
        {Hex("01 00 00 00 00 00 00 00 01"), false, 0, 0, 0},
        {Cat({Hex("01 00 00 00 00 00 00 00 01"), PolicyBytes(7, true)}), true, 1, 0, 1},
        {Cat({Hex("01 00 00 00 00 00 00 00 01"), PolicyBytes(7, false)}), false, 0, 0, 0},
        {Cat({Hex("00 00 00 00 00 00 00 00 01"), PolicyBytes(7, false)}), true, 0, 0, 1},
        {Hex("02 00 00 00 00 00 00 00 03 FF FF"), true, 2, 0, 3},
        {Hex("00 00 00 00 07"), true, 0, 7, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_GetRecordPolicyEx_Res codec;
        const auto* reply = Decode<GetRecordPolicyExReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (!reply) continue;
        EXPECT_EQ(reply->Layout, cases[i].layout) << i;
        EXPECT_EQ(reply->Result, cases[i].result) << i;
        EXPECT_EQ(reply->Count, cases[i].count) << i;
    }
    CNVRCmdFunc_GetRecordPolicyEx_Res codec;
    const auto* one = Decode<GetRecordPolicyExReply>(codec, cases[1].payload);
    EXPECT_EQ(one->Entries[0].CameraID, 7u);
    EXPECT_EQ(one->Entries[0].RetentionDays, kRetentionCyclic);
    EXPECT_EQ(one->Entries[0].Schedule[191], 0x11);
    EXPECT_EQ(one->Entries[0].PostEventSeconds, 6);
    const auto* zeros = Decode<GetRecordPolicyExReply>(codec, cases[4].payload);
    // The entries of an unknown layout exist but are zeroed; the trailing FF bytes are not taken
    // for data.
    EXPECT_EQ(zeros->Entries[2].CameraID, 0u);
    const auto* lying = Decode<GetRecordPolicyExReply>(codec, Hex("02 00 00 00 00 FF FF FF FF"));
    ASSERT_NE(lying, nullptr);
    EXPECT_LE(lying->Count, 1024u);  // an unknown layout's count sizes nothing unbounded

    CNVRCmdFunc_GetRecordPolicy_Res old;
    // The older reply has no layout byte: result, count, then entries of 202 bytes.
    const auto* reply = Decode<GetRecordPolicyReply>(old, Cat({Hex("00 00 00 00 00 00 00 01"), PolicyBytes(3, false)}));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->Entries[0].Flags, 0x21);
}

TEST(RecordingCodecs, CameraStatusEntriesAreTwentyFourBytes) {
    // Camera, valid flags and record state take four bytes each, online takes one, three more
    // follow that are not checked here, and Field8 fills the last eight: 12 + 1 + 3 + 8 = 24.
    const auto entry = Hex("00 00 00 09 00 00 00 03 00 00 02 00 01 00 AA BB 11 22 33 44 55 66 77 88");
    ASSERT_EQ(entry.size(), 24u);
    // The header is 10 bytes: result, a 16-bit status value and the count. The second row ends
    // inside the count, and the fourth lacks one byte of its second entry.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint32_t count;
    } cases[] = {
        {Hex("00 00 00 00 00 03 00 00 00 00"), true, 0},
        {Hex("00 00 00 00 00 03 00 00"), false, 0},
        {Cat({Hex("00 00 00 00 00 03 00 00 00 02"), entry, entry}), true, 2},
        {Cat({Hex("00 00 00 00 00 03 00 00 00 02"), entry, Zeros(23)}), false, 0},
        {Hex("00 00 00 04"), true, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_CameraStatus_Res codec;
        const auto* reply = Decode<CameraStatusReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (reply) {
            EXPECT_EQ(reply->Count, cases[i].count) << i;
        }
    }
    CNVRCmdFunc_CameraStatus_Res codec;
    const auto* reply = Decode<CameraStatusReply>(codec, cases[2].payload);
    EXPECT_EQ(reply->StatusValue, 3);
    EXPECT_EQ(reply->Entries[1].CameraID, 9u);
    EXPECT_EQ(reply->Entries[1].ValidFlags, kStatusRecordValid | kStatusOnlineValid);
    EXPECT_EQ(reply->Entries[1].RecordState, 512u);
    EXPECT_EQ(reply->Entries[1].Online, 1);
    EXPECT_EQ(reply->Entries[1].Field8[7], 0x88);
}

TEST(RecordingCodecs, DetailAndDeleteReplies) {
    CNVRCmdFunc_RecordDetail_Res detail;
    // An entry has 16 bytes: a word, eight digits of day without terminator, and the hour mask,
    // where 0x700 sets bits 8 to 10.
    const auto* reply = Decode<RecordDetailReply>(detail, Cat({Hex("00 00 00 00 00 00 00 01 00 00 00 01"), Text("20120501"), Hex("00 00 07 00")}));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->Entries[0].HourMask, 0x700u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->Entries[0].Day), 8), "20120501");
    // 4 + 11 bytes, one short of an entry.
    EXPECT_EQ(Decode<RecordDetailReply>(detail, Cat({Hex("00 00 00 00 00 00 00 01 00 00 00 01"), Zeros(11)})), nullptr);

    CNVRCmdFunc_DeleteRecord_Res del;
    // Success must bring a second word, so a lone result 0 is refused while a lone failure code
    // decodes.
    EXPECT_EQ(Decode<DeleteRecordReply>(del, Hex("00 00 00 00")), nullptr);
    ASSERT_NE(Decode<DeleteRecordReply>(del, Hex("00 00 00 03")), nullptr);
    EXPECT_EQ(Decode<DeleteRecordReply>(del, Hex("00 00 00 00 00 00 00 01"))->Value, 1u);
}
