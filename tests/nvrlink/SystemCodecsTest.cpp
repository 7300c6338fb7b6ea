/*
 * Checks the codecs for system information, system figures and system settings against bytes
 * written out by hand. Replies go through Decode, which yields null for a payload the codec
 * refuses; requests go through Encode, which yields an empty vector for one it refuses. The reply
 * tests start from a valid beginning, SysInfoMandatory or a local head, and append, cut or patch
 * bytes. The tables check which optional groups were found, and the checks after them read the
 * decoded values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestUtil.h"
#include "SystemCodecs.h"

using namespace nvrtest;

namespace {

// Reply 51 up to and including the three capacity values.
std::vector<uint8_t> SysInfoMandatory() {
    // The widths are 4 for the result, 60 for the zero-padded name, 20 for the next text and 28
    // for seven 32-bit words, which puts the account length byte at offset 112. The overlong
    // account test patches by these widths. The 00 after acct is a password length of zero.
    return Cat({Zeros(4), Text("nvr-one"), Zeros(53), Text("SN0123456789ABCDEFGH"),
                Hex("00 00 00 64 00 00 00 C8 00 00 26 48 00 00 26 49 00 01 00 50 00 00 00 01 7F 00 00 05"),
                Hex("04"), Text("acct"), Hex("00"), Hex("00 00 00 03"), Hex("AB CD 02 05"),
                Hex("00 00 00 20 00 00 00 04 00 00 0F A0")});
}

}  // namespace

TEST(SystemCodecs, SystemInfoOptionalGroupsTable) {
    const auto base = SysInfoMandatory();
    const auto code = Text("DEVCODE8");
    // Rows grow by one group at a time. After the device code, 00 00 00 10 sets no ONVIF flag
    // until a second word follows it. Two rows both carry an analysis count of 3, but it is
    // reported with capabilities 5 and reads 0 with capabilities 1. The last row lacks one
    // mandatory byte and must be refused as a whole.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes, deviceCode, onvif, forwarding;
        uint32_t capabilities, analysis;
    } cases[] = {
        {base, true, false, false, false, 0, 0},
        {Cat({base, code, Hex("00 00 00 10")}), true, true, false, false, 0, 0},
        {Cat({base, code, Hex("00 00 00 10 00 00 00 02")}), true, true, true, false, 0, 0},
        {Cat({base, code, Hex("00 00 00 10 00 00 00 02 00 00 00 05 00 00 00 03")}), true, true, true, false, 5, 3},
        {Cat({base, code, Hex("00 00 00 10 00 00 00 02 00 00 00 01 00 00 00 03")}), true, true, true, false, 1, 0},
        {Cat({base, code, Hex("00 00 00 10 00 00 00 02 00 00 00 05 00 00 00 03"), Zeros(16)}), true, true, true, true, 5, 3},
        {std::vector<uint8_t>(base.begin(), base.end() - 1), false, false, false, false, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_GetSysInfo_Res codec;
        const auto* info = Decode<NVRSystemInfo>(codec, cases[i].payload);
        ASSERT_EQ(info != nullptr, cases[i].decodes) << i;
        if (!info) continue;
        EXPECT_EQ(info->DeviceCode[0] != 0, cases[i].deviceCode) << i;
        EXPECT_EQ(info->HasOnvif, cases[i].onvif) << i;
        EXPECT_EQ(info->HasForwarding, cases[i].forwarding) << i;
        EXPECT_EQ(info->Capabilities, cases[i].capabilities) << i;
        EXPECT_EQ(info->AnalysisCameras, cases[i].analysis) << i;
    }
    CNVRCmdFunc_GetSysInfo_Res codec;
    const auto* info = Decode<NVRSystemInfo>(codec, cases[2].payload);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info->Name)), "nvr-one");
    // The word 00 00 26 48 is 9800; the mask limits the check to its low 16 bits.
    EXPECT_EQ(info->MediaPort & 0xFFFF, 9800u);
    EXPECT_EQ(info->DSVRAddress, 0x7F000005u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info->Account), info->AccountLength), "acct");
    // A password length of zero gives a null pointer, not a pointer to empty text.
    EXPECT_EQ(info->Password, nullptr);
    EXPECT_EQ(info->ServerFeatures, 0x0205);
    EXPECT_EQ(info->CameraCapacity, 32u);
    EXPECT_EQ(info->BitRateLimit, 4000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info->DeviceCode), 8), "DEVCODE8");
    EXPECT_EQ(info->DeviceCode[14], 0);
    EXPECT_EQ(info->OnvifCapacity, 16u);
}

TEST(SystemCodecs, SystemInfoRefusesAnOverlongAccount) {
    auto payload = SysInfoMandatory();
    payload[4 + 60 + 20 + 28] = 21;  // the account length byte
    // Seventeen bytes join the four of acct, so all 21 announced bytes are present: the refusal
    // comes from the length itself, not from a payload that ends early.
    payload.insert(payload.begin() + 4 + 60 + 20 + 28 + 1, 17, 'x');
    CNVRCmdFunc_GetSysInfo_Res codec;
    EXPECT_EQ(Decode<NVRSystemInfo>(codec, payload), nullptr);
    // A non-zero result may stand alone: these four bytes decode, and 0x0C arrives as 12.
    CNVRCmdFunc_GetSysInfo_Res refused;
    EXPECT_EQ(Decode<NVRSystemInfo>(refused, Hex("00 00 00 0C"))->Result, 12u);
}

TEST(SystemCodecs, SystemFiguresTable) {
    const auto head = Hex("00 00 00 00 19 05 04 00 02 00");
    // With no interfaces the uptime follows the count directly. Row 1, counting from 0, has
    // version length 0, which still counts as having a version, then three temperature bytes; row
    // 2 ends with two, too few for temperatures. The refused rows announce more than they carry:
    // 1024 version bytes with two left, then 0xFFFFFFFF, which would wrap a 32-bit offset sum,
    // then two interfaces with five bytes.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        uint32_t interfaces, hasUptime, hasVersion, hasTemps;
    } cases[] = {
        {Cat({head, Hex("00 00 00 00")}), true, 0, 0, 0, 0},
        {Cat({head, Hex("00 00 00 00 00 00 01 00 00 00 00 00 2D 30 31")}), true, 0, 1, 1, 1},
        {Cat({head, Hex("00 00 00 01 01 00 64 00 10 00 00 10 00 00 00 08 00"), Hex("00 00 00 3C 00 00 00 03"), Text("4.9"), Hex("28 32")}), true, 1, 1, 1, 0},
        {Cat({head, Hex("00 00 00 00 00 00 00 3C 00 00 04 00 41 42")}), false, 0, 0, 0, 0},
        {Cat({head, Hex("00 00 00 00 00 00 00 3C FF FF FF FF 41 42")}), false, 0, 0, 0, 0},
        {Cat({head, Hex("00 00 00 02 01 00 64 00 10")}), false, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_GetSysDyInfo_Res codec;
        const auto* figures = Decode<NVRSystemFigures>(codec, cases[i].payload);
        ASSERT_EQ(figures != nullptr, cases[i].decodes) << i;
        if (!figures) continue;
        EXPECT_EQ(figures->InterfaceCount, cases[i].interfaces) << i;
        EXPECT_EQ(figures->HasUptime, cases[i].hasUptime) << i;
        EXPECT_EQ(figures->HasVersion, cases[i].hasVersion) << i;
        EXPECT_EQ(figures->HasTemperatures, cases[i].hasTemps) << i;
    }
    CNVRCmdFunc_GetSysDyInfo_Res codec;
    const auto* noVersion = Decode<NVRSystemFigures>(codec, cases[1].payload);
    EXPECT_EQ(noVersion->CpuLoad, 0x1905);
    EXPECT_EQ(noVersion->Uptime, 0x100u);
    EXPECT_EQ(noVersion->Version, nullptr);
    EXPECT_EQ(noVersion->CpuTemperature, 0x30);
    const auto* full = Decode<NVRSystemFigures>(codec, cases[2].payload);
    EXPECT_EQ(full->Interfaces[0].Bandwidth, 0x00640010u);
    EXPECT_EQ(full->DiskTotal, 0x1000u);
    EXPECT_EQ(full->Uptime, 60u);
    // On the wire 28 follows 4.9 directly, so the decoded text must have its own terminator.
    EXPECT_STREQ(reinterpret_cast<const char*>(full->Version), "4.9");
}

TEST(SystemCodecs, RequestVectors) {
    CNVRCmdFunc_SetSysInfo set;
    EXPECT_EQ(Encode(set, SetSysInfoRequest{0, nullptr}), Hex("00 00 00 00"));
    const SysInfoItem items[] = {{5, 9800}};
    EXPECT_EQ(Encode(set, SetSysInfoRequest{1, items}), Hex("00 00 00 01 05 00 00 26 48"));
    const SetSysInfoRequest one{1, items};
    const auto* kept = static_cast<const SetSysInfoRequest*>(set.KeepRequest(&one));
    // KeepRequest has to copy the item array as well as the record, because the caller's array
    // need not live until the reply.
    EXPECT_NE(kept->Items, items);
    EXPECT_EQ(kept->Items[0].Value, 9800u);

    CNVRCmdFunc_SysCmd cmd;
    EXPECT_EQ(Encode(cmd, SysCmdRequest{kSysCmdReboot, 0, nullptr}), Hex("00 00 00 02 00 00 00 00"));

    const std::string account = "user", password = "cGFzcw==";
    CNVRCmdFunc_SetDSVRInfo dsvr;
    SetDSVRInfoRequest request{0x7F000001, 4, reinterpret_cast<const uint8_t*>(account.data()), 8,
                               reinterpret_cast<const uint8_t*>(password.data())};
    EXPECT_EQ(Encode(dsvr, request), Cat({Hex("7F 00 00 01 04"), Text(account), Hex("08"), Text(password)}));
    // The text really has 21 bytes, so only the length limit can cause the refusal.
    const std::string longAccount(21, 'a');
    request.AccountLength = 21;
    request.Account = reinterpret_cast<const uint8_t*>(longAccount.data());
    EXPECT_TRUE(Encode(dsvr, request).empty());

    SetNVRNameRequest name{};
    std::memcpy(name.Bytes, "lobby", 5);
    CNVRCmdFunc_SetNVRName nameCodec;
    EXPECT_EQ(Encode(nameCodec, name), Cat({Text("lobby"), Zeros(55)}));
}
