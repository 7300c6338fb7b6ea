/*
 * Checks the byte layouts of the disk and firmware commands in both directions. Payloads are built
 * by hand, passed through codecs that are made directly or by CreateNVRCmdFunc from a command
 * code, and compared with the decoded fields or the encoded bytes. A null reply means the payload
 * was refused, and an empty encoding means the request was.
 */
#include <gtest/gtest.h>

#include "CodecTestUtil.h"
#include "CreateNVRCmdFunc.h"
#include "DiskCodecs.h"
#include "FirmwareCodecs.h"

using namespace nvrtest;

namespace {

// Builds one disk row: a four-byte name length, the name, a four-byte size of 0x000F4240 (1000000)
// and the initialised flag. Layout 1 adds group 2 and the health, layout 2 adds temperature 0x2D
// (45), and layout 3 adds the two-byte load 0x04D2 (1234). A layout 3 row for "sda" is thus
// 4+3+5+2+1+2 = 17 bytes.
std::vector<uint8_t> Row(uint8_t layout, const std::string& name, uint8_t health = 90) {
    auto row = Cat({{0, 0, 0, static_cast<uint8_t>(name.size())}, Text(name), Hex("00 0F 42 40 01")});
    if (layout >= 1) row = Cat({row, {2, health}});
    if (layout >= 2) row = Cat({row, Hex("2D")});
    if (layout == 3) row = Cat({row, Hex("04 D2")});
    return row;
}

// Two big-endian words that decode as Value1 = 10 and Value2 = 11.
const std::vector<uint8_t> kHead = Hex("00 00 00 00 00 00 00 0A 00 00 00 0B");

}  // namespace

// Code 132 carries a layout byte before the row count, whereas 117 and 130 have none and imply
// layouts 0 and 1. A row shorter than its layout demands is refused, as is a 129-byte name even
// though its bytes are present. An unknown layout 5 passes while the count is 0, because no row
// has to be read.
TEST(DiskCodecs, LayoutTable) {
    struct Case {
        uint16_t code;
        std::vector<uint8_t> payload;
        bool decodes;
        uint8_t layout;
        uint32_t count;
    } cases[] = {
        {132, Cat({kHead, Hex("03 00 00 00 01"), Row(3, "sda")}), true, 3, 1},
        {132, Cat({kHead, Hex("02 00 00 00 01"), Row(2, "sda")}), true, 2, 1},
        {132, Cat({kHead, Hex("03 00 00 00 01"), Row(2, "sda")}), false, 0, 0},
        {117, Cat({kHead, Hex("00 00 00 02"), Row(0, "sda"), Row(0, "/rec")}), true, 0, 2},
        {130, Cat({kHead, Hex("00 00 00 01"), Row(1, "sdb")}), true, 1, 1},
        {132, Cat({kHead, Hex("05 00 00 00 00")}), true, 5, 0},
        {132, Cat({kHead, Hex("05 00 00 00 01"), Row(3, "sda")}), false, 0, 0},
        {132, Cat({kHead, Hex("01 00 00 00 01"), Row(1, std::string(128, 'd'))}), true, 1, 1},
        {132, Cat({kHead, Hex("01 00 00 00 01 00 00 00 81"), Zeros(129 + 7)}), false, 0, 0},
        {117, Hex("00 00 00 03"), true, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto codec = CreateNVRCmdFunc(cases[i].code);
        const auto* reply = Decode<GetDiskInfoReply>(*codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (!reply) continue;
        EXPECT_EQ(reply->Layout, cases[i].layout) << i;
        EXPECT_EQ(reply->Count, cases[i].count) << i;
        // Rows has one pointer per layout. Just the one matching the reply may be set, and with a
        // count of 0 they all stay null, so readers must pick the pointer by Layout.
        for (uint8_t l = 0; l <= kDiskLayoutMax; ++l)
            EXPECT_EQ(reply->Rows[l] != nullptr, cases[i].count != 0 && l == cases[i].layout) << i << " layout " << int(l);
    }
    auto codec = CreateNVRCmdFunc(132);
    const auto* reply = Decode<GetDiskInfoReply>(*codec, cases[0].payload);
    const NVRDiskInfo& row = reply->Rows[3][0];
    EXPECT_EQ(reply->Value1, 10u);
    EXPECT_EQ(reply->Value2, 11u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row.Name), row.NameLength), "sda");
    EXPECT_EQ(row.Size, 1000000u);
    EXPECT_EQ(row.Initialised, 1);
    EXPECT_EQ(row.Group, 2);
    EXPECT_EQ(row.Health, 90);
    EXPECT_EQ(row.Temperature, 45);
    EXPECT_EQ(row.Load, 1234);
}

TEST(DiskCodecs, NameRequests) {
    const auto name = Text("sdb1");
    const DiskNameItem item{4, name.data()};
    CNVRCmdFunc_InitDisk init;
    // The count comes first, then each name behind its four-byte length, and the request's last
    // field closes the payload. Uninstalling has no such closing field, hence 4+4+4 = 12 bytes
    // below.
    EXPECT_EQ(Encode(init, InitDiskRequest{1, &item, 1}), Cat({Hex("00 00 00 01 00 00 00 04"), name, Hex("00 00 00 01")}));
    CNVRCmdFunc_UnistallDisk uninstall;
    EXPECT_EQ(Encode(uninstall, UninstallDiskRequest{1, &item}).size(), 12u);
    const UninstallDiskRequest request{1, &item};
    const auto* kept = static_cast<const UninstallDiskRequest*>(uninstall.KeepRequest(&request));
    // The kept request has its own item array, so it does not depend on the caller's.
    EXPECT_NE(kept->Items, &item);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept->Items[0].Name), 4), "sdb1");

    const std::vector<uint8_t> longName(129, 'x');
    const DiskNameItem tooLong{129, longName.data()};
    EXPECT_TRUE(Encode(init, InitDiskRequest{1, &tooLong, 0}).empty());

    CNVRCmdFunc_GetDiskInfo3 get;
    EXPECT_EQ(Encode(get, GetDiskInfoRequest{3}), Hex("03"));
}

TEST(FirmwareCodecs, Vectors) {
    UpdateImageRequest open{{}, 0x00100001};
    open.Password[0] = 'M';
    CNVRCmdFunc_UpdateImage update;
    const auto bytes = Encode(update, open);
    // The password field fills the first 60 bytes whatever its text length, and the four-byte
    // number follows big-endian.
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes[0], 'M');
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), Hex("00 10 00 01"));

    const auto block = Hex("AA BB CC");
    CNVRCmdFunc_SendImage send;
    // The data length takes two bytes, unlike the two four-byte numbers before it.
    EXPECT_EQ(Encode(send, SendImageRequest{7, 2, 3, block.data()}), Hex("00 00 00 07 00 00 00 02 00 03 AA BB CC"));
    CNVRCmdFunc_WriteImage write;
    EXPECT_EQ(Encode(write, WriteImageRequest{7}), Hex("00 00 00 07"));

    // These replies have fixed minimum sizes: 12 bytes for 125, 8 for 127 and 6 for 129. A nonzero
    // first word does not excuse a short 125 reply, as the first case shows.
    struct Case {
        uint16_t code;
        std::vector<uint8_t> payload;
        bool decodes;
    } cases[] = {
        {125, Hex("00 00 00 09"), false},
        {125, Hex("00 00 00 00 00 00 00 07 00 00 10 00"), true},
        {127, Hex("00 00 00 38 00 00 00"), false},
        {127, Hex("00 00 00 38 00 00 00 00"), true},
        {129, Hex("00 00 00 39 00"), false},
        {129, Hex("00 00 00 39 00 28"), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto codec = CreateNVRCmdFunc(cases[i].code);
        EXPECT_EQ(Decode<void>(*codec, cases[i].payload) != nullptr, cases[i].decodes) << i;
    }
    CNVRCmdFunc_UpdateImage_Res opened;
    EXPECT_EQ(Decode<UpdateImageReply>(opened, cases[1].payload)->BlockSize, 4096u);
    CNVRCmdFunc_SendImage_Res resend;
    EXPECT_EQ(Decode<SendImageReply>(resend, cases[3].payload)->Result, kImageResend);
    CNVRCmdFunc_WriteImage_Res progress;
    EXPECT_EQ(Decode<WriteImageReply>(progress, cases[5].payload)->Progress, 40);
}
