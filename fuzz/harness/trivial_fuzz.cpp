// Keeps the fuzz configuration honest until the decoders bring targets of their own.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    volatile unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = sum + data[i];
    return 0;
}
