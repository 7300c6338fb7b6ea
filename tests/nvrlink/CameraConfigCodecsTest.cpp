/*
 * Checks the codecs for camera configuration, the dynamic camera list and connecting a camera, in
 * both directions. Requests are compared with exact byte strings, while replies are driven by
 * tables that pair a payload with whether it decodes and what it yields. After each table loop,
 * one good row is decoded again with a fresh codec to check single fields. The tables share a
 * pattern: a nonzero result may stand alone, but a zero result must be followed by its full body.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CameraConfigCodecs.h"
#include "CodecTestUtil.h"

using namespace nvrtest;

namespace {

// One list entry on the wire. The serial is a fixed 20 bytes without a length, while name, uuid
// and url each have a one-byte length; 0D 96 is port 3478.
std::vector<uint8_t> DynEntry(const std::string& name, size_t digestBytes = 16) {
    return Cat({Hex("10"), {static_cast<uint8_t>(name.size())}, Text(name), Text("SERIAL00000000000001"), Zeros(digestBytes),
                Zeros(8), Zeros(20), Hex("C0 A8 01 0A 0D 96"), Hex("04"), Text("uuid"), Hex("03"), Text("url")});
}

}  // namespace

TEST(CameraConfigCodecs, RequestVectors) {
    CNVRCmdFunc_SetCameraCfg set;
    // A count of zero must be encoded without touching the null entry pointer.
    EXPECT_EQ(Encode(set, SetCameraCfgRequest{0, nullptr}), Hex("00 00 00 00"));
    // The two flags combine to mask byte 05, yet all three video words are written, as are the
    // zero fields at the end. One entry takes 30 bytes, so the request is 34 with its count.
    const CameraCfgEntry entry{7, kCfgVideo1 | kCfgPageSet, 0x01020304, 0x05060708, 0x090A0B0C, 1, 2, 0x3A, 0, 0, 0};
    EXPECT_EQ(Encode(set, SetCameraCfgRequest{1, &entry}),
              Hex("00 00 00 01 00 00 00 07 05 01 02 03 04 05 06 07 08 09 0A 0B 0C 01 02 3A 00 00 00 00 00 00 00 00 00 00"));
    const SetCameraCfgRequest request{1, &entry};
    const auto* kept = static_cast<const SetCameraCfgRequest*>(set.KeepRequest(&request));
    ASSERT_NE(kept, nullptr);
    // The kept request must point at its own entries, as the caller's array may be gone by the
    // time it is used.
    EXPECT_NE(kept->Entries, &entry);
    EXPECT_EQ(kept->Entries[0].Video3, 0x090A0B0Cu);

    const uint32_t id = 9;
    CNVRCmdFunc_GetCameraCfg get;
    EXPECT_EQ(Encode(get, GetCameraCfgRequest{1, &id}), Hex("00 00 00 01 00 00 00 09"));

    CNVRCmdFunc_GetDynCamList dyn;
    EXPECT_EQ(Encode(dyn, GetDynCamListRequest{16}), Hex("10"));

    // The empty braces zero the whole password field, so the bytes after the eight copied ones are
    // defined.
    ConnectCameraRequest connect{0xC0A8010A, 3478, {}};
    std::memcpy(connect.Password, "cGFzcw==", 8);
    CNVRCmdFunc_ConnectCamera connectCodec;
    const auto bytes = Encode(connectCodec, connect);
    // Four bytes of address and two of port leave 60 for the password, however short it is. Its
    // characters go out unchanged.
    ASSERT_EQ(bytes.size(), 66u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), Hex("C0 A8 01 0A 0D 96"));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 6, bytes.begin() + 14), Text("cGFzcw=="));
}

TEST(CameraConfigCodecs, ConfigReplyTable) {
    // An entry in a reply is one byte shorter than in a request because it has no mask: 4 for the
    // id, 12 for the videos, 3 single bytes, then 2, 4 and 4.
    const auto entry = Hex("00 00 00 07 01 02 03 04 05 06 07 08 09 0A 0B 0C 01 02 3A 00 10 00 00 00 20 00 00 00 30");
    ASSERT_EQ(entry.size(), 29u);
    // One entry needs 8 + 29 = 37 bytes, and 36 are refused. Result 6 is complete without a count,
    // whereas result 0 without one is refused.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint32_t result, count;
    } cases[] = {
        {Cat({Hex("00 00 00 00 00 00 00 01"), entry}), true, 0, 1},  // 37 bytes
        {Cat({Hex("00 00 00 00 00 00 00 01"), std::vector<uint8_t>(entry.begin(), entry.end() - 1)}), false, 0, 0},
        {Hex("00 00 00 00 00 00 00 00"), true, 0, 0},
        {Hex("00 00 00 06"), true, 6, 0},
        {Hex("00 00 00 00"), false, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_GetCameraCfg_Res codec;
        const auto* reply = Decode<GetCameraCfgReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (!reply) continue;
        EXPECT_EQ(reply->Result, cases[i].result) << i;
        EXPECT_EQ(reply->Count, cases[i].count) << i;
        // An empty list must give a null entry pointer, whether the count was zero or never sent.
        EXPECT_EQ(reply->Entries == nullptr, cases[i].count == 0) << i;
    }
    CNVRCmdFunc_GetCameraCfg_Res codec;
    const auto* reply = Decode<GetCameraCfgReply>(codec, cases[0].payload);
    const CameraCfgEntry& e = reply->Entries[0];
    EXPECT_EQ(e.CameraID, 7u);
    // No mask is sent in replies, so the field must read as zero.
    EXPECT_EQ(e.Mask, 0);
    EXPECT_EQ(e.Video2, 0x05060708u);
    EXPECT_EQ(e.Split, 0x3A);
    EXPECT_EQ(e.Value16, 0x10);
    EXPECT_EQ(e.ValueA, 0x20u);
    EXPECT_EQ(e.ValueB, 0x30u);
}

TEST(CameraConfigCodecs, DynamicListTable) {
    // A name may have 60 characters but not 61. In the row that is cut short, 15 of the 16 digest
    // bytes are there, so the entry fails although its name and serial were complete.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint32_t count;
    } cases[] = {
        {Cat({Hex("00 00 00 00 00 00 00 02"), DynEntry("cam-a"), DynEntry("")}), true, 2},
        {Cat({Hex("00 00 00 00 00 00 00 01"), DynEntry(std::string(60, 'n'))}), true, 1},
        {Cat({Hex("00 00 00 00 00 00 00 01"), DynEntry(std::string(61, 'n'))}), false, 0},
        // The digest block cut short after a name that was read.
        {Cat({Hex("00 00 00 00 00 00 00 01"), std::vector<uint8_t>{0x10, 2, 'a', 'b'}, Text("SERIAL00000000000001"), Zeros(15)}), false, 0},
        {Hex("00 00 00 03"), true, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_GetDynCamList_Res codec;
        const auto* reply = Decode<GetDynCamListReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (reply) {
            EXPECT_EQ(reply->Count, cases[i].count) << i;
        }
    }
    CNVRCmdFunc_GetDynCamList_Res codec;
    const auto* reply = Decode<GetDynCamListReply>(codec, cases[0].payload);
    const DynCameraEntry& e = reply->Entries[0];
    EXPECT_EQ(e.Kind, 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.Name.Text), e.Name.Length), "cam-a");
    EXPECT_EQ(e.IP, 0xC0A8010Au);
    EXPECT_EQ(e.Port, 3478);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.UUID.Text), e.UUID.Length), "uuid");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.URL.Text), e.URL.Length), "url");
    // The empty name takes just its length byte, and it is in the second entry, so reading it also
    // shows that the first ended where it should.
    EXPECT_EQ(reply->Entries[1].Name.Length, 0);
}

TEST(CameraConfigCodecs, ConnectReplyTable) {
    // Result 7 needs nothing more, but result 0 must bring a name and a 20-byte serial. The fourth
    // row has 19 serial characters. In the last, 3D announces 61 name bytes, and all are present,
    // so the length itself is what is refused.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint32_t result;
    } cases[] = {
        {Hex("00 00 00 07"), true, 7},
        {Hex("00 00 00 00"), false, 0},
        {Cat({Hex("00 00 00 00 03"), Text("cam"), Text("SERIAL00000000000001")}), true, 0},
        {Cat({Hex("00 00 00 00 03"), Text("cam"), Text("SERIAL0000000000000")}), false, 0},
        {Cat({Hex("00 00 00 00 3D"), Zeros(61), Zeros(20)}), false, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_ConnectCamera_Res codec;
        const auto* reply = Decode<ConnectCameraReply>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (reply) {
            EXPECT_EQ(reply->Result, cases[i].result) << i;
        }
    }
    CNVRCmdFunc_ConnectCamera_Res codec;
    const auto* reply = Decode<ConnectCameraReply>(codec, cases[2].payload);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->Name), reply->NameLength), "cam");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->Serial), 20), "SERIAL00000000000001");
}
