/*
 * Checks the directory-server messages: requests are compared with their exact bytes, and replies
 * are built as hex text and decoded. The small builders put together heads, entries and address
 * blocks, so a test can alter one count or drop one byte and expect a refusal. Paged replies must
 * satisfy first + count <= total, and variable parts must fit in the body they claim to come from.
 * The last test covers the fixed-size hello of a media connection.
 */
#include "DSListReplies.h"
#include "DSListRequests.h"
#include "Hex.h"
#include "MediaConnHello.h"
#include "TestHeaders.h"
#include "TLib/DeviceId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ServerConn;
using namespace servermsg_test;

namespace {

// The 12-byte head of a paged reply: the total number of entries, the index of the first one here,
// and how many follow.
std::string Head(uint32_t total, uint32_t first, uint32_t count)
{
    return U32(total) + U32(first) + U32(count);
}

// One entry takes 4 + 40 + 20 + 1 = 65 bytes, since both texts fill fixed-width fields.
std::string DeviceEntry(uint32_t id, const std::string& name, const std::string& deviceId, uint8_t state)
{
    return U32(id) + Text(name, 40) + Text(deviceId, 20) + Be(state, 1);
}

// An address block with n further addresses, in format 1 or 2.
std::string Block(uint32_t address, uint16_t n, int format = 1)
{
    // The block takes 46 + 4n bytes in format 1: 4 for the address, 6 for three numbers, 2 for n,
    // 4 for each further address, 2 for the value and 32 for the texts. Format 2 carries three
    // more numbers, so 6 bytes more.
    std::string hex = U32(address) + U16(1) + U16(2) + U16(3);
    if (format == 2)
        hex += U16(4) + U16(5) + U16(6);
    hex += U16(n);
    for (uint16_t i = 0; i < n; ++i)
        hex += U32(0x0A000000u + i);
    return hex + U16(9) + Text("user", 16) + Text("pass", 16);
}

// The length is passed apart from the body, so a test can present a truncated message without
// making a shorter copy.
template <class List, class Decode>
bool DecodeBytes(const std::vector<uint8_t>& body, size_t length, List& list, Decode decode)
{
    return decode(body.data(), uint32_t(length), list);
}

}  // namespace

TEST(DSRequests, GoldenBytes)
{
    // The body is 4 + 1 + 4 + 2 * 20 + 1 = 50 bytes, 0032 in the header. Session kind 2 goes out
    // as 04, and the 25-letter id is cut to the 20 bytes of its field. A header that announces 49
    // bytes makes the write throw.
    DSRequest32 r32;
    const std::vector<std::string> ids = {"ab", std::string("ABCDEFGHIJKLMNOPQRSTUVWXY")};
    InitDSRequest32(r32, 0x01020304, DSKindToWire(2), ids, 2);
    EXPECT_EQ(WriteDSRequest32(DSHeader(32, 50), r32),
              Hex("5A 20 01 60 0032 0000 01020304 04 00000002" + Text("ab", 20) + Text("ABCDEFGHIJKLMNOPQRST", 20) +
                  "02"));
    EXPECT_THROW(WriteDSRequest32(DSHeader(32, 49), r32), buffer_exception);

    DSRequest66 r66;
    InitDSRequest66(r66, 0xABCD);
    EXPECT_EQ(WriteDSRequest66(DSHeader(66, 4), r66), Hex("5A 42 01 60 0004 0000 0000ABCD"));

    // The count is taken from the array: 4 + 2 * 4 = 12 bytes, 000C in the header.
    const uint32_t values[] = {7, 0x10000};
    DSRequest109 r109;
    InitDSRequest109(r109, values);
    EXPECT_EQ(WriteDSRequest109(DSHeader(109, 12), r109), Hex("5A 6D 01 60 000C 0000 00000002 00000007 00010000"));

    DSRequest87 r87;
    InitDSRequest87(r87, std::vector<std::string>{"X"});
    EXPECT_EQ(WriteDSRequest87(DSHeader(87, 24), r87), Hex("5A 57 01 60 0018 0000 00000001" + Text("X", 20)));

    // These requests have no body, so the eight header bytes are the whole message.
    for (uint8_t code : {112, 99, 101})
        EXPECT_EQ(WriteDSRequest(DSHeader(code, 0)), Hex("5A " + Be(code, 1) + " 01 60 0000 0000"));
}

TEST(DSRequests, KindsBothWays)
{
    // 0 and 6 have no wire kind and give 0. They are skipped on the way back, because one wire
    // value cannot stand for both.
    const std::pair<uint32_t, uint8_t> kinds[] = {{1, 1}, {2, 4}, {3, 3}, {4, 16}, {5, 17}, {0, 0}, {6, 0}};
    for (const auto& [session, wire] : kinds) {
        EXPECT_EQ(DSKindToWire(session), wire);
        if (wire != 0) {
            EXPECT_EQ(DSKindFromWire(wire), session);
        }
    }
    EXPECT_EQ(DSKindFromWire(2), 0u);
}

TEST(DSReplies, DeviceListPagesAndSizes)
{
    // Entries 8 and 9 of 10, so this last page ends exactly at the total. Its size is 12 + 2 * 65
    // = 142, and 141 must fail.
    const std::string two = DeviceEntry(1, "one", "ID1", 1) + DeviceEntry(2, "two", "ID2", 0);
    const std::vector<uint8_t> page = Hex(Head(10, 8, 2) + two);
    ASSERT_EQ(page.size(), 12u + 130u);

    DSDeviceList list;
    EXPECT_FALSE(DecodeBytes(page, 141, list, DecodeDSDeviceList));
    ASSERT_TRUE(DecodeBytes(page, 142, list, DecodeDSDeviceList));
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[1].deviceId, 2u);
    EXPECT_EQ(FieldText(list.entries[1].name), "two");
    EXPECT_EQ(FieldText(list.entries[0].deviceIdText), "ID1");
    EXPECT_EQ(list.entries[0].state, 1);

    // All the bytes are present, but 8 + 3 passes the total of 10. The refusal must also clear the
    // entries left in the list by the earlier success.
    const std::vector<uint8_t> pastTotal = Hex(Head(10, 8, 3) + two + DeviceEntry(3, "", "", 0));
    EXPECT_FALSE(DecodeBytes(pastTotal, pastTotal.size(), list, DecodeDSDeviceList));
    EXPECT_TRUE(list.entries.empty());

    const std::vector<uint8_t> empty = Hex(Head(0, 0, 0));
    ASSERT_TRUE(DecodeBytes(empty, 12, list, DecodeDSDeviceList));
    EXPECT_TRUE(list.entries.empty());
    EXPECT_FALSE(DecodeBytes(empty, 11, list, DecodeDSDeviceList));

    // A lying count is refused before anything is sized by it.
    const std::vector<uint8_t> huge = Hex(Head(0xFFFFFFFF, 0, 0xFFFFFFFF) + two);
    EXPECT_FALSE(DecodeBytes(huge, huge.size(), list, DecodeDSDeviceList));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would look like less than the total of 5, so the
    // range check must not wrap.
    const std::vector<uint8_t> wrap = Hex(Head(5, 0xFFFFFFFF, 2) + two);
    EXPECT_FALSE(DecodeBytes(wrap, wrap.size(), list, DecodeDSDeviceList));
}

TEST(DSReplies, Reply67NumbersEntriesByTheirDeviceId)
{
    const std::string id = "ABCDEF12345678XYZ";
    const std::vector<uint8_t> body = Hex(Head(1, 0, 1) + U32(0xDEADBEEF) + Text("cam", 40) + Text(id, 20) +
                                          Text("0123456789abcdef", 16));
    DSReply67 list;
    ASSERT_TRUE(DecodeBytes(body, body.size(), list, DecodeDSReply67));
    ASSERT_EQ(list.entries.size(), 1u);
    // The decoder works the number out from the device id text and ignores the 0xDEADBEEF sent in
    // front of the entry.
    EXPECT_EQ(list.entries[0].value, DeviceIdToNumber(id.c_str()));
    EXPECT_NE(list.entries[0].value, 0xDEADBEEFu);
    EXPECT_EQ(list.entries[0].block[15], 'f');
    EXPECT_FALSE(DecodeBytes(body, body.size() - 1, list, DecodeDSReply67));
}

TEST(DSReplies, Reply35VariablePartsAreCounted)
{
    const std::vector<uint8_t> body =
        Hex(U32(1) + U32(0) + "10" + U32(1) + Block(0x7F000001, 2) + U32(1) + Text("DEV", 20) + Text("name", 40));
    // The head is 13 bytes, as a one-byte kind sits before the count. Then come 46 for the block
    // and 4 for the pair count, 8 for two further addresses, and 60 for one pair.
    ASSERT_EQ(body.size(), 13u + 50u + 8u + 60u);
    DSReply35 list;
    EXPECT_FALSE(DecodeBytes(body, body.size() - 1, list, DecodeDSReply35));
    ASSERT_TRUE(DecodeBytes(body, body.size(), list, DecodeDSReply35));
    EXPECT_EQ(list.head.kind, 16);
    const DSReply35Entry& e = list.entries.at(0);
    EXPECT_EQ(e.block.address, 0x7F000001u);
    EXPECT_EQ(e.block.addresses, (std::vector<uint32_t>{0x0A000000, 0x0A000001}));
    EXPECT_EQ(e.block.value, 9);
    EXPECT_EQ(FieldText(e.block.textB), "pass");
    ASSERT_EQ(e.pairs.size(), 1u);
    EXPECT_EQ(FieldText(e.pairs[0].name), "name");

    // A pair count that the body cannot hold.
    const std::vector<uint8_t> lying =
        Hex(U32(1) + U32(0) + "10" + U32(1) + Block(1, 0) + U32(0x40000000) + Text("DEV", 20) + Text("name", 40));
    // 0x40000000 pairs of 60 bytes is 0xF00000000, whose low 32 bits are 0, so a size check done
    // in 32 bits would let this through.
    EXPECT_FALSE(DecodeBytes(lying, lying.size(), list, DecodeDSReply35));
}

TEST(DSReplies, Replies122And123Formats)
{
    // An entry has two blocks, each with its own address count, so the second block's place
    // depends on the first. Reply 122 carries no format byte and is reported as format 1, whose
    // fourth number stays 0.
    const std::string entry1 = Block(1, 1) + Block(2, 0) + Text("DEV", 20) + Text("cam", 40);
    const std::vector<uint8_t> r122 = Hex(U32(1) + U32(0) + "04" + U32(1) + entry1);
    DSReply122 list;
    ASSERT_TRUE(DecodeBytes(r122, r122.size(), list, DecodeDSReply122));
    EXPECT_EQ(list.format, 1);
    EXPECT_EQ(list.entries.at(0).blocks[0].addresses.size(), 1u);
    EXPECT_EQ(list.entries[0].blocks[1].address, 2u);
    EXPECT_EQ(list.entries[0].blocks[0].numbers[3], 0);
    EXPECT_FALSE(DecodeBytes(r122, r122.size() - 1, list, DecodeDSReply122));

    // Reply 123 decodes into the same type, but a format byte follows the head and decides whether
    // a block has three or six numbers.
    const std::string entry2 = Block(1, 0, 2) + Block(2, 2, 2) + Text("DEV", 20) + Text("cam", 40);
    const std::vector<uint8_t> r123 = Hex(U32(1) + U32(0) + "04" + U32(1) + "02" + entry2);
    ASSERT_TRUE(DecodeBytes(r123, r123.size(), list, DecodeDSReply123));
    EXPECT_EQ(list.format, 2);
    EXPECT_EQ(list.entries.at(0).blocks[1].numbers, (std::array<uint16_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list.entries[0].blocks[1].addresses.size(), 2u);
    EXPECT_EQ(FieldText(list.entries[0].name), "cam");

    std::vector<uint8_t> format3 = r123;
    // Offset 13 is the format byte, after 4 + 4 + 1 + 4 bytes of head; a format other than 1 or 2
    // here is refused.
    format3[13] = 3;
    EXPECT_FALSE(DecodeBytes(format3, format3.size(), list, DecodeDSReply123));
    const std::vector<uint8_t> pastTotal = Hex(U32(1) + U32(1) + "04" + U32(1) + "02" + entry2);
    EXPECT_FALSE(DecodeBytes(pastTotal, pastTotal.size(), list, DecodeDSReply123));
}

TEST(DSReplies, Reply118HasNoTotal)
{
    // Without a total there is no range to check, only the size: 5 bytes of head and 20 + 12 = 32
    // for each entry.
    const std::string entry = Text("DEV", 20) + U32(1) + U32(2) + U32(3);
    const std::vector<uint8_t> body = Hex("03" + U32(2) + entry + entry);
    ASSERT_EQ(body.size(), 5u + 64u);
    DSReply118 list;
    EXPECT_FALSE(DecodeBytes(body, 68, list, DecodeDSReply118));
    ASSERT_TRUE(DecodeBytes(body, 69, list, DecodeDSReply118));
    EXPECT_EQ(list.kind, 3);
    EXPECT_EQ(list.entries.at(1).values, (std::array<uint32_t, 3>{1, 2, 3}));
}

TEST(DSReplies, Reply110CipherBlock)
{
    // Both the addresses and the cipher text are preceded by a 16-bit count, and either may be
    // empty. The cipher comes back exactly as sent.
    auto entry = [](uint16_t n, const std::string& cipher) {
        std::string hex = U32(5) + U32(0x7F000001) + U16(1) + U16(2) + U16(3) + U16(n);
        for (uint16_t i = 0; i < n; ++i)
            hex += U32(i);
        hex += U16(7) + Text("user", 20) + U16(uint16_t(cipher.size()));
        return hex + Text(cipher, cipher.size());
    };
    const std::vector<uint8_t> body = Hex(Head(2, 0, 2) + entry(0, "") + entry(1, "QUJD"));
    DSReply110 list;
    ASSERT_TRUE(DecodeBytes(body, body.size(), list, DecodeDSReply110));
    EXPECT_TRUE(list.entries.at(0).cipher.empty());
    EXPECT_EQ(list.entries.at(1).addresses.size(), 1u);
    EXPECT_EQ(std::string(list.entries[1].cipher.begin(), list.entries[1].cipher.end()), "QUJD");
    EXPECT_EQ(list.entries[1].value2, 7);
    EXPECT_FALSE(DecodeBytes(body, body.size() - 1, list, DecodeDSReply110));
}

TEST(DSReplies, Reply100OptionalTail)
{
    const std::string entries = U32(1) + U32(2) + U32(0) + U32(3) + U32(4) + U32(0);
    struct Case {
        std::string extra;
        uint8_t hasTail;
    };
    // The tail is two words, taken only when all eight bytes are there. Seven spare bytes are
    // ignored rather than refused, and hasTail tells the cases apart.
    const Case cases[] = {{U32(8) + U32(9), 1}, {"00000008 000000", 0}, {"", 0}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> body = Hex(Head(2, 0, 2) + entries + c.extra);
        DSReply100 list;
        ASSERT_TRUE(DecodeBytes(body, body.size(), list, DecodeDSReply100));
        EXPECT_EQ(list.hasTail, c.hasTail);
        EXPECT_EQ(list.tail, (c.hasTail ? std::vector<uint32_t>{8, 9} : std::vector<uint32_t>{}));
        EXPECT_EQ(list.entries.at(1).value1, 3u);
    }
    // The entry's length stays 5 as sent, while its text ends at the first zero and reads "ab".
    const std::vector<uint8_t> text = Hex(Head(1, 0, 1) + U32(1) + U32(2) + U32(5) + Text("ab", 5));
    DSReply100 list;
    ASSERT_TRUE(DecodeBytes(text, text.size(), list, DecodeDSReply100));
    EXPECT_EQ(list.entries.at(0).text, "ab");
    EXPECT_EQ(list.entries[0].length, 5u);
    EXPECT_FALSE(DecodeBytes(text, text.size() - 1, list, DecodeDSReply100));
}

TEST(DSReplies, Replies88And102)
{
    const std::vector<uint8_t> r88 = Hex(Head(1, 0, 1) + Text("DEVICE", 20) + U32(0x80000001));
    DSReply88 list88;
    ASSERT_TRUE(DecodeBytes(r88, 36, list88, DecodeDSReply88));
    EXPECT_EQ(list88.entries.at(0).value, 0x80000001u);
    EXPECT_FALSE(DecodeBytes(r88, 35, list88, DecodeDSReply88));

    // The page ends exactly at the total, 1 + 2 = 3, and takes 12 + 2 * 8 = 28 bytes.
    const std::vector<uint8_t> r102 = Hex(Head(3, 1, 2) + U32(1) + U32(2) + U32(3) + U32(4));
    DSReply102 list102;
    ASSERT_TRUE(DecodeBytes(r102, 28, list102, DecodeDSReply102));
    EXPECT_EQ(list102.entries.at(1).value2, 4u);
    EXPECT_FALSE(DecodeBytes(r102, 27, list102, DecodeDSReply102));
}

TEST(MediaConnHello, ExactlyTwentyBytesBeginningP12)
{
    // 50 is the letter P and 0C is 12. The trailing FF makes a 21st byte, which is refused: unlike
    // a list reply with spare bytes, the hello must be exactly 20 long.
    const std::vector<uint8_t> hello = Hex("50 0C AA BB 00000001 00000002 00000003 00000004 FF");
    MediaConnHello out;
    ASSERT_TRUE(DecodeMediaConnHello(hello.data(), 20, out));
    EXPECT_EQ(out.bytes[2], 0xAA);
    EXPECT_EQ(out.values, (std::array<uint32_t, 4>{1, 2, 3, 4}));
    EXPECT_FALSE(DecodeMediaConnHello(hello.data(), 21, out));
    EXPECT_FALSE(DecodeMediaConnHello(hello.data(), 19, out));
    EXPECT_FALSE(DecodeMediaConnHello(nullptr, 20, out));
    std::vector<uint8_t> wrong = hello;
    wrong[1] = 13;
    EXPECT_FALSE(DecodeMediaConnHello(wrong.data(), 20, out));
}
