#pragma once

// Decoders report failure as false: whatever a malformed message makes them throw (the
// library's own exceptions, an allocation failure) stops here. The record is built aside
// and handed over only when the whole message decoded, so a failed decode leaves the
// caller an empty record rather than a half-filled one.

#include <utility>

namespace ServerConn {

template <class Record, class Decode>
bool DecodeGuarded(Record& out, Decode&& decode) noexcept
{
    try {
        Record record{};
        decode(record);
        out = std::move(record);
        return true;
    } catch (...) {
        try {
            out = Record{};
        } catch (...) {
        }
        return false;
    }
}

}  // namespace ServerConn
