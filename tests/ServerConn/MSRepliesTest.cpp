/*
 * Feeds hand-written big-endian bodies to the reply decoders and checks the decoded fields and the
 * refusals. Bodies are spelled as hex text, joined from helpers such as U32 and Name, and turned
 * into bytes by Hex; Decode then passes pointer and length on. Many cases come in pairs, a body
 * that just fits and one that is a byte or an element short, so they pin the exact bounds. Several
 * output objects are reused between calls, which also shows what a refused body leaves in them.
 */
#include "Hex.h"
#include "MSCommandReplies.h"
#include "MSRecordReplies.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace ServerConn;
using namespace servermsg_test;

namespace {

// The default length of size_t(-1) means the whole body. A smaller explicit length makes the
// decoder see a shorter body while the buffer behind it stays full size.
template <class Out>
bool Decode(bool (*decode)(const uint8_t*, uint32_t, Out&), const std::vector<uint8_t>& body, Out& out,
            size_t length = size_t(-1))
{
    return decode(body.data(), uint32_t(length == size_t(-1) ? body.size() : length), out);
}

// A name on the wire is one length byte and then its characters without padding: "Gate" becomes 04
// and four letters.
std::string Name(const std::string& text)
{
    return Be(text.size(), 1) + Text(text, text.size());
}

}  // namespace

TEST(MSReplies, CameraList)
{
    MSCameraList list;
    ASSERT_TRUE(Decode(DecodeMSCameraList, Hex("00000000 00000000"), list));
    EXPECT_TRUE(list.groups.empty());
    EXPECT_TRUE(list.cameras.empty());

    const std::string camera = U32(11) + Name("Gate") + Text("SERIAL", 20) + U32(1) + U32(2) + U16(3) + U16(4) + "050607";
    // One group (name and three words), then one camera. The trailing FFFF belongs to no field and
    // must not make the decoder refuse the body.
    const std::vector<uint8_t> body =
        Hex(U32(1) + Name("Yard") + U32(1) + U32(0) + U32(9) + U32(1) + camera + "FFFF");
    ASSERT_TRUE(Decode(DecodeMSCameraList, body, list));
    ASSERT_EQ(list.groups.size(), 1u);
    EXPECT_EQ(list.groups[0].name, "Yard");
    EXPECT_EQ(list.groups[0].values[2], 9u);
    ASSERT_EQ(list.cameras.size(), 1u);
    EXPECT_EQ(list.cameras[0].camera, 11u);
    EXPECT_EQ(list.cameras[0].name, "Gate");
    EXPECT_EQ(FieldText(list.cameras[0].serial), "SERIAL");
    EXPECT_EQ(list.cameras[0].shorts[1], 4);
    EXPECT_EQ(list.cameras[0].bytes[2], 7);

    // One camera that ends inside its serial text.
    const std::vector<uint8_t> cut = Hex(U32(0) + U32(1) + U32(11) + Name("Gate") + Text("SER", 10));
    // The serial field takes 20 bytes but only 10 follow the name. The list still holds the camera
    // of the previous call, so the next check proves that a refusal empties it.
    EXPECT_FALSE(Decode(DecodeMSCameraList, cut, list));
    EXPECT_TRUE(list.cameras.empty());
    // A group count the body cannot hold.
    EXPECT_FALSE(Decode(DecodeMSCameraList, Hex(U32(0x10000000) + U32(0)), list));
}

TEST(MSReplies, DeviceInformation)
{
    MSDeviceInfo info;
    // The first word must be 1 and the following short 2; these two bodies each change one of
    // them. The third stops before the pair count, which is required even when it is zero.
    EXPECT_FALSE(Decode(DecodeMSDeviceInfo, Hex("00000002 0002 0001 00000000"), info));
    EXPECT_FALSE(Decode(DecodeMSDeviceInfo, Hex("00000001 0003 0001 00000000"), info));
    EXPECT_FALSE(Decode(DecodeMSDeviceInfo, Hex("00000001 0002 0001"), info));
    ASSERT_TRUE(Decode(DecodeMSDeviceInfo, Hex("00000001 0002 0001 00000000"), info));
    EXPECT_TRUE(info.pairs.empty());
    ASSERT_TRUE(Decode(DecodeMSDeviceInfo, Hex("00000001 0002 0001 00000001 00000005 00000006"), info));
    EXPECT_EQ(info.pairs, (std::vector<MSPair>{{5, 6}}));
    // The count says two pairs, 16 bytes, while only 8 follow.
    EXPECT_FALSE(Decode(DecodeMSDeviceInfo, Hex("00000001 0002 0001 00000002 00000005 00000006"), info));
}

// Each decoder must refuse a body one byte below its minimum and accept one of exactly that size.
// The buffer has 80 bytes, more than the largest minimum in the table, 72, so the length argument
// alone decides the result.
TEST(MSReplies, MinimumLengths)
{
    const std::vector<uint8_t> bytes(80, 0x01);
    const struct {
        const char* name;
        std::function<bool(uint32_t)> decode;
        uint32_t minimum;
    } cases[] = {
        {"25", [&](uint32_t n) { MSQuality q; return DecodeMSQuality(bytes.data(), n, q); }, 9},
        {"101", [&](uint32_t n) { MSRecordQuality q; return DecodeMSRecordQuality(bytes.data(), n, q); }, 8},
        {"40", [&](uint32_t n) { MSUpdateImageResult r; return DecodeMSUpdateImage(bytes.data(), n, r); }, 8},
        {"113", [&](uint32_t n) { uint32_t v; return DecodeMSServerOption(bytes.data(), n, v); }, 4},
        {"118", [&](uint32_t n) { MSAnalyzeResult r; return DecodeMSAnalyzeResult(bytes.data(), n, r); }, 8},
        {"38", [&](uint32_t n) { uint32_t v; return DecodeMSReply38(bytes.data(), n, v); }, 4},
        {"21", [&](uint32_t n) { MSRecHour h; return DecodeMSRecHour(bytes.data(), n, h); }, 32},
        {"23", [&](uint32_t n) { MSRecMinu m; return DecodeMSRecMinu(bytes.data(), n, m); }, 72},
        {"35", [&](uint32_t n) { MSNotice35 m; return DecodeMSReply35(bytes.data(), n, m); }, 68},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.decode(c.minimum - 1));
        EXPECT_TRUE(c.decode(c.minimum));
    }
    std::vector<uint8_t> alarm(148, 0);
    MSDeviceAlarm deviceAlarm;
    EXPECT_FALSE(Decode(DecodeMSDeviceAlarm, alarm, deviceAlarm, 147));
    EXPECT_TRUE(Decode(DecodeMSDeviceAlarm, alarm, deviceAlarm, 148));
}

TEST(MSReplies, CountedBodies)
{
    MSPairList pairs;
    EXPECT_TRUE(Decode(DecodeMSExInfo, Hex("00000001 00000002 00000003"), pairs));
    EXPECT_EQ(pairs.pairs, (std::vector<MSPair>{{2, 3}}));
    EXPECT_FALSE(Decode(DecodeMSExInfo, Hex("00000002 00000002 00000003"), pairs));
    // A count of 0xFFFFFFFF with nothing behind it. Multiplied by the 8 bytes of a pair in 32 bits
    // it would wrap, so this guards the bound check against overflow.
    EXPECT_FALSE(Decode(DecodeMSReply44, Hex("FFFFFFFF"), pairs));

    MSRecTimeList times;
    EXPECT_TRUE(Decode(DecodeMSRecTime, Hex("00000001 00000001 00000002 00000003"), times));
    // One entry takes 12 bytes; here 11 follow the count.
    EXPECT_FALSE(Decode(DecodeMSRecTime, Hex("00000001 00000001 00000002 000000"), times));

    MSRecDate date;
    ASSERT_TRUE(Decode(DecodeMSRecDate, Hex("00000007 00000000"), date));
    EXPECT_TRUE(date.days.empty());
    EXPECT_FALSE(Decode(DecodeMSRecDate, Hex("00000007 00000001"), date));

    MSRedebugInfo debug;
    ASSERT_TRUE(Decode(DecodeMSRedebugInfo, Hex("00000003 00000000"), debug));
    EXPECT_EQ(debug.text, "");
    ASSERT_TRUE(Decode(DecodeMSRedebugInfo, Hex("00000003 00000002 6869"), debug));
    EXPECT_EQ(debug.text, "hi");
    EXPECT_FALSE(Decode(DecodeMSRedebugInfo, Hex("00000003 00000003 6869"), debug));
}

// The envelopes carry a pointer into the decoded body, not a copy, so the body must outlive them.
// The camera command has a 4-byte length and its bytes start at offset 8; the intra command has a
// 2-byte length and its bytes start at offset 6.
TEST(MSReplies, EnvelopesPointInsideTheBody)
{
    const std::vector<uint8_t> command = Hex("00000009 00000002 5002");
    MSCommandEnvelope envelope;
    ASSERT_TRUE(Decode(DecodeMSCameraCommandReply, command, envelope));
    EXPECT_EQ(envelope.bytes, command.data() + 8);
    EXPECT_EQ(envelope.length, 2u);
    EXPECT_FALSE(Decode(DecodeMSCameraCommandReply, Hex("00000009 00000003 5002"), envelope));

    const std::vector<uint8_t> intra = Hex("00000009 0002 9099");
    MSIntraEnvelope intraEnvelope;
    ASSERT_TRUE(Decode(DecodeMSIntraCommandReply, intra, intraEnvelope));
    EXPECT_EQ(intraEnvelope.bytes, intra.data() + 6);
    EXPECT_FALSE(Decode(DecodeMSIntraCommandReply, Hex("00000009 0003 9099"), intraEnvelope));
    EXPECT_FALSE(Decode(DecodeMSIntraCommandReply, Hex("00000009 00"), intraEnvelope));
}

TEST(MSReplies, PresetSchedule)
{
    MSPresetSchedule s;
    // With operation 1 the body may end right after the operation byte, leaving the entries empty.
    ASSERT_TRUE(Decode(DecodeMSPresetSchedule, Hex("00000004 01"), s));
    EXPECT_EQ(s.operation, 1);
    EXPECT_TRUE(s.entries.empty());
    // With operation 0 the flag and both counts are required: here flag 1 and entry count 0 are
    // present, but the slot count is missing. The next body has all three bytes and is refused for
    // operation 3.
    EXPECT_FALSE(Decode(DecodeMSPresetSchedule, Hex("00000004 00 0100"), s));
    EXPECT_FALSE(Decode(DecodeMSPresetSchedule, Hex("00000004 03 000000"), s));

    // Read as value 4, operation 0, flag 1, two entries (1 with the bytes 4142, 2 with none), then
    // one slot of 3, 10 and 20. An entry costs two bytes plus its data, a slot nine.
    ASSERT_TRUE(Decode(DecodeMSPresetSchedule, Hex("00000004 00 01 02 01 02 4142 02 00 01 03 0000000A 00000014"), s));
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0].bytes, Hex("4142"));
    ASSERT_EQ(s.slots.size(), 1u);
    EXPECT_EQ(s.slots[0].second, 20u);
    ASSERT_TRUE(Decode(DecodeMSPresetSchedule, Hex("00000004 00 01 00 00"), s));
    // An entry longer than what is left, and slots the body cannot hold.
    EXPECT_FALSE(Decode(DecodeMSPresetSchedule, Hex("00000004 00 01 01 01 09 4142 00"), s));
    // Two slots need 18 bytes and only 9 are left.
    EXPECT_FALSE(Decode(DecodeMSPresetSchedule, Hex("00000004 00 01 00 02 03 0000000A 00000014"), s));
}

TEST(MSReplies, LogAlarmMemo)
{
    // Six words, 24 bytes, precede the memo. The resize fills up with 'm' or, for a length of 23,
    // cuts into the last word.
    auto body = [](uint32_t memoSize, size_t length) {
        std::vector<uint8_t> bytes = Hex(U32(1) + U32(2) + U32(3) + U32(4) + U32(5) + U32(memoSize));
        bytes.resize(length, 'm');
        return bytes;
    };
    MSLogAlarm alarm;
    // 256 is the largest memo size accepted, and 24 + 256 gives the 280 bytes of this body. A size
    // of 257 is refused although 300 bytes are there.
    ASSERT_TRUE(Decode(DecodeMSLogAlarm, body(256, 280), alarm));
    EXPECT_EQ(alarm.memoSize, 256u);
    EXPECT_EQ(alarm.memo[255], 'm');
    EXPECT_FALSE(Decode(DecodeMSLogAlarm, body(257, 300), alarm));
    // Ten memo bytes would fit in these 100, yet the body is refused: its length is not judged by
    // memoSize alone.
    EXPECT_FALSE(Decode(DecodeMSLogAlarm, body(10, 100), alarm));
    EXPECT_FALSE(Decode(DecodeMSLogAlarm, body(0, 23), alarm));
}

TEST(MSReplies, LogItemsBudget)
{
    // One item: six words, text A, an empty text B, two words, text C and text D, each text behind
    // a 4-byte length. Text D always has one byte, so a lastLength of 2 claims one byte too many.
    auto item = [](uint32_t lastLength) {
        return U32(1) + U32(2) + U32(3) + U32(4) + U32(5) + U32(6) + U32(1) + "41" + U32(0) + U32(7) + U32(8) +
               U32(2) + "4344" + U32(lastLength) + Repeat("45", 1);
    };
    MSLogItemList list;
    const std::vector<uint8_t> good = Hex(U32(2) + item(1) + item(1));
    ASSERT_TRUE(Decode(DecodeMSLogItems, good, list));
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].textA, "A");
    EXPECT_EQ(list.items[1].textB, "");
    EXPECT_EQ(list.items[1].textC, "CD");
    EXPECT_EQ(list.items[1].textD, "E");
    EXPECT_EQ(list.items[1].values2[1], 8u);

    // The overlong text sits in the last item, where no later item can supply the missing byte.
    // The first item is sound, yet the list must end up empty.
    const std::vector<uint8_t> bad = Hex(U32(2) + item(1) + item(2));
    EXPECT_FALSE(Decode(DecodeMSLogItems, bad, list));
    EXPECT_TRUE(list.items.empty());
    EXPECT_FALSE(Decode(DecodeMSLogItems, Hex(U32(1)), list));
}
