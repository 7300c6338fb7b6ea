#pragma once

// IPv4 numbers (host order, 0 = no address) and dotted texts, name resolution, the local
// addresses and the number of a device-ID text, as every server connection uses them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ServerConn {

// 0 for an empty text, a text that is not a dotted address, and 255.255.255.255 (which the
// system's parser cannot tell from a refusal).
uint32_t IpStringToHostLong(const std::string& text);
uint32_t IpTextToHostLong(const char* text);

// The addresses of a host name as dotted texts, in the resolver's order, zero addresses left
// out; false for an empty name or a failed look-up. True with an empty list when the name has
// no usable address.
bool ResolveHostAddressList(const std::string& host, std::vector<std::string>& list);
// The IPv4 addresses of this machine's interfaces (never the host name's addresses).
bool GetLocalIpList(std::vector<std::string>& list);
// The first address of the name, 0 when there is none.
uint32_t ResolveHostToHostLong(const std::string& host);
uint32_t ResolveHostTextToHostLong(const char* host);

// The resolver behind ResolveHostAddressList: host-order addresses of a name, false when the
// look-up fails. Tests inject one so that nothing reaches a name server; an empty function
// restores the system's (IPv4 getaddrinfo).
using HostResolver = std::function<bool(const std::string& host, std::vector<uint32_t>& addresses)>;
void SetHostResolver(HostResolver resolver);

// Null for 0; else the dotted text in a buffer of the calling thread, valid until its next call.
const char* HostLongToIpCStr(uint32_t address);
const char* HostLongToIpText(uint32_t address);
// Empty for 0.
std::string HostLongToIpString(uint32_t address);

// 0 for null or a text under 13 characters.
uint32_t GetDeviceIdNumber(const char* deviceId);

}  // namespace ServerConn
