#pragma once

// The one datagram of the lab NVRs that no NVR speaks: a command header of kLabEchoCommand sent
// to a search socket of theirs comes back as it came, the way that socket's answers go (the
// answer group from the group socket, the sender from the sweep socket) and behind every answer
// to what reached the socket before it, with the number of answers the NVR had sent from that
// socket by then in its bytes kLabEchoCountAt to +3 (big-endian). A lab test that has it back
// knows that every answer to what it sent before it has arrived; one whose count did not move
// since its last echo knows that those answers set nothing more off at the NVR.
#include <cstddef>
#include <cstdint>

namespace nvrsim {

inline constexpr uint16_t kLabEchoCommand = 0xFFFE;
inline constexpr size_t kLabEchoCountAt = 16;

}  // namespace nvrsim
