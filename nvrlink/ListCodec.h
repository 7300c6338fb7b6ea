#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "PayloadReader.h"
#include "buffer_exception.h"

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

// Received texts of a list, one after another in a block sized from the bytes still to be read,
// which the texts of that payload cannot outgrow: nothing is allocated per text, storage follows
// what arrived (never what a peer claims), and a text never moves once read.
class TextBuffers {
public:
    // A one-byte length, then the bytes; a length above the capacity fails the message.
    const uint8_t* ReadShort(Rivozor::PayloadReader& r, uint8_t& length, uint32_t capacity) {
        length = r.U8();
        if (length > capacity) throw Rivozor::buffer_exception();
        return Copy(r, length);
    }

    // A 32-bit length, then the bytes; null when the text is empty.
    const uint8_t* ReadLong(Rivozor::PayloadReader& r, uint32_t& length, uint32_t capacity) {
        length = r.U32();
        if (length > capacity) throw Rivozor::buffer_exception();
        const uint8_t* text = Copy(r, length);
        return length == 0 ? nullptr : text;
    }

private:
    // Left uninitialised: every byte handed out is written first.
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        uint32_t size = 0;
        uint32_t used = 0;
    };

    const uint8_t* Copy(Rivozor::PayloadReader& r, uint32_t length) {
        if (!r.Has(length)) throw Rivozor::buffer_exception();
        if (blocks_.empty() || blocks_.back().size - blocks_.back().used < length) {
            const uint32_t size = std::max<uint32_t>(r.Remaining(), 1);
            blocks_.push_back({std::unique_ptr<uint8_t[]>(new uint8_t[size]), size, 0});
        }
        Block& block = blocks_.back();
        uint8_t* text = block.bytes.get() + block.used;
        r.Raw(text, length);
        block.used += length;
        return text;
    }

    std::deque<Block> blocks_;
};
