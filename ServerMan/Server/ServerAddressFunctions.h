#pragma once

// Turning a server's address text into a dotted IPv4 address (and a port, when a look-up
// service names one).

#include <cstdint>
#include <string>

namespace ServerMan {

// Four dotted decimal numbers 0..255 written plainly (no sign, blank or leading zero) that make
// a non-zero address other than the broadcast one.
bool IsIPv4Text(const std::wstring& text);
// Dotted text stays; otherwise the system's name resolution. out may be host itself.
bool ResolveServerHost(const std::wstring& host, std::wstring& out);
// out is left alone on failure.
bool ResolveHostByName(const std::wstring& host, std::wstring& out);
// The address the text reads as, 0 when it is none.
std::uint32_t IpTextValue(const std::wstring& host);
// Asks the look-up service at base for host: GET base + host (host percent-encoded outside
// A-Z, a-z, 0-9, '.' and '-'), at most 256 bytes of the answer, read up to its first zero byte.
// False with an empty base (nothing is sent), when the fetch fails, or when the answer names no
// host.
bool LookupHostOverHttp(const std::wstring& base, const std::wstring& host, std::wstring& outHost,
                        std::uint16_t& outPort);
// The look-up service's answer: "200", one separator, then host or host:port. False when the
// answer does not start so; the host may come out empty.
bool ParseLookupReply(const std::wstring& reply, std::wstring& outHost, std::uint16_t& outPort);
// The host as it goes into the look-up URL.
std::string EncodeLookupHost(const std::wstring& host);

} // namespace ServerMan
