/*
 * Checks the bounded write and read cursors that the message code is built on, the texts of its
 * exceptions, and fixed-size text fields. A put, get or seek that would pass the end throws
 * buffer_exception and leaves the position as it was. The cursors copy integers in host order;
 * GetU16 and GetU32 read big-endian values on top of them.
 */
#include "GetBuffer.h"
#include "PutBuffer.h"
#include "ServerConnExceptions.h"
#include "WireFields.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace ServerConn;

TEST(ServerCursor, PutStopsAtCapacityAndKeepsLengthOnOverrun)
{
    std::array<uint8_t, 8> bytes{};
    CPutBuffer put(bytes.data(), 8);
    const uint8_t six[6] = {1, 2, 3, 4, 5, 6};
    put.PutBytes(six, 6);
    const uint16_t one = 0x0102;
    // Six bytes plus two fill the capacity of 8 exactly, which is allowed.
    put.PutUInt16(&one, 1);
    EXPECT_EQ(put.Length(), 8u);
    put.PutBytes(six, 0);  // nothing at the very end is fine
    EXPECT_THROW(put.PutBytes(six, 1), buffer_exception);
    EXPECT_EQ(put.Length(), 8u);

    CPutBuffer words(bytes.data(), 7);
    const uint32_t two[2] = {0, 0};
    // Two words need 8 of 7 bytes. The put is refused as a whole, although the first word alone
    // would fit.
    EXPECT_THROW(words.PutUInt32(two, 2), buffer_exception);
    EXPECT_EQ(words.Length(), 0u);
    EXPECT_EQ(bytes[0], 1);  // the refused put wrote nothing
}

TEST(ServerCursor, PutCopiesValuesAsTheyLieInMemory)
{
    std::array<uint8_t, 2> bytes{};
    CPutBuffer put(bytes.data(), 2);
    const uint16_t value = 0x0107;
    put.PutUInt16(&value, 1);
    uint16_t back = 0;
    std::memcpy(&back, bytes.data(), 2);
    EXPECT_EQ(back, 0x0107);
}

TEST(ServerCursor, SeekAcceptsCapacityAndNoFurther)
{
    std::array<uint8_t, 4> bytes{};
    CPutBuffer put(bytes.data(), 4);
    EXPECT_NO_THROW(put.Seek(4));
    EXPECT_EQ(put.Length(), 4u);
    EXPECT_THROW(put.Seek(5), buffer_exception);
    EXPECT_EQ(put.Length(), 4u);
}

TEST(ServerCursor, GetStopsAtSizeAndKeepsPositionOnOverrun)
{
    const std::array<uint8_t, 6> bytes{0, 1, 0, 0, 0, 2};
    // The big-endian bytes 00 01 read as 1 and 00 00 00 02 as 2, using up all six.
    CGetBuffer get(bytes.data(), 6);
    EXPECT_EQ(GetU16(get), 1);
    EXPECT_EQ(GetU32(get), 2u);
    EXPECT_EQ(get.Position(), 6u);
    uint8_t none = 0;
    EXPECT_NO_THROW(get.GetBytes(&none, 0));
    EXPECT_THROW(get.GetBytes(&none, 1), buffer_exception);
    EXPECT_EQ(get.Position(), 6u);

    CGetBuffer shortRead(bytes.data(), 3);
    uint32_t word = 0;
    EXPECT_THROW(shortRead.GetUInt32(&word, 1), buffer_exception);
    EXPECT_EQ(shortRead.Position(), 0u);
    // A count whose byte size would wrap 32 bits is still refused.
    EXPECT_THROW(shortRead.GetUInt32(&word, 0x40000001u), buffer_exception);
}

TEST(ServerCursor, ExceptionTexts)
{
    // Holding std::string copies what() while the temporary exception still lives; a stored
    // pointer would dangle by the time the loop compares it.
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {buffer_exception().what(), "buffer parse exception"},
        {length_exception().what(), "length exception"},
        {groupcode_exception().what(), "groupcode exception"},
        {datanull_exception().what(), "datanull exception"},
        {count_exception().what(), "count exception"},
        {count_exception("uscount>ucMaxNum").what(), "uscount>ucMaxNum"},
        {sequence_exception(3, 4).what(), "sequence exception:tot=3, sub=4"},
        {connnull_exception().what(), "connnull exception"},
        {ipzero_exception().what(), "ipzero exception"},
        {camnull_exception().what(), "camnull exception"},
        {camempty_exception().what(), "camempty exception"},
        {timernull_exception().what(), "timernull exception"},
        {serverconn_exception("invalid cmd type").what(), "invalid cmd type"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(ServerCursor, FixedTextFieldsStopAtZeroOrFieldEnd)
{
    // A field has no room set aside for a terminator: "abcd" fills all four bytes, so reading must
    // stop at the field's end as well as at a zero. SetField returns false for text longer than
    // the field.
    TextField<4> field;
    EXPECT_TRUE(SetField(field, "ab"));
    EXPECT_EQ(FieldText(field), "ab");
    EXPECT_EQ(field[2], 0);
    EXPECT_TRUE(SetField(field, "abcd"));
    EXPECT_EQ(FieldText(field), "abcd");
    EXPECT_FALSE(SetField(field, "abcdef"));
    EXPECT_EQ(FieldText(field), "abcd");
    EXPECT_TRUE(SetField(field, ""));
    EXPECT_EQ(FieldText(field), "");
}
