#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The machine's IPv4 addresses as the LAN search sees them (host order), taken from the
// interfaces in their order; the first names the client in search requests.

// Empty when the list cannot be read.
std::vector<uint32_t> GetLocalAddressList();
// 0 when the list cannot be read.
uint32_t GetLocalAddressCount();
// 0 when the list cannot be read or is shorter.
uint32_t GetLocalAddress(uint32_t index);
// A dotted address, else the first IPv4 address of the name; 0 with WSAEINVAL as the last
// socket error when neither works.
uint32_t ResolveIPv4(const std::string& text);
