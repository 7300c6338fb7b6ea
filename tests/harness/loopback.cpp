#include "loopback.h"

#include <unistd.h>

#include <stdexcept>

namespace rivozor::test {

uint32_t LoopbackAddressValue(unsigned index)
{
    if (index > 2)
        throw std::out_of_range("a test has at most three loopback addresses");
    // pid_max is at most 2^22: the top six bits pick the second octet (1..64),
    // shifted by 64 per index; the low sixteen bits fill the last two octets.
    const uint32_t pid = static_cast<uint32_t>(getpid()) & 0x3FFFFF;
    const uint32_t a = 1 + (pid >> 16) + 64 * index;
    return (127u << 24) | (a << 16) | (pid & 0xFFFF);
}

std::string LoopbackAddress(unsigned index)
{
    const uint32_t v = LoopbackAddressValue(index);
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "." +
           std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

}  // namespace rivozor::test
