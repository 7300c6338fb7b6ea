#pragma once

#include <cstdint>
#include <string>

namespace rivozor::test {

// A loopback address of this test process's own, 127.A.B.C, derived from the process id
// so that parallel ctest processes binding the same fixed ports never clash.
// index 0..2 gives up to three distinct addresses to one test.
std::string LoopbackAddress(unsigned index = 0);

// The same address as a host-order 32-bit value.
uint32_t LoopbackAddressValue(unsigned index = 0);

}  // namespace rivozor::test
