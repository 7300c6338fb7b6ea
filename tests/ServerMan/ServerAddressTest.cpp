/*
 * Checks the text handling around server addresses: telling dotted IPv4 text from other text,
 * splitting a lookup reply into host and port, and encoding a host name for a request. The first
 * two run through tables of accepted and refused texts.
 */
#include "Server/ServerAddressFunctions.h"

#include <gtest/gtest.h>

namespace ServerMan {
namespace {

TEST(ServerAddress, IsIPv4Text)
{
    struct Case {
        const wchar_t* text;
        bool dotted;
    };
    // Refused are not only malformed texts but also leading zeros, signs, surrounding spaces, and
    // the addresses made of all zeros or all 255.
    const Case cases[] = {
        {L"192.168.1.10", true},  {L"10.0.0.1", true},       {L"192.168.001.10", false}, {L"1.2.3", false},
        {L"1.2.3.4.", false},     {L"1.2.3.4.5", false},     {L"1.2.3.256", false},      {L" 1.2.3.4", false},
        {L"+1.2.3.4", false},     {L"0.0.0.0", false},       {L"255.255.255.255", false}, {L"", false},
        {L"1..3.4", false},       {L"a.b.c.d", false},       {L"1.2.3.-4", false},       {L"1.2.3.4 ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIPv4Text(c.text), c.dotted) << std::wstring(c.text).size();
}

TEST(ServerAddress, ParseLookupReply)
{
    struct Case {
        const wchar_t* reply;
        bool ok;
        const wchar_t* host;
        std::uint16_t port;
    };
    // A reply needs the status 200 and one separator character, even if nothing follows. The port
    // comes after the last colon, so "a:b:7000" gives host "a:b". A port that is missing, negative
    // or above 65535 becomes 0, and the reply is still accepted.
    const Case cases[] = {
        {L"200 10.0.0.5:8000", true, L"10.0.0.5", 8000},
        {L"200|cam.example.invalid", true, L"cam.example.invalid", 0},
        {L"200", false, L"", 0},
        {L"201 x", false, L"", 0},
        {L"200 ", true, L"", 0},
        {L"200 a:b:7000", true, L"a:b", 7000},
        {L"200 h:12345678901", true, L"h", 0},  // an 11-character port text
        {L"200 h:65536", true, L"h", 0},
        {L"200 h:99999", true, L"h", 0},
        {L"200 h: +81x", true, L"h", 81},       // read as the C library reads a number
        {L"200 h:-5", true, L"h", 0},
        {L"200 h:", true, L"h", 0},
    };
    for (const Case& c : cases) {
        // Preset to values no row expects, so an accepted reply that fails to write the host or
        // port is noticed.
        std::wstring host = L"unchanged";
        std::uint16_t port = 1;
        EXPECT_EQ(ParseLookupReply(c.reply, host, port), c.ok) << std::wstring(c.reply).size();
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST(ServerAddress, LookupHostIsPercentEncodedOutsideLettersDigitsDotAndDash)
{
    EXPECT_EQ(EncodeLookupHost(L"cam-01.example.invalid"), "cam-01.example.invalid");
    EXPECT_EQ(EncodeLookupHost(L"a/b?c#d@e f"), "a%2Fb%3Fc%23d%40e%20f");
    // The character is encoded as its two UTF-8 bytes, C3 and A9, each with its own percent sign.
    EXPECT_EQ(EncodeLookupHost(L"\u00e9"), "%C3%A9");
}

TEST(ServerAddress, AnEmptyLookupBaseSendsNothingAndFails)
{
    std::wstring host;
    std::uint16_t port = 0;
    EXPECT_FALSE(LookupHostOverHttp(L"", L"127.0.0.1", host, port));
}

} // namespace
} // namespace ServerMan
