#pragma once

#include <cstdint>

#include "TLib/BoundedCursor.h"
#include "buffer_exception.h"

namespace Rivozor {

// Bounded read cursor over received bytes owned by the caller. Every read checks
// n <= size - position (never position + n, which a peer's 32-bit length could wrap)
// and throws buffer_exception without moving when the bytes are not there.
class CGetBuffer {
public:
    CGetBuffer(const uint8_t* data, uint32_t size) : cursor_(data, size) {}
    virtual ~CGetBuffer() = default;

    // Inline: list decoders call it for every field of every entry.
    CGetBuffer& GetBytes(void* destination, uint32_t n) {
        cursor_.Read(destination, n);
        return *this;
    }
    CGetBuffer& GetShorts(uint16_t* destination, uint32_t count);
    CGetBuffer& GetLongs(uint32_t* destination, uint32_t count);

    uint32_t Position() const { return cursor_.Position(); }
    uint32_t Size() const { return cursor_.Size(); }
    uint32_t Remaining() const { return cursor_.Remaining(); }

protected:
    // Checks and consumes n bytes, returning where they start.
    const uint8_t* Take(uint32_t n) {
        const uint8_t* at = cursor_.Data() + cursor_.Position();
        cursor_.Skip(n);
        return at;
    }

private:
    TLib::BoundedReader<buffer_exception> cursor_;
};

}  // namespace Rivozor
