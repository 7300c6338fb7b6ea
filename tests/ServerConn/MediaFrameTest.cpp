/*
 * Covers the path of received media: finding a packet's kind, splitting segments and frame lists,
 * decoding a frame header, and deriving format details from the frame. Frame and WithExtension
 * build the wire bytes that most cases start from. DecodeMSMediaFrameHeader fills an MSMediaFrame
 * that points into the buffer, and GetMediaFrameInfo then works on that same buffer, turning some
 * words to host order in place. The bytes must therefore stay alive and writable, and each case
 * builds a fresh buffer instead of decoding a rewritten one again.
 */
#include "FrameFixtures.h"
#include "Hex.h"
#include "MSMediaPackets.h"
#include "MediaFrameInfo.h"
#include "ServerConnExceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ServerConn;
using namespace servermsg_test;

namespace {

// A single frame: 20-byte header (handle 0x01020304) and the payload.
std::vector<uint8_t> Frame(uint8_t type, uint8_t mark, const std::vector<uint8_t>& payload)
{
    // Three words, then type at offset 12, mark at 13, the short 7 at 14 and the handle at 16, so
    // the payload starts at offset 20.
    std::vector<uint8_t> bytes = Hex("0000000A 0000000B 0000000C" + Be(type, 1) + Be(mark, 1) + "0007 01020304");
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// An extension block of n bytes (n >= 10) holding the two words, then the payload proper.
std::vector<uint8_t> WithExtension(uint8_t n, const std::vector<uint8_t>& rest)
{
    // The first byte is the length of the whole block, itself included. Length, zero byte and two
    // words take 10 bytes, so a smaller n would make the resize cut into the words.
    std::vector<uint8_t> bytes = Hex(Be(n, 1) + "00 11223344 55667788");
    bytes.resize(n, 0);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Copies the word because the offsets read here, such as 22 and 26, need not be aligned for a
// uint32_t.
uint32_t HostWord(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

TEST(FrameTypes, ClassificationTable)
{
    // The flags column is not a plain copy of the low bits: 63 (0x3F), 97 (0x61) and 165 (0xA5)
    // give twice their low four bits, 30, 2 and 10, but 17 (0x11) gives 0. 0xF5 gives 74, the 10
    // of 0xE5 plus 64.
    const struct {
        uint8_t type;
        bool video, audio, extension;
        uint32_t kind;
        uint8_t flags;
    } cases[] = {
        {17, true, false, false, 2, 0},   {16, false, false, false, 0, 0}, {64, false, false, false, 0, 0},
        {48, true, false, false, 2, 0},   {63, true, false, false, 2, 30}, {80, true, false, true, 2, 0},
        {97, true, false, true, 3, 2},    {112, true, false, true, 5, 0},  {165, true, false, true, 7, 10},
        {0xE5, true, false, true, 8, 10}, {0xF5, true, false, true, 8, 74}, {33, false, true, false, 1, 0},
        {36, false, true, false, 49, 0},  {68, false, true, false, 52, 0}, {129, false, true, false, 6, 0},
        {132, false, true, false, 54, 0}, {128, false, false, false, 0, 0}, {0, false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(IsVideoFrameType(c.type), c.video);
        EXPECT_EQ(IsAudioFrameType(c.type), c.audio);
        EXPECT_EQ(HasFrameExtension(c.type), c.extension);
        // Types that are neither video nor audio also go through GetAudioCode, which must return 0
        // for them.
        EXPECT_EQ(c.video ? GetVideoKind(c.type) : GetAudioCode(c.type), c.kind);
        EXPECT_EQ(GetVideoFrameFlags(c.type), c.flags);
    }
}

TEST(FrameTypes, FrameInfoProbesAndRewritesInPlace)
{
    const std::vector<uint8_t> h264 = ReadFrameFixture("high_1920x1080.h264");
    // The 12-byte extension puts the H.264 data at offset 32, 20 + 12. The size can only be found
    // if the probe skips the extension.
    std::vector<uint8_t> bytes = Frame(96, 0, WithExtension(12, h264));
    MSMediaFrame frame;
    ASSERT_TRUE(DecodeMSMediaFrameHeader(bytes.data(), uint32_t(bytes.size()), frame));
    MediaFrameInfo info;
    ASSERT_TRUE(GetMediaFrameInfo(frame, info));
    EXPECT_EQ(info.kind, 3u);
    EXPECT_EQ(info.hasExtension, 1);
    EXPECT_EQ(info.width, 1920);
    EXPECT_EQ(info.height, 1080);
    EXPECT_EQ(info.frameWord, 0x0Au);
    EXPECT_EQ(info.frameValue, 7);
    // The typed part starts at the type byte, not at the payload, so it keeps the last 8 header
    // bytes and its length is the whole frame less 12.
    EXPECT_EQ(info.typed, bytes.data() + 12);
    EXPECT_EQ(info.typedLength, bytes.size() - 12);
    EXPECT_EQ(HostWord(bytes.data() + 16), 0x01020304u);  // handle in host order
    EXPECT_EQ(HostWord(bytes.data() + 22), 0x11223344u);  // extension words in host order
    EXPECT_EQ(HostWord(bytes.data() + 26), 0x55667788u);
    EXPECT_EQ(bytes[12], 96);  // type, mark and value keep their wire form
    EXPECT_EQ(bytes[15], 7);

    // Mark 1: delivered, not probed.
    bytes = Frame(96, 1, WithExtension(12, h264));
    ASSERT_TRUE(DecodeMSMediaFrameHeader(bytes.data(), uint32_t(bytes.size()), frame));
    ASSERT_TRUE(GetMediaFrameInfo(frame, info));
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 0);

    // Audio: its code, no flags, no size.
    bytes = Frame(66, 0, Hex("0102"));
    ASSERT_TRUE(DecodeMSMediaFrameHeader(bytes.data(), uint32_t(bytes.size()), frame));
    ASSERT_TRUE(GetMediaFrameInfo(frame, info));
    EXPECT_EQ(info.kind, 20u);
    EXPECT_EQ(info.hasExtension, 0);

    bytes = Frame(16, 0, Hex("0102"));
    // The header decoder does not judge the type; a type that is neither video nor audio is
    // refused only by GetMediaFrameInfo.
    ASSERT_TRUE(DecodeMSMediaFrameHeader(bytes.data(), uint32_t(bytes.size()), frame));
    EXPECT_FALSE(GetMediaFrameInfo(frame, info));
}

TEST(FrameTypes, ExtensionBlockMustLieInsideThePayload)
{
    const struct {
        const char* name;
        // The block needs at least 10 bytes and may not pass the end of the payload: 9 bytes are
        // too few for the claimed 0A, and 0x20 claims 32 where 12 exist. 0x0C claims exactly those
        // 12 and is accepted, with no picture data behind it.
        std::vector<uint8_t> payload;
        bool accepted;
    } cases[] = {
        {"payload of 9 bytes", Hex("0A 00 11223344 556677"), false},
        {"block longer than the payload", Hex("20 00 11223344 55667788 0000"), false},
        {"block exactly the payload", Hex("0C 00 11223344 55667788 0000"), true},
        {"empty payload", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Frame(0x61, 0, c.payload);
        // Copied before both calls, so the comparison shows that neither decoding the header nor
        // refusing the extension changes a byte. The rewriting to host order must wait until the
        // checks have passed.
        const std::vector<uint8_t> before = bytes;
        MSMediaFrame frame;
        ASSERT_TRUE(DecodeMSMediaFrameHeader(bytes.data(), uint32_t(bytes.size()), frame));
        MediaFrameInfo info;
        EXPECT_EQ(GetMediaFrameInfo(frame, info), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(bytes, before);  // a refused frame is left as it came
        }
    }
}

TEST(MediaPackets, KindAndFrameHeader)
{
    const std::vector<uint8_t> packet = Hex("000000000000000000000000 F0");
    uint8_t kind = 0;
    // The kind is the byte at offset 12, so 13 bytes are the least that can be classified.
    EXPECT_FALSE(GetMSMediaPacketKind(packet.data(), 12, kind));
    ASSERT_TRUE(GetMSMediaPacketKind(packet.data(), 13, kind));
    EXPECT_EQ(kind, kMSMediaSegmentKind);

    std::vector<uint8_t> frame = Frame(17, 0, {});
    MSMediaFrame f;
    // A frame header is 20 bytes. Exactly 20 is a valid frame with an empty payload.
    EXPECT_FALSE(DecodeMSMediaFrameHeader(frame.data(), 19, f));
    ASSERT_TRUE(DecodeMSMediaFrameHeader(frame.data(), 20, f));
    EXPECT_EQ(f.payloadLength, 0u);
    EXPECT_EQ(f.streamHandle, 0x01020304u);
    EXPECT_EQ(f.frameTime, 0x0Bu);
    EXPECT_EQ(f.timeWord2, 0x0Cu);
}

TEST(MediaPackets, SegmentHeaders)
{
    const struct {
        const char* header;
        uint32_t length;
        bool ok;
        uint32_t total, index;
    } cases[] = {
        {"00000009 00000004 05 03 0002 F0 21 0000 AABB", 18, true, 517, 259},
        {"00000009 00000004 02 03 0002 F0 00 0000 AABB", 18, false, 0, 0},
        {"00000009 00000004 02 00 0002 F0 00 0000 AABB", 18, false, 0, 0},
        {"00000009 00000004 02 01 0000 F0 00 0000 AABB", 18, false, 0, 0},
        {"00000009 00000004 02 01 0003 F0 00 0000 AABB", 18, false, 0, 0},
        {"00000009 00000004 02 02 0002 F0 00 0000 AABB", 18, true, 2, 2},
        {"00000009 00000004 02 02 0002 F0 00 00", 15, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const std::vector<uint8_t> packet = Hex(c.header);
        MSMediaSegment s;
        ASSERT_EQ(DecodeMSMediaSegmentHeader(packet.data(), c.length, s), c.ok);
        if (c.ok) {
            EXPECT_EQ(s.total, c.total);
            EXPECT_EQ(s.index, c.index);
            EXPECT_EQ(s.sequence, 9u);
            EXPECT_EQ(s.messageNumber, 4u);
            EXPECT_EQ(s.payload, packet.data() + 16);
        }
    }
    EXPECT_STREQ(sequence_exception(2, 3).what(), "sequence exception:tot=2, sub=3");
}

TEST(MediaPackets, FrameListEntries)
{
    auto entry = [](uint32_t length, uint8_t third, uint8_t type) {
        // An entry has 8 bytes of its own before the frame, and its length covers both, so 28 (8 +
        // 20) is the smallest that holds a frame header. Extra length becomes frame payload,
        // filled with 0x55.
        std::vector<uint8_t> bytes = Hex(U16(uint16_t(length)) + Be(third, 1) + "00 00000000");
        const std::vector<uint8_t> frame = Frame(type, 0, {});
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        bytes.resize(length, 0x55);
        return bytes;
    };
    std::vector<uint8_t> list = entry(28, 0, 17);
    // The third byte is 1, which version 3 must ignore. From version 4 on the same entry has a
    // length of 1 * 65536 + 40 = 65576.
    const std::vector<uint8_t> second = entry(40, 1, 33);
    list.insert(list.end(), second.begin(), second.end());

    MSMediaFrameList out;
    ASSERT_TRUE(DecodeMSMediaFrameList(list.data(), uint32_t(list.size()), out, 3));
    ASSERT_EQ(out.frames.size(), 2u);
    EXPECT_EQ(out.frames[0].payloadLength, 0u);
    EXPECT_EQ(out.frames[1].frameType, 33);
    EXPECT_EQ(out.frames[1].payloadLength, 12u);
    // The first entry takes 28 bytes; the second payload starts after another 8 + 20.
    EXPECT_EQ(out.frames[1].payload, list.data() + 28 + 28);
    // From version 4 on byte 2 extends the length: 65576 bytes are not there.
    EXPECT_FALSE(DecodeMSMediaFrameList(list.data(), uint32_t(list.size()), out, 4));
    EXPECT_TRUE(out.frames.empty());

    // 27 leaves 19 bytes for the frame, one less than its header. The lists after it are shorter
    // than the 8 entry bytes, one byte short of the stated length, and empty.
    const std::vector<uint8_t> tooShortForFrame = entry(27, 0, 17);
    std::vector<uint8_t> copy = tooShortForFrame;
    EXPECT_FALSE(DecodeMSMediaFrameList(copy.data(), uint32_t(copy.size()), out, 3));
    std::vector<uint8_t> seven = Hex("0007 00 00 000000");
    EXPECT_FALSE(DecodeMSMediaFrameList(seven.data(), 7, out, 3));
    std::vector<uint8_t> overlong = entry(28, 0, 17);
    EXPECT_FALSE(DecodeMSMediaFrameList(overlong.data(), 27, out, 3));
    EXPECT_FALSE(DecodeMSMediaFrameList(overlong.data(), 0, out, 3));  // no entry at all
}

TEST(MediaPackets, ResetBufferReplyByVersion)
{
    const std::vector<uint8_t> body = Hex("0000002A");
    uint32_t value = 99;
    // Versions 2 and 0xFFFF carry no value, so an empty body with a null pointer is accepted. The
    // 99 set above shows that the output is overwritten with 0 rather than left alone.
    EXPECT_TRUE(DecodeMSResetBuffer(nullptr, 0, 2, value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(DecodeMSResetBuffer(nullptr, 0, 0xFFFF, value));
    // Version 3 requires the 4-byte value, so 2 bytes are refused.
    EXPECT_FALSE(DecodeMSResetBuffer(body.data(), 2, 3, value));
    ASSERT_TRUE(DecodeMSResetBuffer(body.data(), 4, 3, value));
    EXPECT_EQ(value, 42u);
}
