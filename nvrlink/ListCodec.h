#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "PayloadReader.h"

// Pieces shared by the codecs of list requests and list replies.

template <class T>
struct ListStorage {
    std::vector<T> entries;
};

// Reads count records one by one; the peer's count sizes nothing in advance, so a lying
// count runs out of payload instead of memory.
template <class T, class ReadOne>
const T* ReadList(uint32_t count, std::vector<T>& entries, ReadOne readOne) {
    for (uint32_t i = 0; i < count; ++i) entries.push_back(readOne());
    return entries.empty() ? nullptr : entries.data();
}

// The codec's own copy of a request's records; null when there are none.
template <class T>
const T* KeepList(uint32_t count, const T* source, std::vector<T>& copy) {
    if (count == 0) return nullptr;
    copy.assign(source, source + count);
    return copy.data();
}

// Received texts of a list, each in a buffer of its field's capacity; the buffers stay
// where they are while the list grows.
class TextBuffers {
public:
    // A one-byte length, then the bytes; a length above the capacity fails the message.
    const uint8_t* ReadShort(Rivozor::PayloadReader& r, uint8_t& length, uint32_t capacity) {
        auto& buffer = buffers_.emplace_back(capacity);
        length = r.ShortText(buffer.data(), capacity);
        return buffer.data();
    }

    // A 32-bit length, then the bytes; null when the text is empty.
    const uint8_t* ReadLong(Rivozor::PayloadReader& r, uint32_t& length, uint32_t capacity) {
        auto& buffer = buffers_.emplace_back(capacity);
        length = r.LongText(buffer.data(), capacity);
        return length == 0 ? nullptr : buffer.data();
    }

private:
    std::deque<std::vector<uint8_t>> buffers_;
};
