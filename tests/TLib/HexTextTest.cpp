/*
 * Checks the conversions between bytes and hex text. The general forms put up with bad digits and
 * odd lengths, the digest forms answer a length other than 16 bytes or 32 digits with empty text,
 * and the fixed form cuts or pads its input to sixteen bytes.
 */
#include "HexText.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(HexText, BytesToHexUpperHighNibbleFirst)
{
    // The s suffix keeps the leading zero byte; as a plain literal this text would be empty.
    EXPECT_EQ(BytesToHex("\x00\x0f\xa5\xff"s), "000FA5FF");
    EXPECT_EQ(BytesToHex(""), "");
}

TEST(HexText, HexToBytesRules)
{
    // A character that is no hex digit counts as 0 on its own, so "g1" gives 0x01 and not 0.
    const struct { std::string text, bytes; } cases[] = {
        {"000FA5FF", "\x00\x0f\xa5\xff"s},
        {"a5Ff", "\xa5\xff"},
        {"abc", "\xab"},          // odd last character ignored
        {"zz41", "\x00" "A"s},    // non-hex pair gives 0
        {"g1", "\x01"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HexToBytes(c.text), c.bytes) << c.text;
}

TEST(HexText, DigestLengthsAreEnforced)
{
    const std::string digest(16, '\x5a');
    EXPECT_EQ(DigestToHex(digest), "5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A");
    EXPECT_EQ(DigestToHex(std::string(15, 'a')), "");
    EXPECT_EQ(DigestToHex(std::string(17, 'a')), "");
    EXPECT_EQ(HexToDigest("5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A"), digest);
    EXPECT_EQ(HexToDigest("5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5"), "");
    EXPECT_EQ(HexToDigest("5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A0"), "");
}

TEST(HexText, HexToBytes16AlwaysGivesSixteen)
{
    // The text has 36 digits, and the four beyond the first 32 are ignored.
    EXPECT_EQ(HexToBytes16("000102030405060708090a0B0c0D0e0Fffff"),
              "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"s);
    // A short text is read as if padded with zero digits, never past its end.
    EXPECT_EQ(HexToBytes16("ff1"), "\xff\x10" + std::string(14, '\0'));
    EXPECT_EQ(HexToBytes16(""), std::string(16, '\0'));
}

}  // namespace
