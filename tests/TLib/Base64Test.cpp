#include "Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

TEST(Base64, Rfc4648VectorsRoundTrip)
{
    const struct { std::string bytes, text; } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\0\xff\x10"s, "AP8Q"}, {"\xfb\xff"s, "+/8="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64EncodeString(c.bytes), c.text) << c.text;
        EXPECT_EQ(Base64DecodeString(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, RawBufferEncodeMeasuresAndTerminates)
{
    EXPECT_EQ(Base64Encode(nullptr, "foob", 4), 8u);
    EXPECT_EQ(Base64Encode(nullptr, "", 0), 0u);
    char out[16];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(Base64Encode(out, "foo", 0), 4u);  // length 0: NUL-terminated source
    EXPECT_STREQ(out, "Zm9v");
}

// Unpadded and damaged text decodes the way stored password slots were always read; these
// rows pin that behaviour byte for byte.
TEST(Base64, DecoderQuirksArePinned)
{
    const struct { std::string text, bytes; } cases[] = {
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QQ=", "A"},                                 // '=' third: only the first byte
        {"QQ", "A\xff\xff"s},                         // NUL fill is no '=': three bytes, not one
        {"QUJDRA", "ABCD\xff\xff"s},                  // unpadded tail after a full group
        {"=", "\xff\xff\xff"s},                       // nothing valid at all
        {"QUJD\nRA==", "ABC\xfd\x10\xff\xff\xff\xff"s},  // a line break shifts every later group
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64DecodeString(c.text), c.bytes) << c.text;
        EXPECT_EQ(Base64Decode(nullptr, c.text.c_str(), c.text.size()), c.bytes.size()) << c.text;
    }
}

TEST(Base64, RawBufferDecodeWritesCountedBytesAndNul)
{
    unsigned char out[8];
    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(Base64Decode(out, "QQ", 0), 3u);
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0xFF);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[4], 0xAA);
}

TEST(Base64, CharValues)
{
    const struct { char c; int value; } cases[] = {
        {'A', 0}, {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61}, {'+', 62}, {'/', 63},
        {'=', -1}, {'\n', -1}, {'\0', -1}, {'-', -1}, {'\x80', -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Base64CharValue(c.c), c.value) << int(c.c);
}

}  // namespace
