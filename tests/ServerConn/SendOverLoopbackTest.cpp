/*
 * Sends messages through a real client connection to a loopback peer and compares what arrives,
 * byte for byte and in order. Every test follows the same path: fill the request with its init
 * function, send it with a header from the shared helpers, wait for the peer, then match the
 * received messages to the sent ones by index. Each received message also records whether it came
 * through the media send or the ordinary one. The login test compares with literal bytes, while
 * the media and command tests mostly compare with the matching write function, so they check
 * sending rather than the layout itself.
 */
#include "DSListRequests.h"
#include "DSLoginMessages.h"
#include "Hex.h"
#include "LoopbackPeer.h"
#include "MSCommandRequests.h"
#include "MSLoginMessages.h"
#include "MSMediaRequests.h"
#include "MSSimpleRequests.h"
#include "TestHeaders.h"

#include <functional>

using namespace ServerConn;
using namespace servermsg_test;

using LoginSend = LoopbackPeerTest;

TEST_F(LoginSend, EachMessageArrivesWholeInOneSend)
{
    MSLoginRequestBody request;
    // The name is given with a capital but expected in lower case, in a 32-byte field. The numbers
    // that follow go out as three 4-byte values and two single bytes.
    InitMSLoginRequest(request, "Operator", 1, 0, 0, 2, 0);
    MSLoginDigest digest{};
    digest.fill(0xAB);
    DSHelloBody hello;
    // Unlike the login request, this message keeps the name's case, and its text field is 20
    // bytes, which is the whole announced body.
    InitDSHello(hello, "Operator");
    DSLoginAnswer answer{};
    answer.fill(0x5C);
    const uint32_t addresses[] = {0x7F000001};
    DSLoginConfirmBody confirm;
    // The ports 7000, 8080 and 7001 appear as 1B58, 1F90 and 1B59, followed by the address count,
    // the address and a closing 2-byte value. That makes 2 + 2 + 2 + 2 + 4 + 2 = 14 bytes, the
    // length the header below is given.
    InitDSLoginConfirm(confirm, 7000, 8080, 7001, 1, addresses, 1);
    DSRequest66 r66;
    InitDSRequest66(r66, 9);
    DSRequest32 r32;
    const std::vector<std::string> ids = {"DEV-1"};
    // The body is a 4-byte value, a kind byte, a 4-byte count, one 20-byte id and a closing byte:
    // 4 + 1 + 4 + 20 + 1 = 30. Adding an id here would also require a larger length in the header.
    InitDSRequest32(r32, 9, DSKindToWire(1), ids, 2);
    const uint32_t values[] = {1, 2, 3};
    DSRequest109 r109;
    // The count goes out ahead of the values, so three values take 4 + 3 * 4 = 16 bytes.
    InitDSRequest109(r109, values);
    DSRequest87 r87;
    InitDSRequest87(r87, ids);

    // The table pairs a deferred send with the bytes it must produce. The lambdas capture the
    // requests above by reference, so nothing is sent yet, and the requests must keep their values
    // until the loop has run.
    const struct {
        const char* name;
        std::function<int()> send;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"login request", [&] { return SendMSLoginRequest(m_pClient, MSHeader(1), request); },
         Hex("B0 01 0001 0001 0000 0005 0000 00000000" + Text("operator", 32) + "00000001 00000000 00000000 02 00")},
        {"login answer", [&] { return SendMSLoginAnswer(m_pClient, MSHeader(3), digest); },
         Hex("B0 03 0001 0001 0000 0005 0000 00000000" + Repeat("AB", 16))},
        {"hello", [&] { return SendDSHello(m_pClient, DSHeader(65, 20), hello); },
         Hex("5A 41 01 60 0014 0000" + Text("Operator", 20))},
        {"answer", [&] { return SendDSLoginAnswer(m_pClient, DSHeader(16, 16), answer); },
         Hex("5A 10 01 60 0010 0000" + Repeat("5C", 16))},
        {"confirm", [&] { return SendDSLoginConfirm(m_pClient, DSHeader(3, 14), confirm); },
         Hex("5A 03 01 60 000E 0000 1B58 1F90 1B59 0001 7F000001 0001")},
        {"request 112", [&] { return EncodeDSRequest112(m_pClient, DSHeader(112, 0)); }, Hex("5A 70 01 60 0000 0000")},
        {"request 99", [&] { return EncodeDSRequest99(m_pClient, DSHeader(99, 0)); }, Hex("5A 63 01 60 0000 0000")},
        {"request 101", [&] { return EncodeDSRequest101(m_pClient, DSHeader(101, 0)); }, Hex("5A 65 01 60 0000 0000")},
        {"request 66", [&] { return EncodeDSRequest66(m_pClient, DSHeader(66, 4), r66); },
         Hex("5A 42 01 60 0004 0000 00000009")},
        {"request 32", [&] { return EncodeDSRequest32(m_pClient, DSHeader(32, 30), r32); },
         Hex("5A 20 01 60 001E 0000 00000009 01 00000001" + Text("DEV-1", 20) + "02")},
        {"request 109", [&] { return EncodeDSRequest109(m_pClient, DSHeader(109, 16), r109); },
         Hex("5A 6D 01 60 0010 0000 00000003 00000001 00000002 00000003")},
        {"request 87", [&] { return EncodeDSRequest87(m_pClient, DSHeader(87, 24), r87); },
         Hex("5A 57 01 60 0018 0000 00000001" + Text("DEV-1", 20))},
    };
    // All messages go out back to back before any is looked at. Each must still arrive as a
    // message of its own, neither merged with its neighbour nor split.
    for (const auto& c : cases)
        EXPECT_EQ(c.send(), 0) << c.name;
    // The peer receives on its own schedule, so the list may be read only after this wait. The
    // exact size check then catches surplus messages and keeps the indexing below in range.
    ASSERT_TRUE(WaitForMessages(std::size(cases)));
    ASSERT_EQ(m_received.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FALSE(m_received[i].media);
        EXPECT_EQ(m_received[i].bytes, cases[i].expected);
    }
}

TEST_F(LoginSend, MismatchedRecordFailsBeforeAnythingIsSent)
{
    // Two addresses make the body 2 + 2 + 2 + 2 + 8 + 2 = 18 bytes, while the header below still
    // announces 14.
    const uint32_t addresses[] = {1, 2};
    DSLoginConfirmBody confirm;
    InitDSLoginConfirm(confirm, 1, 2, 3, 2, addresses, 0);
    EXPECT_THROW(SendDSLoginConfirm(m_pClient, DSHeader(3, 14), confirm), buffer_exception);
    DSRequest66 r66;
    InitDSRequest66(r66, 1);
    // A valid message follows on the same connection. As messages arrive in order, any bytes left
    // over from the failed send would show up ahead of it, and the connection must still work
    // after the exception.
    ASSERT_EQ(EncodeDSRequest66(m_pClient, DSHeader(66, 4), r66), 0);
    ASSERT_TRUE(WaitForMessages(1));
    EXPECT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].bytes, Hex("5A 42 01 60 0004 0000 00000001"));
}

using MediaSend = LoopbackPeerTest;

TEST_F(MediaSend, AcknowledgementAndControlGoThroughTheMediaSend)
{
    const uint32_t sequence[] = {77};
    MSMediaAckParam ack;
    InitMSMediaAck(ack, sequence, 5);
    PacketHeaderC0 c0;
    InitPacketHeaderC0(c0, 1);
    const std::vector<uint8_t> control = Hex("0102");
    MSMediaControlParam param;
    // The 2 is the number of control bytes; they are expected directly behind the 8-byte C0
    // header.
    InitMSMediaControlC0(param, control.data(), 2);
    MSStreamRequest open;
    InitMSMediaOpenRequest(open, 1, 0, 0, 0, 0, 0, 0, false, {});
    MSValueRequest close;
    InitMSResetBufferRequest(close, 3);
    const std::vector<uint8_t> inner = Hex("AABB");
    MSIntraEnvelope intra;
    // The third argument is the size of the inner bytes and has to agree with the vector.
    InitMSIntraCommand(intra, 4, 2, inner.data());

    // The order of these five sends must match the two arrays below, because the results are
    // compared by position.
    EXPECT_EQ(EncodeMSMediaAck(m_pClient, MSHeader(65), ack), 0);
    EXPECT_EQ(EncodeMSMediaControlC0(m_pClient, c0, param), 0);
    EXPECT_EQ(EncodeMSMediaOpenRequest(m_pClient, MSHeader(50), open), 0);
    EXPECT_EQ(EncodeMSResetBufferRequest(m_pClient, MSHeader(48), close), 0);
    EXPECT_EQ(EncodeMSIntraCommand(m_pClient, MSHeader(121), intra), 0);
    ASSERT_TRUE(WaitForMessages(5));
    ASSERT_EQ(m_received.size(), 5u);
    // Only the acknowledgement and the C0 control use the media send. The request that opens a
    // stream still travels the ordinary way, as do the buffer reset and the intra command.
    const bool media[] = {true, true, false, false, false};
    // The control message is spelled out as literal bytes; the other four are whatever their write
    // functions produce for the same header and request.
    const std::vector<uint8_t> expected[] = {
        WriteMSMediaAck(MSHeader(65), ack), Hex("C0 00 0001 00000000 0102"), WriteMSMediaOpenRequest(MSHeader(50), open),
        WriteMSRequest(MSHeader(48), close), WriteMSIntraCommand(MSHeader(121), intra)};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_received[i].media, media[i]);
        EXPECT_EQ(m_received[i].bytes, expected[i]);
    }
}

using CommandSend = LoopbackPeerTest;

TEST_F(CommandSend, EveryNamedEncoderSendsItsMessageWhole)
{
    MSEmptyRequest empty;
    // The command code lives in the header and not in the request, so a single object can serve
    // many commands: the plain value below is sent under eight different codes, and the empty
    // request under six.
    MSValueRequest value, device, on;
    MSByteRequest byte;
    MSValuesRequest<2> two;
    MSValuesRequest<3> three;
    MSValuesRequest<4> four;
    InitMSEmptyRequest(empty);
    InitMSValueRequest(value, 0x0A0B0C0D);
    InitMSDeviceInfoRequest(device);
    InitMSSwitchRequest(on, true);
    InitMSByteRequest(byte, 3);
    InitMSRequest98(two, 1, 2);
    InitMSRecHourRequest(three, 1, 2, 3);
    InitMSRecMinuRequest(four, 1, 2, 3, 4);
    MSUpdateImageParam image;
    InitMSUpdateImageRequest(image, 1, 2, "a", 0x7F000001, 80, "u", "p", "z");
    const uint32_t cameras[] = {5, 6};
    MSCameraListParam list;
    InitMSExInfoRequest(list, 2, cameras);
    MSPairListParam pairs;
    pairs.pairs = {{1, 2}};
    const std::vector<uint8_t> inner = Hex("01020304");
    MSCommandEnvelope command;
    InitMSCameraCommand(command, 7, 4, inner.data());
    MSPresetSchedule schedule;
    schedule.entries = {{1, {9}}};
    MSPresetSchedule preset;
    // This init function can refuse a schedule. The assertion ends the test then, so that an
    // unfilled request is never sent.
    ASSERT_TRUE(InitMSPresetScheduleRequest(preset, schedule));
    MSStreamRequest playback;
    InitMSPlaybackOpenRequest(playback, 1, 0, 0, 1, 2, 3, 4, 5, 6, false, {});

    using Send = std::function<int()>;
    using Write = std::function<MessageBytes()>;
    // Each row names a command code, the encoder that sends it and the writer that produces the
    // expected bytes. Both lambdas in a row must use the same header code and the same request
    // object, otherwise the comparison fails for reasons that have nothing to do with the encoder.
    const struct {
        uint8_t code;
        Send send;
        // Called only after everything has arrived. It reads the request by reference at that
        // moment, so no request may change between sending and comparing.
        Write write;
    } cases[] = {
        {16, [&] { return EncodeMSCameraListRequest(m_pClient, MSHeader(16), empty); },
         [&] { return WriteMSRequest(MSHeader(16), empty); }},
        {112, [&] { return EncodeMSLoginDone(m_pClient, MSHeader(112), empty); },
         [&] { return WriteMSRequest(MSHeader(112), empty); }},
        {122, [&] { return EncodeMSDeviceInfoRequest(m_pClient, MSHeader(122), device); },
         [&] { return WriteMSRequest(MSHeader(122), device); }},
        {24, [&] { return EncodeMSQualityRequest(m_pClient, MSHeader(24), value); },
         [&] { return WriteMSRequest(MSHeader(24), value); }},
        {100, [&] { return EncodeMSRecordQualityRequest(m_pClient, MSHeader(100), value); },
         [&] { return WriteMSRequest(MSHeader(100), value); }},
        {128, [&] { return EncodeMSRedebugInfoRequest(m_pClient, MSHeader(128), value); },
         [&] { return WriteMSRequest(MSHeader(128), value); }},
        {106, [&] { return EncodeMSRequest106(m_pClient, MSHeader(106), value); },
         [&] { return WriteMSRequest(MSHeader(106), value); }},
        {37, [&] { return EncodeMSRequest37(m_pClient, MSHeader(37), value); },
         [&] { return WriteMSRequest(MSHeader(37), value); }},
        {33, [&] { return EncodeMSRecDateRequest(m_pClient, MSHeader(33), value); },
         [&] { return WriteMSRequest(MSHeader(33), value); }},
        {20, [&] { return EncodeMSRecHourRequest(m_pClient, MSHeader(20), three); },
         [&] { return WriteMSRequest(MSHeader(20), three); }},
        {22, [&] { return EncodeMSRecMinuRequest(m_pClient, MSHeader(22), four); },
         [&] { return WriteMSRequest(MSHeader(22), four); }},
        {102, [&] { return EncodeMSRequest102(m_pClient, MSHeader(102), byte); },
         [&] { return WriteMSRequest(MSHeader(102), byte); }},
        {52, [&] { return EncodeMSMediaClose(m_pClient, MSHeader(52), empty); },
         [&] { return WriteMSRequest(MSHeader(52), empty); }},
        {54, [&] { return EncodeMSRequest54(m_pClient, MSHeader(54), empty); },
         [&] { return WriteMSRequest(MSHeader(54), empty); }},
        {56, [&] { return EncodeMSRequest56(m_pClient, MSHeader(56), empty); },
         [&] { return WriteMSRequest(MSHeader(56), empty); }},
        {66, [&] { return EncodeMSRequest66(m_pClient, MSHeader(66), empty); },
         [&] { return WriteMSRequest(MSHeader(66), empty); }},
        {58, [&] { return EncodeMSRequest58(m_pClient, MSHeader(58), on); },
         [&] { return WriteMSRequest(MSHeader(58), on); }},
        {110, [&] { return EncodeMSRequest110(m_pClient, MSHeader(110), on); },
         [&] { return WriteMSRequest(MSHeader(110), on); }},
        {60, [&] { return EncodeMSRequest60(m_pClient, MSHeader(60), byte); },
         [&] { return WriteMSRequest(MSHeader(60), byte); }},
        {68, [&] { return EncodeMSRequest68(m_pClient, MSHeader(68), byte); },
         [&] { return WriteMSRequest(MSHeader(68), byte); }},
        {69, [&] { return EncodeMSRequest69(m_pClient, MSHeader(69), byte); },
         [&] { return WriteMSRequest(MSHeader(69), byte); }},
        {62, [&] { return EncodeMSRequest62(m_pClient, MSHeader(62), value); },
         [&] { return WriteMSRequest(MSHeader(62), value); }},
        {108, [&] { return EncodeMSRequest108(m_pClient, MSHeader(108), value); },
         [&] { return WriteMSRequest(MSHeader(108), value); }},
        {98, [&] { return EncodeMSRequest98(m_pClient, MSHeader(98), two); },
         [&] { return WriteMSRequest(MSHeader(98), two); }},
        {39, [&] { return EncodeMSUpdateImageRequest(m_pClient, MSHeader(39), image); },
         [&] { return WriteMSUpdateImageRequest(MSHeader(39), image); }},
        {104, [&] { return EncodeMSExInfoRequest(m_pClient, MSHeader(104), list); },
         [&] { return WriteMSCameraListParam(MSHeader(104), list); }},
        {18, [&] { return EncodeMSRecTimeRequest(m_pClient, MSHeader(18), list); },
         [&] { return WriteMSCameraListParam(MSHeader(18), list); }},
        {43, [&] { return EncodeMSRequest43(m_pClient, MSHeader(43), pairs); },
         [&] { return WriteMSRequest43(MSHeader(43), pairs); }},
        {32, [&] { return EncodeMSCameraCommand(m_pClient, MSHeader(32), command); },
         [&] { return WriteMSCameraCommand(MSHeader(32), command); }},
        {41, [&] { return EncodeMSPresetScheduleRequest(m_pClient, MSHeader(41), preset); },
         [&] { return WriteMSPresetScheduleRequest(MSHeader(41), preset); }},
        {96, [&] { return EncodeMSPlaybackOpenRequest(m_pClient, MSHeader(96), playback); },
         [&] { return WriteMSPlaybackOpenRequest(MSHeader(96), playback); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.send(), 0) << int(c.code);
    // The count comes from the table, so a new row needs no change here.
    ASSERT_TRUE(WaitForMessages(std::size(cases)));
    ASSERT_EQ(m_received.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Without the cast the 8-bit code would be printed as a character instead of a number.
        SCOPED_TRACE(int(cases[i].code));
        EXPECT_FALSE(m_received[i].media);
        EXPECT_EQ(m_received[i].bytes, cases[i].write());
        // Guards the index below: the byte comparison above only records a failure and lets the
        // test go on. Sixteen is the size of the B0 header that starts each of these messages.
        ASSERT_GE(m_received[i].bytes.size(), 16u);
        // The second header byte is the command. This ties the table's code to what was really
        // sent, which the comparison with the writer alone would not do if both lambdas shared a
        // wrong code.
        EXPECT_EQ(m_received[i].bytes[1], cases[i].code);
    }
}
