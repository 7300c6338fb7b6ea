/*
 * Drives the command transport without a network. SendCmd encodes a request, splits it into
 * segments and remembers it under a transaction number; ReceiveData checks a packet built here and
 * matches it to that number. Results land in the sink or, for login steps, in the endpoint's login
 * list. Time comes from a virtual clock, so the 180 s limit is reached by Advance. The fixture
 * gives each test one endpoint, sink, clock and trace list; tests that need another start time
 * build their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CNVRCmdFunc_Header.h"
#include "CodecTestUtil.h"
#include "NVRCmdTrace.h"
#include "RecordingCodecs.h"
#include "SystemCodecs.h"
#include "TestEndpoint.h"
#include "platform/time/clock.h"

using namespace nvrtest;

namespace {

// The eight bytes of the two IDs all differ, so swapped fields or a wrong byte order would show.
constexpr uint32_t kDevice = 0x01020304;
constexpr uint32_t kClient = 0x0A0B0C0D;

// Builds a header as the NVR would send it: the 7 and both IDs match the fixture's record, and by
// default it is segment 1 of 1. Tests spoil single fields of it to get bad packets.
NVRCmdHeader Header(uint16_t command, uint16_t transaction, uint8_t total = 1, uint8_t index = 1) {
    return NVRCmdHeader{kNVRGroupCode, 7, command, total, index, transaction, kDevice, kClient, 0, {0, 0, 0}};
}

// Copies the encoded header out while the local codec is still alive. The payload is not checked
// against the header, so a test can pair any command with any bytes.
std::vector<uint8_t> Packet(const NVRCmdHeader& header, const std::vector<uint8_t>& payload) {
    CNVRCmdFunc_Header codec;
    uint32_t length = 0;
    const uint8_t* wire = codec.Encode(&header, length);
    return Cat({std::vector<uint8_t>(wire, wire + length), payload});
}

// Returns the header by value, so it outlives the local codec. The decoded pointer is used
// unchecked: the packet must hold a whole 20-byte header.
NVRCmdHeader SentHeader(const std::vector<uint8_t>& packet) {
    CNVRCmdFunc_Header codec;
    return *static_cast<const NVRCmdHeader*>(codec.Decode(packet.data(), static_cast<uint32_t>(packet.size())));
}

class Transport : public ::testing::Test {
protected:
    Transport() {
        endpoint.record.DeviceID = kDevice;
        endpoint.record.ClientID = kClient;
        endpoint.record.HeaderByte1 = 7;
        endpoint.SetSink(&sink);
        previousHook = SetNVRCmdTraceHook([this](const std::string& text) { traces.push_back(text); });
    }
    // The installed hook captures this fixture, so it has to be replaced here, before the trace
    // list it writes to is destroyed.
    ~Transport() override { SetNVRCmdTraceHook(previousHook); }

    bool Receive(const std::vector<uint8_t>& packet) {
        return endpoint.ReceiveData(packet.data(), static_cast<uint32_t>(packet.size()));
    }
    // The payload is 8 bytes longer than dataLength, four for the command and four for the length.
    // Returns the transaction number, or 0 when nothing was sent.
    uint16_t SendSysCmd(uint32_t dataLength) {
        data.assign(dataLength, 0x5A);
        SysCmdRequest request{kSysCmdReboot, dataLength, data.data()};
        return endpoint.SendCmd(122, &request, AUTO);
    }
    uint16_t SendGetSysInfo() { return endpoint.SendCmd(50, &empty, UNIC); }

    // Declared before the endpoint so that it is made first and destroyed last: the endpoint's
    // timer runs on this clock.
    platform::VirtualClock clock{1000};
    TestEndpoint endpoint;
    RecordingSink sink;
    std::vector<std::string> traces;
    NVRCmdTraceHook previousHook;
    std::vector<uint8_t> data;
    EmptyRequest empty;
};

}  // namespace

TEST_F(Transport, SegmentsPayloadsIntoKilobytePackets) {
    // A packet is a 20-byte header and at most 1024 bytes of payload. An empty payload still takes
    // one packet; 1025 bytes become 20 + 1024 and 20 + 1.
    struct Case {
        uint32_t payload;
        std::vector<uint32_t> packets;
    } cases[] = {{0, {20}}, {1024, {1044}}, {1025, {1044, 21}}, {2048, {1044, 1044}}};
    for (const auto& c : cases) {
        endpoint.sent.clear();
        // SendSysCmd cannot make a payload below 8 bytes, so the empty one comes from a request
        // without fields. For 1025 it is asked for 1017 bytes of data.
        const uint16_t id = c.payload == 0 ? SendGetSysInfo() : SendSysCmd(c.payload - 8);
        ASSERT_NE(id, 0) << c.payload;
        ASSERT_EQ(endpoint.sent.size(), c.packets.size()) << c.payload;
        for (size_t k = 0; k < c.packets.size(); ++k) {
            EXPECT_EQ(endpoint.sent[k].size(), c.packets[k]) << c.payload;
            const NVRCmdHeader h = SentHeader(endpoint.sent[k]);
            EXPECT_EQ(h.GroupCode, kNVRGroupCode);
            // Requests carry 0 here although the record holds 7.
            EXPECT_EQ(h.HeaderByte1, 0);
            EXPECT_EQ(h.SegmentTotal, c.packets.size());
            EXPECT_EQ(h.SegmentIndex, k + 1);
            EXPECT_EQ(h.TransactionID, id);
            EXPECT_EQ(h.DeviceID, kDevice);
            EXPECT_EQ(h.ClientID, kClient);
        }
    }
    // The payload continues across segments unchanged.
    EXPECT_EQ(endpoint.sent[1][20], 0x5A);
}

TEST_F(Transport, RefusesWhatCannotBeSent) {
    EXPECT_EQ(endpoint.SendCmd(50, nullptr, AUTO), 0);
    EXPECT_EQ(endpoint.SendCmd(45, &empty, AUTO), 0);  // no codec
    EXPECT_EQ(endpoint.SendCmd(10, &empty, AUTO), 0);  // a reply code: its codec encodes nothing
    // With the 8 bytes in front the payload is 261128 bytes; 255 segments hold 261120, so a 256th
    // would be needed, and the segment fields are one byte wide.
    EXPECT_EQ(SendSysCmd(255 * 1024), 0);              // more than 255 segments
    const NVRRecordPolicy policy{};
    const SetRecordPolicyExRequest layout2{2, 1, &policy};
    EXPECT_EQ(endpoint.SendCmd(134, &layout2, AUTO), 0);
    EXPECT_TRUE(endpoint.sent.empty());
    endpoint.sendOk = false;
    // These 2008 bytes need two segments, but the failed first one stops the send.
    EXPECT_EQ(SendSysCmd(2000), 0);
    EXPECT_EQ(endpoint.sent.size(), 1u);  // the refused first segment; nothing recorded
    endpoint.sendOk = true;
    // The failed send took number 1. The five requests refused before it reached no packet and
    // took none.
    EXPECT_EQ(SendGetSysInfo(), 2);  // the number of the refused send stays used
}

// Number 65535 is followed by 1, not 0, because SendCmd returns 0 for failure.
TEST_F(Transport, TransactionNumbersWrapToOne) {
    uint16_t id = 0;
    for (uint32_t i = 1; i <= 65536; ++i) {
        id = SendGetSysInfo();
        ASSERT_NE(id, 0);
        ASSERT_TRUE(Receive(Packet(Header(51, id), Hex("00 00 00 05"))));  // answered, so the map stays small
        if (i == 65535) {
            EXPECT_EQ(id, 65535);
        }
    }
    EXPECT_EQ(id, 1);
    endpoint.sent.clear();
}

// Nothing else is sent: each request is reported 180 s after it went out, by the endpoint's timer,
// also across the tick's wrap; an answered one is not.
TEST(TransportClock, UnansweredRequestIsReportedWithoutAnotherSend) {
    EmptyRequest empty;
    // The second start lets a 32-bit millisecond tick wrap after about 100 s, in the middle of the
    // 180 s wait.
    for (uint64_t start : {uint64_t{1000}, uint64_t{0xFFFFFFFFull - 100000}}) {
        SCOPED_TRACE(start);
        platform::VirtualClock local(start);
        TestEndpoint ep;
        RecordingSink s;
        ep.record.DeviceID = kDevice;
        ep.record.ClientID = kClient;
        ep.record.HeaderByte1 = 7;
        ep.SetSink(&s);
        const uint16_t first = ep.SendCmd(50, &empty, AUTO);
        local.Advance(10000);
        const uint16_t second = ep.SendCmd(98, &empty, AUTO);
        const uint16_t answered = ep.SendCmd(102, &empty, AUTO);
        const auto reply = Packet(Header(103, answered), Hex("00 00 00 00"));
        ep.ReceiveData(reply.data(), static_cast<uint32_t>(reply.size()));
        // Drops the result of the answered request, so that only give-ups are counted below.
        s.results.clear();
        // The first request is now 10000 + 169999 = 179999 ms old, one short of the limit. The
        // second went out 10000 ms later and is due that much later.
        local.Advance(169999);
        EXPECT_TRUE(s.results.empty());
        local.Advance(1);
        ASSERT_EQ(s.results.size(), 1u);
        EXPECT_EQ(s.results[0].header.TransactionID, first);
        // A give-up has no reply behind it: command 0, nothing parsed, but the number and code of
        // the request.
        EXPECT_EQ(s.results[0].header.CommandID, 0);
        EXPECT_FALSE(s.results[0].parsed);
        EXPECT_EQ(s.results[0].requestCode, 50);
        local.Advance(10000);
        ASSERT_EQ(s.results.size(), 2u);
        EXPECT_EQ(s.results[1].header.TransactionID, second);
        EXPECT_EQ(s.results[1].requestCode, 98);
        // Far beyond the limit nothing is reported twice, and the three packets show that nothing
        // was sent again.
        local.Advance(400000);
        EXPECT_EQ(s.results.size(), 2u);
        EXPECT_EQ(ep.sent.size(), 3u);
    }
}

// A request sent while the clock of an earlier, answered one still runs is given up 180 s after
// it went out, not when that clock ends nor a full period after.
TEST_F(Transport, ARequestAfterAnAnsweredOneIsGivenUpOnItsOwnTime) {
    const uint16_t answered = endpoint.SendCmd(102, &empty, AUTO);
    Receive(Packet(Header(103, answered), Hex("00 00 00 00")));
    clock.Advance(100000);
    // Sent at 100000 ms, so it is due at 280000. The period begun by the answered request ends at
    // 180000, and a full period after that would end at 360000; neither may decide.
    const uint16_t late = endpoint.SendCmd(50, &empty, AUTO);
    sink.results.clear();
    clock.Advance(179999);
    EXPECT_TRUE(sink.results.empty());
    clock.Advance(1);
    ASSERT_EQ(sink.results.size(), 1u);
    EXPECT_EQ(sink.results[0].header.TransactionID, late);
    EXPECT_EQ(sink.results[0].requestCode, 50);
}

// Each row waits, then sends a second request and a late reply to the first. One millisecond
// decides: at 179999 the first request still takes its reply, at 180000 it has been reported and
// the reply is refused.
TEST(TransportClock, GivesUpAtOneHundredEightySeconds) {
    EmptyRequest empty;
    struct Case {
        uint64_t start;
        uint64_t wait;
        bool givenUp;
    } cases[] = {{1000, 179999, false}, {1000, 180000, true}, {0xFFFFFFFFull - 100000, 179999, false},
                 {0xFFFFFFFFull - 100000, 180000, true}};
    for (const auto& c : cases) {
        platform::VirtualClock local(c.start);
        TestEndpoint ep;
        RecordingSink s;
        ep.record.DeviceID = kDevice;
        ep.SetSink(&s);
        const uint16_t first = ep.SendCmd(50, &empty, AUTO);
        local.Advance(c.wait);
        const uint16_t second = ep.SendCmd(50, &empty, AUTO);
        ASSERT_EQ(ep.sent.size(), 2u);  // the new request goes out first
        ASSERT_EQ(s.results.size(), c.givenUp ? 1u : 0u) << c.start << " " << c.wait;
        if (c.givenUp) {
            EXPECT_EQ(s.results[0].header.TransactionID, first);
            EXPECT_EQ(s.results[0].header.CommandID, 0);
            EXPECT_FALSE(s.results[0].parsed);
            EXPECT_EQ(s.results[0].requestCode, 50);
            // The stored request is handed over with a give-up too, so the sink can tell what went
            // unanswered.
            EXPECT_NE(s.results[0].kept, nullptr);
        }
        // This endpoint's record leaves both fields 0, unlike the fixture's, so the reply is
        // changed to match.
        NVRCmdHeader reply = Header(51, first);
        reply.HeaderByte1 = 0;
        reply.ClientID = 0;
        const auto packet = Packet(reply, Hex("00 00 00 01"));
        EXPECT_EQ(ep.ReceiveData(packet.data(), static_cast<uint32_t>(packet.size())), !c.givenUp);
        (void)second;
    }
}

// Each row is refused for the one reason its trace names; the first is a header cut to 19 bytes,
// refused without a trace. Segment indexes run from 1 to the total, so 0 of 2, 3 of 2 and 0 of 0
// all fail. The last row uses a number that was never given out.
TEST_F(Transport, ReceiveRejectionTable) {
    const uint16_t id = SendGetSysInfo();
    auto withGroup = Header(51, id);
    withGroup.GroupCode = 0xB3;
    auto segmentZero = Header(51, id, 2, 0);
    auto indexAbove = Header(51, id, 2, 3);
    auto totalZero = Header(51, id, 0, 0);
    auto device = Header(51, id);
    device.DeviceID += 1;
    auto client = Header(51, id);
    client.ClientID += 1;
    auto lost = Header(51, static_cast<uint16_t>(id + 1));
    struct Case {
        std::vector<uint8_t> packet;
        std::string trace;
    } cases[] = {
        {Hex("B2 00 00 33 01 01 00 01 01 02 03 04 0A 0B 0C 0D 00 00 00"), ""},
        {Packet(withGroup, {}), "ReceiveData GroupCode Err"},
        {Packet(segmentZero, {}), "ReceiveData Segment Err"},
        {Packet(indexAbove, {}), "ReceiveData Segment Err"},
        {Packet(totalZero, {}), "ReceiveData Segment Err"},
        {Packet(device, {}), "ReceiveData DeviceID Err"},
        {Packet(client, {}), "ReceiveData ClientID Err"},
        {Packet(lost, Hex("00 00 00 00")), "ReceiveData TransactionID Lost"},
    };
    for (const auto& c : cases) {
        traces.clear();
        EXPECT_FALSE(Receive(c.packet)) << c.trace;
        // Comparing the whole list also catches a second trace for the same packet.
        EXPECT_EQ(traces, c.trace.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.trace});
    }
    EXPECT_TRUE(sink.results.empty());
    // The request is still pending and takes its reply.
    EXPECT_TRUE(Receive(Packet(Header(51, id), Hex("00 00 00 03"))));
    ASSERT_EQ(sink.results.size(), 1u);
    EXPECT_EQ(sink.results[0].requestCode, 50);
}

// While the record's IDs are 0, the first packet that arrives supplies them, along with the header
// byte and the device variant. From then on a packet with another device ID is refused, and the
// adopted variant goes out with later requests.
TEST_F(Transport, AdoptsTheIdentityOfAnUnknownNVR) {
    endpoint.record = NVRRecord{};
    const uint16_t id = SendGetSysInfo();
    EXPECT_EQ(SentHeader(endpoint.sent[0]).DeviceID, 0u);
    auto reply = Header(53, id);  // any code: adoption comes before matching
    reply.DeviceVariant = 4;
    Receive(Packet(reply, Hex("00 00 00 00")));
    EXPECT_EQ(endpoint.record.DeviceID, kDevice);
    EXPECT_EQ(endpoint.record.ClientID, kClient);
    EXPECT_EQ(endpoint.record.HeaderByte1, 7);
    EXPECT_EQ(endpoint.GetDeviceVariant(), 4);
    auto other = Header(51, SendGetSysInfo());
    other.DeviceID = 99;
    EXPECT_FALSE(Receive(Packet(other, Hex("00 00 00 00"))));
    EXPECT_EQ(SentHeader(endpoint.sent.back()).DeviceVariant, 4);
}

// Status 81 is taken even under a number that no request has, and is reported with request code 0
// and no stored request. Reply 55 under such a number is dropped without reaching the sink.
TEST_F(Transport, UnsolicitedCameraStatusIsAccepted) {
    EXPECT_TRUE(Receive(Packet(Header(81, 4242), Hex("00 00 00 00 00 03 00 00 00 00"))));
    ASSERT_EQ(sink.results.size(), 1u);
    EXPECT_EQ(sink.results[0].requestCode, 0);
    EXPECT_EQ(sink.results[0].kept, nullptr);
    EXPECT_FALSE(Receive(Packet(Header(55, 4242), Hex("00 00 00 00"))));
    // Accepted but undecodable: the sink still hears of it, ReceiveData answers false.
    EXPECT_FALSE(Receive(Packet(Header(81, 4243), Hex("00 00 00 00 00"))));
    EXPECT_EQ(sink.results.size(), 2u);
    EXPECT_FALSE(sink.results[1].parsed);
}

// Replies 2 and 4 to the login requests 1 and 3 go to OnLoginReply and not to the sink, even when
// they cannot be decoded.
TEST_F(Transport, LoginPairsGoToTheEndpoint) {
    FixedField<20> user{};
    std::memcpy(user.Bytes, "admin", 5);
    const uint16_t login = endpoint.SendCmd(1, &user, AUTO);
    EXPECT_TRUE(Receive(Packet(Header(2, login), std::vector<uint8_t>(16, 0x11))));
    ASSERT_EQ(endpoint.logins.size(), 1u);
    EXPECT_EQ(endpoint.logins[0].replyCode, 2);
    EXPECT_EQ(endpoint.logins[0].requestCode, 1);
    EXPECT_TRUE(sink.results.empty());

    FixedField<16> digest{};
    const uint16_t answer = endpoint.SendCmd(3, &digest, AUTO);
    EXPECT_FALSE(Receive(Packet(Header(4, answer), Hex("00 00"))));  // unreadable: still the endpoint's
    ASSERT_EQ(endpoint.logins.size(), 2u);
    EXPECT_FALSE(endpoint.logins[1].parsed);

    // A reply that does not answer the login step goes to the sink unparsed and ends nothing:
    // the step's own reply still reaches the endpoint afterwards.
    const uint16_t other = endpoint.SendCmd(1, &user, AUTO);
    // Code 4 is a login reply, but to request 3, so it does not answer request 1 any more than 51
    // does.
    for (uint16_t wrong : {4, 51}) {
        EXPECT_FALSE(Receive(Packet(Header(wrong, other), Hex("00 00 00 00"))));
        EXPECT_EQ(endpoint.logins.size(), 2u);
    }
    ASSERT_EQ(sink.results.size(), 2u);
    EXPECT_EQ(sink.results[1].requestCode, 1);
    EXPECT_EQ(sink.results[1].header.CommandID, 51);
    EXPECT_FALSE(sink.results[1].parsed);
    EXPECT_TRUE(Receive(Packet(Header(2, other), std::vector<uint8_t>(16, 0x22))));
    ASSERT_EQ(endpoint.logins.size(), 3u);
    EXPECT_EQ(endpoint.logins[2].replyCode, 2);
}

// Each request accepts only the replies that answer it; any other code under its number reaches
// the sink unparsed and leaves it waiting, so that its own reply is still taken.
TEST_F(Transport, ReplyCodeMustAnswerThePendingRequest) {
    // The right code is not always the request's plus one: 7 is answered by 131, 116 by 132 and 37
    // by 133.
    const struct {
        uint16_t request;
        uint16_t wrong;
        uint16_t right;
    } cases[] = {{50, 6, 51}, {50, 52, 51}, {7, 9, 131}, {116, 118, 132}, {37, 39, 133}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        sink.results.clear();
        // Zero records of every request here are valid (no entries, layout 0).
        const uint64_t zeros[4] = {};
        // The array stands in for a different request record in each row; its 64-bit elements give
        // it the alignment for records that hold pointers, which read as null.
        const uint16_t id = endpoint.SendCmd(c.request, zeros, AUTO);
        ASSERT_NE(id, 0);
        EXPECT_FALSE(Receive(Packet(Header(c.wrong, id), Hex("00 00 00 00"))));
        ASSERT_EQ(sink.results.size(), 1u);
        EXPECT_FALSE(sink.results[0].parsed);
        EXPECT_EQ(sink.results[0].requestCode, c.request);
        EXPECT_EQ(sink.results[0].header.CommandID, c.wrong);
        // The return value is left unchecked because it also depends on decoding; what matters is
        // that the sink gets the reply under its request.
        Receive(Packet(Header(c.right, id), Hex("00 00 00 01")));
        ASSERT_EQ(sink.results.size(), 2u);
        EXPECT_EQ(sink.results[1].requestCode, c.request);
        EXPECT_EQ(sink.results[1].header.CommandID, c.right);
        EXPECT_FALSE(Receive(Packet(Header(c.right, id), Hex("00 00 00 01"))));  // answered: no longer waiting
    }
}

// Segments are not joined: each one reaches the sink as its own result. The request waits until
// the segment whose index equals the total, so 1 of 2 leaves it open and a repeated 2 of 2 is
// refused.
TEST_F(Transport, EverySegmentOfAReplyIsDeliveredAlone) {
    const uint16_t id = SendGetSysInfo();
    EXPECT_TRUE(Receive(Packet(Header(51, id, 2, 1), Hex("00 00 00 07"))));
    EXPECT_TRUE(Receive(Packet(Header(51, id, 2, 2), Hex("00 00 00 08"))));
    ASSERT_EQ(sink.results.size(), 2u);
    EXPECT_EQ(sink.results[1].header.SegmentIndex, 2);
    EXPECT_FALSE(Receive(Packet(Header(51, id, 2, 2), Hex("00 00 00 08"))));  // erased with the last
}

// The sink's hook runs while reply 81 is being delivered, and time passes the limit inside it. The
// same request is then reported as given up before its own delivery has returned, and its stored
// copy must stay readable until then.
TEST_F(Transport, NestedSendMayGiveUpTheEntryBeingDispatched) {
    const uint32_t ids[] = {11, 12, 13};
    const CameraStatusRequest request{3, ids};
    const uint16_t first = endpoint.SendCmd(80, &request, AUTO);
    uint16_t nested = 0;
    sink.hook = [&](const RecordingSink::Result& result, const void*) {
        // The give-up calls this hook again with command 0, which has to return here; otherwise
        // the clock would be advanced a second time.
        if (result.header.CommandID != 81 || nested != 0) return;
        clock.Advance(180000);
        nested = SendGetSysInfo();  // gives the entry being dispatched up, from inside its dispatch
        // The kept request outlives the give-up until this dispatch ends.
        const auto* kept = static_cast<const CameraStatusRequest*>(result.kept);
        EXPECT_EQ(kept->Count, 3u);
        EXPECT_EQ(kept->IDs[2], 13u);
    };
    EXPECT_TRUE(Receive(Packet(Header(81, first), Hex("00 00 00 00 00 00 00 00 00 00"))));
    // The reply was recorded before its hook ran, so it comes first and the give-up second.
    ASSERT_EQ(sink.results.size(), 2u);
    EXPECT_EQ(sink.results[1].header.TransactionID, first);  // reported as given up
    EXPECT_FALSE(sink.results[1].parsed);
    // The nested request stays pending; the old number answers to nothing but status.
    EXPECT_TRUE(Receive(Packet(Header(51, nested), Hex("00 00 00 00 00"))) == false);
    EXPECT_EQ(sink.results.size(), 3u);
    EXPECT_EQ(sink.results[2].requestCode, 50);
}
