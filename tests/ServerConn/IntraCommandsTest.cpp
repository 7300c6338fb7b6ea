/*
 * Checks the intra command encoders against exact bytes and the reply decoders at body lengths on
 * both sides of each limit. A request is a 16-byte header, with the total length big-endian and
 * the target little-endian, followed by a body whose numbers are big-endian. Encoders return the
 * number of bytes written and throw buffer_exception when the buffer is too small. Decoders return
 * false for a body that is too short, and leave optional trailing fields at zero when the body
 * ends before them.
 */
#include "Hex.h"
#include "IntraCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ServerConn;
using servermsg_test::Hex;
using servermsg_test::Zeros;

namespace {

// The buffer starts as 0xCC so that a byte the encoder skips shows up where the golden bytes have
// zero. Cutting it to the returned length makes the comparison check that length too.
std::vector<uint8_t> Encoded(uint32_t (*encode)(uint32_t, uint8_t*, uint32_t), uint32_t target)
{
    std::vector<uint8_t> buffer(4096, 0xCC);
    buffer.resize(encode(target, buffer.data(), uint32_t(buffer.size())));
    return buffer;
}

}  // namespace

TEST(IntraCommands, GoldenRequests)
{
    EXPECT_EQ(Encoded(EncodeIntraGetMailInfo, 7), Hex("90 19 0000 00000010 00000000 07000000"));
    EXPECT_EQ(Encoded(EncodeIntraGetNTPInfo, 0x01020304), Hex("90 1C 0000 00000010 00000000 04030201"));
    EXPECT_EQ(Encoded(EncodeIntraGetTMALInfo, 5), Hex("90 74 0000 00000024 00000000 05000000 00" + Zeros(19)));

    TMALInfoRecord tmal;
    // This value must not reach the wire: the control request has 01 in that place, and the get
    // request above has 00.
    tmal.leading = 0x77;
    tmal.valueA = 1;
    tmal.valueB = 0x0203;
    tmal.valueC = 0x04050607;
    tmal.valueD = 8;
    tmal.valueE = 9;
    tmal.byteF = 0xF;
    tmal.byteG = 0x6;
    std::vector<uint8_t> buffer(36);
    // 36 bytes is an exact fit: the 16-byte header and a 20-byte body, 0x24 in the length field.
    buffer.resize(EncodeIntraCtlTMALInfo(5, buffer.data(), 36, tmal));
    EXPECT_EQ(buffer, Hex("90 74 0000 00000024 00000000 05000000 01 00000001 00000203 04050607 08 00000009 0F 06"));

    LinuxTestCmdRecord cmd;
    cmd.length = 3;
    std::memcpy(cmd.data.data(), "ls\n", 3);
    buffer.assign(64, 0);
    buffer.resize(EncodeIntraLinuxTestCmd(1, buffer.data(), 64, cmd));
    // 0x17 is 23: header 16, length field 4, text 3. Only the used part of the record's data
    // travels.
    EXPECT_EQ(buffer, Hex("90 6B 0000 00000017 00000000 01000000 00000003 6C730A"));
}

TEST(IntraCommands, EncodersRefuseWhatDoesNotFit)
{
    std::vector<uint8_t> buffer(2048);
    // One byte less than the 36 and the 16 that these two requests take.
    EXPECT_THROW(EncodeIntraGetTMALInfo(5, buffer.data(), 35), buffer_exception);
    EXPECT_THROW(EncodeIntraGetMailInfo(5, buffer.data(), 15), buffer_exception);
    LinuxTestCmdRecord cmd;
    cmd.length = 1024;
    // The largest command: 16 + 4 + 1024 = 1044 bytes, so a capacity of 1043 fails by one.
    EXPECT_EQ(EncodeIntraLinuxTestCmd(5, buffer.data(), 2048, cmd), 1044u);
    EXPECT_THROW(EncodeIntraLinuxTestCmd(5, buffer.data(), 1043, cmd), buffer_exception);
    cmd.length = 1025;  // would read past the record
    EXPECT_THROW(EncodeIntraLinuxTestCmd(5, buffer.data(), 2048, cmd), buffer_exception);
}

TEST(IntraCommands, MailReplyBoundaries)
{
    struct Case {
        uint32_t length;
        bool ok;
        uint8_t hasText11;
    };
    // 1027 bytes are the required part. text11 needs 33 more, 1060 in all, and at 1059 it is left
    // out whole instead of being read in part.
    const Case cases[] = {{1026, false, 0}, {1027, true, 0}, {1059, true, 0}, {1060, true, 1}, {1100, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> body(c.length, 'x');
        body[128] = 42;    // value 1
        body[257] = 0x25;  // flag byte: high nibble set, bits 0 and 2
        body[706] = 9;     // list count
        MailInfoRecord record;
        ASSERT_EQ(DecodeIntraMailInfo(body.data(), c.length, record), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(record.value1, 42);
        // 0x25 is 0010 0101. The nonzero high nibble counts as one flag, and the low bits from bit
        // 0 upward give 1, 0, 1, 0.
        EXPECT_EQ(record.flags, (std::array<uint8_t, 5>{1, 1, 0, 1, 0}));
        // The body says 9 but the record must say 5, so this field is not simply the byte that was
        // sent.
        EXPECT_EQ(record.listCount, 5);
        EXPECT_EQ(record.hasText11, c.hasText11);
        EXPECT_EQ(FieldText(record.text11), c.hasText11 ? std::string(32, 'x') : "");
        EXPECT_EQ(FieldText(record.text10), std::string(256, 'x'));
    }
}

TEST(IntraCommands, NTPReplyBoundaries)
{
    // The 64 letters are hex digits, so the server field is 32 bytes of 0xAA. The parts end at 2 +
    // 2 + 32 = 36, then at 36 + 1 + 16 = 53, and the last byte makes 54.
    std::vector<uint8_t> body = Hex("0001 0002" + std::string(64, 'A') + "03 00000004 00000005 00000006 00000007 08");
    struct Case {
        uint32_t length;
        bool ok;
        uint8_t value3;
        uint32_t value7;
        uint8_t value8;
    };
    // The 17 bytes after the server field count only as a whole: at 52 even value3, whose byte is
    // there, stays 0.
    const Case cases[] = {{35, false, 0, 0, 0}, {36, true, 0, 0, 0}, {52, true, 0, 0, 0},
                          {53, true, 3, 7, 0},   {54, true, 3, 7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        NTPInfoRecord record;
        ASSERT_EQ(DecodeIntraNTPInfo(body.data(), c.length, record), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(record.value1, 1);
        EXPECT_EQ(record.value2, 2);
        EXPECT_EQ(FieldText(record.server), std::string(32, '\xAA'));
        EXPECT_EQ(record.value3, c.value3);
        EXPECT_EQ(record.value7, c.value7);
        EXPECT_EQ(record.value8, c.value8);
    }
}

TEST(IntraCommands, TMALReply)
{
    // The reply is 19 bytes, one less than the request body, because it has no leading byte; that
    // field reads 0.
    const std::vector<uint8_t> body = Hex("00000001 00000002 00000003 04 00000005 06 07");
    TMALInfoRecord record;
    EXPECT_FALSE(DecodeIntraTMALInfo(body.data(), 18, record));
    ASSERT_TRUE(DecodeIntraTMALInfo(body.data(), 19, record));
    EXPECT_EQ(record.leading, 0);
    EXPECT_EQ(record.valueA, 1u);
    EXPECT_EQ(record.valueC, 3u);
    EXPECT_EQ(record.valueD, 4);
    EXPECT_EQ(record.valueE, 5u);
    EXPECT_EQ(record.byteF, 6);
    EXPECT_EQ(record.byteG, 7);
}

TEST(IntraCommands, TestCommandOutputIsCappedAndMustBeThere)
{
    struct Case {
        uint32_t declared;
        uint32_t carried;
        bool ok;
        uint32_t kept;
    };
    // The declared length is first limited to 1024, and that many bytes must be present: 1100 are
    // enough for a declared 2000, but 400 are too few for 500.
    const Case cases[] = {{2000, 1100, true, 1024}, {500, 400, false, 0}, {500, 500, true, 500}, {0, 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        std::vector<uint8_t> body = {uint8_t(c.declared >> 24), uint8_t(c.declared >> 16), uint8_t(c.declared >> 8),
                                     uint8_t(c.declared)};
        for (uint32_t i = 0; i < c.carried; ++i)
            body.push_back(uint8_t(i));
        LinuxTestCmdRecord record;
        ASSERT_EQ(DecodeIntraLinuxTestCmd(body.data(), uint32_t(body.size()), record), c.ok);
        // Checked for the refused reply as well, whose record must keep length 0.
        EXPECT_EQ(record.length, c.kept);
        // With nothing kept, the index kept - 1 would wrap around.
        if (c.kept) {
            EXPECT_EQ(record.data[c.kept - 1], uint8_t(c.kept - 1));
        }
    }
    LinuxTestCmdRecord record;
    // Three bytes cannot hold the four-byte length.
    EXPECT_FALSE(DecodeIntraLinuxTestCmd(Hex("000000").data(), 3, record));
}
