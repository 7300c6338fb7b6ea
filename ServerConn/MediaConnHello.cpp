/*
 * Checks and decodes the fixed-size greeting of a media connection, signalling each kind of
 * refusal by its own exception inside DecodeGuarded.
 */
#include "MediaConnHello.h"

#include "DecodeGuard.h"
#include "WireFields.h"

namespace ServerConn {

bool DecodeMediaConnHello(const uint8_t* data, uint32_t length, MediaConnHello& hello)
{
    return DecodeGuarded(hello, [&](MediaConnHello& h) {
        if (data == nullptr)
            throw datanull_exception();
        // Longer data is refused too; 20 is 4 single bytes plus four 4-byte values.
        if (length != MediaConnHello::kSize)
            throw length_exception();
        CGetBuffer get(data, length);
        get.GetBytes(h.bytes.data(), 4);
        if (h.bytes[0] != 0x50 || h.bytes[1] != 12)
            throw groupcode_exception();
        for (uint32_t& v : h.values)
            v = GetU32(get);
    });
}

}  // namespace ServerConn
