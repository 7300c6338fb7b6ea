/*
 * Turns host texts into addresses and asks an HTTP lookup service for a host and port.
 * ResolveServerHost keeps a text that is already a dotted IPv4 address and resolves other names.
 * LookupHostOverHttp appends the encoded host to a base address, fetches a short reply and has
 * ParseLookupReply split it.
 */
#include "Server/ServerAddressFunctions.h"

#include "ServerConn/AddressHelpers.h"
#include "TLib/CodePages.h"
#include "platform/http/http_get.h"

#include <cwctype>
#include <string_view>

namespace ServerMan {

namespace {

constexpr std::size_t kLookupReplyBytes = 256;
// Keeps ReadDecimal within range: ten digits fit easily into a long long.
constexpr std::size_t kMaxPortText = 10;

bool IsOctetText(std::wstring_view part)
{
    // Leading zeros are refused, so "0" and "10" pass while "01" does not; "256" fails the range
    // test below.
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == L'0'))
        return false;
    unsigned value = 0;
    for (wchar_t c : part) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value <= 255;
}

// Reads a decimal number as the C library's wide-text-to-long conversion does: leading
// blanks, an optional sign, digits up to the first other character.
long long ReadDecimal(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    // Stays 0 when no digit follows, so an empty text reads as 0.
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value * 10 + (text[i] - L'0'); // at most ten digits: no overflow
    return negative ? -value : value;
}

} // namespace

bool IsIPv4Text(const std::wstring& text)
{
    std::wstring_view rest(text);
    for (int part = 0; part < 3; ++part) {
        std::size_t dot = rest.find(L'.');
        if (dot == std::wstring_view::npos || dot + 1 == rest.size() || !IsOctetText(rest.substr(0, dot)))
            return false;
        rest.remove_prefix(dot + 1);
    }
    // A fifth part fails here: for "1.2.3.4.5" the rest is "4.5", and the dot is not a digit. A
    // text whose address value is 0 is refused as well.
    return IsOctetText(rest) && IpTextValue(text) != 0;
}

bool ResolveHostByName(const std::wstring& host, std::wstring& out)
{
    std::uint32_t address = ServerConn::ResolveHostToHostLong(ToString(host));
    std::wstring text = ToWString(ServerConn::HostLongToIpString(address));
    // An empty text counts as failure, and out is then left unchanged.
    if (text.empty())
        return false;
    out = text;
    return true;
}

bool ResolveServerHost(const std::wstring& host, std::wstring& out)
{
    if (IsIPv4Text(host)) {
        out = host;
        return true;
    }
    return ResolveHostByName(host, out);
}

std::uint32_t IpTextValue(const std::wstring& host)
{
    return ServerConn::IpStringToHostLong(ToString(host));
}

std::string EncodeLookupHost(const std::wstring& host)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The bytes are taken as unsigned so that c >> 4 stays within kHex for values above 127. The
    // letter ü, two bytes in UTF-8, becomes "%C3%BC".
    for (unsigned char c : WideToUtf8(host)) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

bool LookupHostOverHttp(const std::wstring& base, const std::wstring& host, std::wstring& outHost,
                        std::uint16_t& outPort)
{
    if (base.empty())
        return false;
    std::string body;
    if (!platform::HttpGet(ToString(base) + EncodeLookupHost(host), kLookupReplyBytes, body))
        return false;
    // Cuts the reply at its first zero byte; without one, find gives npos and the minimum keeps
    // the full size.
    body.resize(std::min(body.find('\0'), body.size()));
    std::wstring parsedHost;
    std::uint16_t parsedPort = 0;
    ParseLookupReply(ToWString(body), parsedHost, parsedPort);
    // Covers both a refused reply, which leaves parsedHost empty, and an accepted one without a
    // host. The caller's outputs are written only after this test.
    if (parsedHost.empty())
        return false;
    outHost = parsedHost;
    outPort = parsedPort;
    return true;
}

bool ParseLookupReply(const std::wstring& reply, std::wstring& outHost, std::uint16_t& outPort)
{
    // The fourth character is skipped without being checked: "200 host:8000" gives "host" and
    // 8000.
    if (reply.size() < 4 || reply.compare(0, 3, L"200") != 0)
        return false;
    std::wstring rest = reply.substr(4);
    // Splits at the last colon, so earlier colons stay in the host.
    std::size_t colon = rest.rfind(L':');
    outPort = 0;
    if (colon == std::wstring::npos) {
        outHost = rest;
        return true;
    }
    std::wstring_view portText = std::wstring_view(rest).substr(colon + 1);
    if (portText.size() <= kMaxPortText) {
        long long port = ReadDecimal(portText);
        // A port out of range does not fail the reply: "70000" leaves outPort at 0 and the host is
        // still returned. So does a port text longer than ten characters.
        if (port >= 0 && port <= 65535)
            outPort = static_cast<std::uint16_t>(port);
    }
    outHost = rest.substr(0, colon);
    return true;
}

} // namespace ServerMan
