#pragma once
// The socket layer's destination guard. Tests switch it on so that nothing they run can send
// a packet off this machine: while it is on, a connect or send to an address outside
// 127.0.0.0/8 and outside the lab's subnet is refused and reported. The lab subnet comes from
// the environment variable RIVOZOR_LAB_SUBNET ("10.77.0.0/24"); inside the lab a multicast
// group (224.0.0.0/4) is allowed too, since the lab's namespaces keep it in.
// Every connect and sendto of the platform's sockets asks CheckDestination first.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Reports a refused destination (a test harness turns it into a test failure).
using DestinationRefusedHandler = std::function<void(const std::string& message)>;

void EnableDestinationGuard(DestinationRefusedHandler on_refused);
void DisableDestinationGuard();

// Whether a connect or send to the address (host order) may go. Always true while the guard
// is off; a refusal calls the handler first.
bool CheckDestination(uint32_t ipv4_host_order);

}  // namespace platform
