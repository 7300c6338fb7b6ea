#pragma once

// The check before every connect and sendto of the socket layer. Off, it allows every address.
// On (tests, or RIVOZOR_DESTINATION_GUARD=1 in the environment), it allows only 127.0.0.0/8 and,
// when RIVOZOR_LAB_SUBNET names the lab's /24 ("a.b.c.0/24"), that subnet and multicast groups,
// which the lab keeps inside its namespaces. A refusal is reported on stderr.

#include <cstdint>

namespace platform::net {

bool DestinationAllowed(uint32_t ipv4);
void SetDestinationGuard(bool on);

}  // namespace platform::net
