/*
 * Checks the bytes of outgoing requests. Each case fills a parameter object with an Init function,
 * passes it with a header to a Write function and compares the result with hex text that starts
 * with HeaderHex. Clamping, truncation and the choice of addresses are therefore seen through the
 * written bytes, not through the parameter objects. The limits on a preset schedule are the
 * exception: there a false return or a thrown buffer_exception is expected.
 */
#include "Hex.h"
#include "MSCommandRequests.h"
#include "MSMediaRequests.h"
#include "MSSimpleRequests.h"
#include "TestHeaders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ServerConn;
using namespace servermsg_test;

namespace {

// The expected header is 16 bytes, and only its second byte, the command, varies. Sizes checked
// below include these 16.
std::string HeaderHex(uint8_t command)
{
    return "B0" + Be(command, 1) + "0001 0001 0000 0005 0000 00000000";
}

}  // namespace

TEST(MSRequests, FixedShapes)
{
    MSEmptyRequest none;
    MSValueRequest one, on, off, device;
    MSByteRequest byte;
    MSValuesRequest<2> two;
    MSValuesRequest<3> three;
    MSValuesRequest<4> minute, negativeHour;
    InitMSCameraListRequest(none);
    InitMSQualityRequest(one, 0x01020304);
    InitMSRequest58(on, true);
    InitMSRequest110(off, false);
    // Takes no value from the caller; the word 1 expected in the table below comes from the Init
    // function.
    InitMSDeviceInfoRequest(device);
    InitMSRequest60(byte, 0x7F);
    InitMSRequest98(two, 1, 2);
    InitMSRecHourRequest(three, 5, 20240102, 1);
    InitMSRecMinuRequest(minute, 5, 1, 20240102, 13);
    // An hour below zero must go out as 0, not as the two's complement word FFFFFFFD.
    InitMSRecMinuRequest(negativeHour, 5, 1, 20240102, -3);

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string expected;
    } cases[] = {
        {"16 camera list", WriteMSRequest(MSHeader(16), none), HeaderHex(16)},
        {"112 after log-in", WriteMSRequest(MSHeader(112), none), HeaderHex(112)},
        {"52 close", WriteMSRequest(MSHeader(52), none), HeaderHex(52)},
        {"122 device information", WriteMSRequest(MSHeader(122), device), HeaderHex(122) + "00000001"},
        {"24 quality", WriteMSRequest(MSHeader(24), one), HeaderHex(24) + "01020304"},
        {"58 on", WriteMSRequest(MSHeader(58), on), HeaderHex(58) + "00000001"},
        {"110 off", WriteMSRequest(MSHeader(110), off), HeaderHex(110) + "00000000"},
        {"60 speed", WriteMSRequest(MSHeader(60), byte), HeaderHex(60) + "7F"},
        {"98", WriteMSRequest(MSHeader(98), two), HeaderHex(98) + "00000001 00000002"},
        {"20 hours", WriteMSRequest(MSHeader(20), three), HeaderHex(20) + "00000005 0134D6E6 00000001"},
        {"22 minutes", WriteMSRequest(MSHeader(22), minute), HeaderHex(22) + "00000005 00000001 0134D6E6 0000000D"},
        {"22 hour below 1", WriteMSRequest(MSHeader(22), negativeHour),
         HeaderHex(22) + "00000005 00000001 0134D6E6 00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, Hex(c.expected));
    }
}

// Texts are padded or cut to their fields, so the size never depends on them: 16 header bytes + 4
// + 4 + 20 + 4 + 2 + 32 + 32 + 128 = 242. The 40 letters 'u' are cut to 32 and the 200 letters 'L'
// to 128, with no room left for a terminating zero.
TEST(MSRequests, UpdateImageIsAlways242Bytes)
{
    MSUpdateImageParam param;
    InitMSUpdateImageRequest(param, 1, 7, "first", 0x7F000001, 8000, std::string(40, 'u'), "pw",
                             std::string(200, 'L'));
    const std::vector<uint8_t> bytes = WriteMSUpdateImageRequest(MSHeader(39), param);
    ASSERT_EQ(bytes.size(), 242u);
    EXPECT_EQ(bytes, Hex(HeaderHex(39) + "00000001 00000007" + Text("first", 20) + "7F000001 1F40" +
                         Text(std::string(32, 'u'), 32) + Text("pw", 32) + Text(std::string(128, 'L'), 128)));
}

TEST(MSRequests, CountedListsAndEnvelopes)
{
    const uint32_t cameras[] = {3, 4};
    MSCameraListParam list;
    InitMSExInfoRequest(list, 2, cameras);
    EXPECT_EQ(WriteMSCameraListParam(MSHeader(104), list), Hex(HeaderHex(104) + "00000002 00000003 00000004"));
    // A count of zero still writes the count word and ignores the array that is passed.
    InitMSExInfoRequest(list, 0, cameras);
    EXPECT_EQ(WriteMSCameraListParam(MSHeader(104), list), Hex(HeaderHex(104) + "00000000"));
    InitMSRecTimeRequest(list, cameras);
    // 16 header bytes and 12 of body, as long as the 104 request with two cameras above.
    EXPECT_EQ(WriteMSCameraListParam(MSHeader(18), list).size(), 28u);

    MSPairListParam pairs;
    pairs.pairs = {{1, 2}};
    EXPECT_EQ(WriteMSRequest43(MSHeader(43), pairs), Hex(HeaderHex(43) + "00000001 00000001 00000002"));

    const std::vector<uint8_t> inner = Hex("AABBCC");
    MSCommandEnvelope command;
    InitMSCameraCommand(command, 9, 3, inner.data());
    // The length before the inner bytes is a 4-byte word in this envelope and a 2-byte short in
    // the intra one below, the same layouts that the reply decoders read.
    EXPECT_EQ(WriteMSCameraCommand(MSHeader(32), command), Hex(HeaderHex(32) + "00000009 00000003 AABBCC"));
    MSIntraEnvelope intra;
    InitMSIntraCommand(intra, 9, 3, inner.data());
    EXPECT_EQ(WriteMSIntraCommand(MSHeader(121), intra), Hex(HeaderHex(121) + "00000009 0003 AABBCC"));
}

TEST(MSRequests, PresetScheduleSizesAndLimits)
{
    MSPresetSchedule schedule;
    schedule.value = 4;
    schedule.operation = 1;
    // Any nonzero flag is meant to go out as 1: the expected bytes below have 01 after the
    // operation, not 07.
    schedule.flag = 7;
    schedule.entries = {{1, {0x41, 0x42}}, {2, {}}};
    schedule.slots = {{3, 10, 20}};
    MSPresetSchedule request;
    ASSERT_TRUE(InitMSPresetScheduleRequest(request, schedule));
    const std::vector<uint8_t> bytes = WriteMSPresetScheduleRequest(MSHeader(41), request);
    // 24 is the 16-byte header, the 4-byte value, operation, flag and the two count bytes. Two
    // entries add 2 bytes each, their data adds 2 and the slot 9, 39 in all.
    EXPECT_EQ(bytes.size(), 24u + 2 * 2 + 2 + 9 * 1);
    EXPECT_EQ(bytes, Hex(HeaderHex(41) + "00000004 01 01 02 01 02 4142 02 00 01 03 0000000A 00000014"));

    schedule.operation = 2;
    EXPECT_FALSE(InitMSPresetScheduleRequest(request, schedule));
    // The entry count and each entry's length are single bytes on the wire, so 255 is the most
    // either can express. The entries are set directly on the request to reach the writer's own
    // check, which must throw rather than write 256 as 0.
    request.entries.assign(256, MSPresetEntry{});
    EXPECT_THROW(WriteMSPresetScheduleRequest(MSHeader(41), request), buffer_exception);
    request.entries = {{1, std::vector<uint8_t>(256)}};
    EXPECT_THROW(WriteMSPresetScheduleRequest(MSHeader(41), request), buffer_exception);
}

TEST(MSRequests, StreamRequests)
{
    // Only two addresses fit in the request. 0 and 0xFFFFFFFF are skipped, the next two are taken
    // in order, and 0xC0A80001 is left out.
    const uint32_t local[] = {0, 0xFFFFFFFF, 0x0A000001, 0x7F000001, 0xC0A80001};
    MSStreamRequest live;
    // The second number of each time pair is capped at 999999 (0x000F423F): 1000000 is lowered to
    // it and 999999 passes unchanged.
    InitMSMediaOpenRequest(live, 1, 2, 3, 100, 1000000, 200, 999999, true, local);
    EXPECT_EQ(WriteMSMediaOpenRequest(MSHeader(50), live),
              Hex(HeaderHex(50) + "00000001 02 03 00000064 000F423F 000000C8 000F423F 01 0A000001 7F000001"));

    MSStreamRequest noAddresses;
    InitMSMediaOpenRequest(noAddresses, 1, 0, 0, 0, 5, 0, 0, false, local);
    const std::vector<uint8_t> bytes = WriteMSMediaOpenRequest(MSHeader(50), noAddresses);
    ASSERT_EQ(bytes.size(), 47u);
    // The last 9 bytes are the flag and two address words. With the flag false the words stay zero
    // even though addresses were passed in.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 9, bytes.end()), Hex("00 00000000 00000000"));

    MSStreamRequest playback;
    // 4000000 is capped in the same way, and an empty address list gives two zero words.
    InitMSPlaybackOpenRequest(playback, 2, 0, 1, 10, 1, 20, 2, 30, 4000000, false, {});
    EXPECT_EQ(WriteMSPlaybackOpenRequest(MSHeader(96), playback),
              Hex(HeaderHex(96) + "00000002 00 01 0000000A 00000001 00000014 00000002 0000001E 000F423F 00" +
                  "00000000 00000000"));
}

TEST(MSRequests, AcknowledgementAndControlMessage)
{
    const uint32_t sequence[] = {77};
    MSMediaAckParam ack;
    InitMSMediaAck(ack, sequence, 5);
    EXPECT_EQ(WriteMSMediaAck(MSHeader(65), ack), Hex(HeaderHex(65) + "00000001 0000004D 00000005"));

    PacketHeaderC0 c0;
    InitPacketHeaderC0(c0, 1);
    const std::vector<uint8_t> control = Hex("0102030405");
    MSMediaControlParam param;
    InitMSMediaControlC0(param, control.data(), 5);
    // This message has the 8-byte C0 header instead of the 16-byte one, and the control bytes
    // follow it without a length field.
    EXPECT_EQ(WriteMSMediaControlC0(c0, param), Hex("C0 00 0001 00000000 0102030405"));
}
