#pragma once

// The IPv4 addresses of this machine's interfaces: interfaces that are up, IPv4, loopback left
// out, in the kernel's interface order (the first is the one the LAN search names itself by).
// They come from the interfaces themselves, never from resolving the host name, which on many
// Linux systems gives 127.0.1.1. Tests inject their own list.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Host-order addresses; empty when there is none or the interfaces cannot be read.
std::vector<uint32_t> LocalIPv4Addresses();

// Replaces the interfaces as the source of the list; an empty function restores them.
void SetLocalIPv4AddressSource(std::function<std::vector<uint32_t>()> source);

// The name and index of the interface that holds the address; false when none holds it.
bool InterfaceOfAddress(uint32_t ipv4, std::string& name, unsigned& index);

}  // namespace platform
