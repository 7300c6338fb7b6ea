/*
 * Checks the codecs for network settings, routes and time against fixed byte vectors. Requests are
 * encoded and compared with the expected wire bytes; replies are decoded from hand-built payloads
 * and read back field by field, with numbers in big-endian order. The reply tests first run a
 * table that settles which lengths are accepted, then decode chosen rows again to look at their
 * fields, so the checks below each loop depend on the order of the rows.
 */
#include <gtest/gtest.h>

#include "CodecTestUtil.h"
#include "NetworkCodecs.h"

using namespace nvrtest;

namespace {

// A record of 24 bytes: port, link state, six bytes of MAC, then four 32-bit words that begin with
// address and mask.
std::vector<uint8_t> Interface(uint8_t port) {
    return Cat({{port, kLinkConnected}, Hex("00 1A 2B 3C 4D 5E C0 A8 01 64 FF FF FF 00 00 00 00 01 00 00 00 02")});
}

}  // namespace

TEST(NetworkCodecs, RequestVectors) {
    const NetInterfaceSetting settings[] = {{1, 0xC0A80164, 0xFFFFFF00, 0, 0}, {2, 0x0A000001, 0xFF000000, 0, 0}};
    CNVRCmdFunc_SetNetInfo setNet;
    const auto net = Encode(setNet, SetNetInfoRequest{2, 0xC0A80101, 0x08080808, 0x08080404, settings});
    // Four bytes of count, two records of 17 (a port and four words) and 12 bytes of gateway and
    // name servers: 4 + 34 + 12 = 50.
    ASSERT_EQ(net.size(), 50u);
    EXPECT_EQ(std::vector<uint8_t>(net.begin(), net.begin() + 13), Hex("00 00 00 02 01 C0 A8 01 64 FF FF FF 00"));
    EXPECT_EQ(std::vector<uint8_t>(net.end() - 12, net.end()), Hex("C0 A8 01 01 08 08 08 08 08 08 04 04"));

    CNVRCmdFunc_OperateRoute route;
    EXPECT_EQ(Encode(route, OperateRouteRequest{kRouteDelete, 1, 0xC0A80100, 0xFFFFFF00}), Hex("02 01 C0 A8 01 00 FF FF FF 00"));

    const auto server = Text("time.cloudflare.com");
    const auto zone = Text("Europe/Berlin");
    CNVRCmdFunc_SetTimeSrv timeSrv;
    const SetTimeSrvRequest srv{19, server.data(), 13, zone.data()};
    EXPECT_EQ(Encode(timeSrv, srv), Cat({Hex("13"), server, Hex("0D"), zone}));
    // One byte more than the 100 that the time reply still accepts. The encoder gives back nothing
    // instead of cutting the zone.
    const std::vector<uint8_t> tooLong(101, 'z');
    EXPECT_TRUE(Encode(timeSrv, SetTimeSrvRequest{19, server.data(), 101, tooLong.data()}).empty());
    // A kept request must own its texts: if Zone still pointed at the caller's buffer, it would be
    // valid only as long as that buffer.
    const auto* kept = static_cast<const SetTimeSrvRequest*>(timeSrv.KeepRequest(&srv));
    EXPECT_NE(kept->Zone, zone.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept->Zone), kept->ZoneLength), "Europe/Berlin");

    CNVRCmdFunc_SetTime setTime;
    EXPECT_EQ(Encode(setTime, SetTimeRequest{0x5F5E1000, 250000}), Hex("5F 5E 10 00 00 03 D0 90"));
}

TEST(NetworkCodecs, NetInfoAndRouteReplies) {
    // The code picks the decoder. A 69 reply may end after its result word or after a count of
    // zero; with records it must hold them whole plus the 12-byte tail, which the third row misses
    // by one byte. A route takes 18 bytes, so Zeros(7) leaves it one short.
    struct Case {
        uint16_t code;
        std::vector<uint8_t> payload;
        bool decodes;
        uint32_t count;
    } cases[] = {
        {69, Hex("00 00 00 00 00 00 00 00"), true, 0},
        {69, Cat({Hex("00 00 00 00 00 00 00 02"), Interface(1), Interface(2), Hex("C0 A8 01 01 08 08 08 08 08 08 04 04")}), true, 2},
        {69, Cat({Hex("00 00 00 00 00 00 00 01"), Interface(1), Hex("C0 A8 01 01 08 08 08 08 08 08 04")}), false, 0},
        {69, Hex("00 00 00 05"), true, 0},
        {97, Cat({Hex("00 00 00 00 00 00 00 01 01 01 C0 A8 02 00 FF FF FF 00"), Zeros(8)}), true, 1},
        {97, Cat({Hex("00 00 00 00 00 00 00 01 01 01 C0 A8 02 00 FF FF FF 00"), Zeros(7)}), false, 0},
        {97, Hex("00 00 00 00 00 00 00 00"), true, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::unique_ptr<CNVRCmdFunc> codec;
        if (cases[i].code == 69)
            codec = std::make_unique<CNVRCmdFunc_GetNetInfo_Res>();
        else
            codec = std::make_unique<CNVRCmdFunc_GetRoute_Res>();
        const void* reply = Decode<void>(*codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (reply) {
            // Both reply types are read as plain 32-bit words here, result first and count second,
            // so this check relies on that order in both structs.
            EXPECT_EQ(static_cast<const uint32_t*>(reply)[1], cases[i].count) << i;
        }
    }
    // 8 + 2 * 24 + 12 = 68, which guards the vector itself before its fields are used.
    ASSERT_EQ(cases[1].payload.size(), 68u);
    CNVRCmdFunc_GetNetInfo_Res net;
    const auto* info = Decode<NVRNetInfo>(net, cases[1].payload);
    EXPECT_EQ(info->Gateway, 0xC0A80101u);
    EXPECT_EQ(info->NameServer2, 0x08080404u);
    EXPECT_EQ(info->Interfaces[1].Port, 2);
    EXPECT_EQ(info->Interfaces[0].MAC[5], 0x5E);
    EXPECT_EQ(info->Interfaces[0].Mask, 0xFFFFFF00u);
    const auto* none = Decode<NVRNetInfo>(net, cases[0].payload);
    EXPECT_EQ(none->Gateway, 0u);
    EXPECT_EQ(none->Interfaces, nullptr);

    CNVRCmdFunc_GetRoute_Res routes;
    const auto* route = Decode<GetRouteReply>(routes, cases[4].payload);
    EXPECT_EQ(route->Routes[0].Fixed, 1);
    EXPECT_EQ(route->Routes[0].Address, 0xC0A80200u);
}

TEST(NetworkCodecs, TimeReplies) {
    // After the result come a length byte and the server, a signed 16-bit offset, then a length
    // byte and the zone. FE 20 reads as -480 and 01 E0 as 480. A text of 100 bytes passes and one
    // of 101 is refused, for either text.
    struct Case {
        std::vector<uint8_t> payload;
        bool decodes;
        int16_t offset;
    } cases[] = {
        {Cat({Hex("00 00 00 00 03"), Text("ntp"), Hex("FE 20 0D"), Text("Asia/Shanghai")}), true, -480},
        {Cat({Hex("00 00 00 00 00 01 E0 00")}), true, 480},
        {Cat({Hex("00 00 00 00 64"), Zeros(100), Hex("00 00 64"), Zeros(100)}), true, 0},
        {Cat({Hex("00 00 00 00 65"), Zeros(101), Hex("00 00 00")}), false, 0},
        {Cat({Hex("00 00 00 00 00 00 00 65"), Zeros(101)}), false, 0},
        {Hex("00 00 00 00 03 6E 74 70 FE"), false, 0},
        {Hex("00 00 00 08"), true, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_GetTimeSrv_Res codec;
        const auto* reply = Decode<NVRTimeServer>(codec, cases[i].payload);
        ASSERT_EQ(reply != nullptr, cases[i].decodes) << i;
        if (reply) {
            EXPECT_EQ(reply->Offset, cases[i].offset) << i;
        }
    }
    CNVRCmdFunc_GetTimeSrv_Res codec;
    const auto* srv = Decode<NVRTimeServer>(codec, cases[0].payload);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(srv->Zone), srv->ZoneLength), "Asia/Shanghai");
    const auto* empty = Decode<NVRTimeServer>(codec, cases[1].payload);
    // A text of length zero leaves a null pointer, so a reader has to go by the length.
    EXPECT_EQ(empty->Server, nullptr);
    EXPECT_EQ(empty->Zone, nullptr);

    CNVRCmdFunc_GetTime_Res clock;
    EXPECT_EQ(Decode<NVRClock>(clock, Hex("00 00 00 03"))->Result, 3u);
    // With result 0 both the seconds and the microseconds must follow; a failure result may stand
    // alone, as above.
    EXPECT_EQ(Decode<NVRClock>(clock, Hex("00 00 00 00 00 00 00 01")), nullptr);
    EXPECT_EQ(Decode<NVRClock>(clock, Hex("00 00 00 00 5F 5E 10 00 00 03 D0 90"))->Microseconds, 250000u);
}
