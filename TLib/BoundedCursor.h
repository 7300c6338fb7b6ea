#pragma once

// The bounds-checked write and read cursors that every wire codec of the program builds on.
// Each protocol family names its own cursor class and its own overrun exception; the
// arithmetic that keeps a cursor inside its buffer lives here once.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace TLib {

// A write cursor over a caller's array. Overrun is thrown (default-constructed) before
// anything is copied when an access would pass the capacity; the length then stays as it was.
template <class Overrun>
class BoundedWriter {
public:
    BoundedWriter(void* data, uint32_t capacity) : m_data(static_cast<uint8_t*>(data)), m_capacity(capacity) {}

    const uint8_t* Data() const { return m_data; }
    uint32_t Capacity() const { return m_capacity; }
    uint32_t Length() const { return m_length; }

    // count elements of elementSize bytes each, copied as they lie in memory.
    void Write(const void* source, uint32_t count, uint32_t elementSize = 1)
    {
        const uint64_t n = uint64_t(count) * elementSize;
        if (n > uint64_t(m_capacity - m_length))
            throw Overrun();
        if (n != 0)
            std::memcpy(m_data + m_length, source, size_t(n));
        m_length += uint32_t(n);
    }

    void MoveTo(uint32_t position)
    {
        if (position > m_capacity)
            throw Overrun();
        m_length = position;
    }

private:
    uint8_t* m_data;
    uint32_t m_capacity;
    uint32_t m_length = 0;
};

// A read cursor over received bytes, with the same rule.
template <class Overrun>
class BoundedReader {
public:
    BoundedReader(const void* data, uint32_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    const uint8_t* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }
    uint32_t Position() const { return m_position; }
    uint32_t Remaining() const { return m_size - m_position; }

    void Read(void* destination, uint32_t count, uint32_t elementSize = 1)
    {
        const uint64_t n = uint64_t(count) * elementSize;
        if (n > uint64_t(m_size - m_position))
            throw Overrun();
        if (n != 0)
            std::memcpy(destination, m_data + m_position, size_t(n));
        m_position += uint32_t(n);
    }

    void Skip(uint32_t n)
    {
        if (n > m_size - m_position)
            throw Overrun();
        m_position += n;
    }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_position = 0;
};

}  // namespace TLib
