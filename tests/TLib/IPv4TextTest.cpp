/*
 * Checks the conversion between IPv4 text and a 32-bit number with the first part in the top byte,
 * and the validators for addresses, hosts and masks. Conversion accepts the looser forms of its
 * parser, while the validators want four plain decimal parts without leading zeros or spaces. Each
 * text goes through the three validators, since it can pass one and fail another.
 */
#include "IPv4Text.h"

#include <gtest/gtest.h>

namespace {

TEST(IPv4Text, Conversions)
{
    EXPECT_EQ(IPToText(0), L"0.0.0.0");
    EXPECT_EQ(IPToText(0xC0A8010Au), L"192.168.1.10");
    EXPECT_EQ(IPToText(0xFFFFFFFFu), L"255.255.255.255");
    EXPECT_EQ(TextToIP(L"1.2.3.4"), 0x01020304u);
    EXPECT_EQ(TextToIP(L"255.255.255.255"), 0xFFFFFFFFu);
    EXPECT_EQ(TextToIP(L"not an address"), 0xFFFFFFFFu);
    // The last part fills the remaining three bytes: 10 goes to the top byte and 1 to the lowest.
    EXPECT_EQ(TextToIP(L"10.1"), 0x0A000001u);       // the parser's short form
    EXPECT_EQ(TextToIP(L"0x0A.0.0.1"), 0x0A000001u);  // and its hexadecimal parts
}

TEST(IPv4Text, Validators)
{
    const struct { const wchar_t* text; bool ip, host, mask; } cases[] = {
        {L"", false, false, false},
        {L"0.0.0.0", false, false, false},
        {L"255.255.255.255", false, false, true},
        {L"0.0.0.1", true, true, false},
        {L"1.2.3.4", true, true, false},
        {L"1.2.3.256", false, false, false},
        {L"01.2.3.4", false, false, false},
        {L"192.168.001.010", false, false, false},
        {L"192.168.1", false, false, false},
        {L"0x0A.0.0.1", false, false, false},
        {L" 192.168.1.1", false, false, false},
        {L"1.2.3.4 ", false, false, false},
        {L"192.168.1.0", true, false, false},
        {L"192.168.1.1", true, true, false},
        {L"10.0.0.0", true, false, false},
        {L"10.0.0.255", true, true, false},
        {L"255.255.255.0", true, false, true},
        {L"255.255.255.252", true, true, true},
        {L"128.0.0.0", true, false, true},
        {L"255.0.255.0", true, false, false},
        {L"255.255.0.255", true, true, false},
        {L"127.255.255.0", true, false, false},  // ones not contiguous from the top
        {L"0.255.255.255", true, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidIP(c.text), c.ip) << c.text;
        EXPECT_EQ(IsValidHostIP(c.text), c.host) << c.text;
        EXPECT_EQ(IsValidMask(c.text), c.mask) << c.text;
    }
}

}  // namespace
