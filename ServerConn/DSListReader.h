#pragma once

// The reading discipline of every directory-server list reply: the head must be there, the
// page must lie inside its total, the fixed part of all entries must be there before any entry
// is allocated, and every variable part is counted against the bytes left before it is read.
// Sizes are compared as exact 64-bit numbers, so no count can wrap past a check.

#include "GetBuffer.h"
#include "ServerConnExceptions.h"
#include "WireFields.h"

#include <cstdint>
#include <vector>

namespace ServerConn {

class DSListReader {
public:
    DSListReader(const uint8_t* body, uint32_t length, uint32_t headSize) : m_get(body, length)
    {
        if (length < headSize)
            throw length_exception();
    }

    CGetBuffer& Get() { return m_get; }

    static void CheckPage(uint32_t total, uint32_t first, uint32_t count)
    {
        if (uint64_t(first) + count > total)
            throw count_exception();
    }

    // Allocates the entries once the fixed part of each is known to be there, then reads them.
    template <class Entry, class ReadEntry>
    void ReadEntries(uint32_t count, uint32_t fixedEntrySize, std::vector<Entry>& entries, ReadEntry&& readEntry)
    {
        m_available = m_get.Remaining();
        m_required = uint64_t(count) * fixedEntrySize;
        if (m_required > m_available)
            throw length_exception();
        entries.resize(count);
        for (Entry& entry : entries)
            readEntry(entry);
    }

    // Counts the variable bytes of an entry against what the body holds.
    void Require(uint64_t bytes)
    {
        m_required += bytes;
        if (m_required > m_available)
            throw length_exception();
    }

    // n big-endian u32 values, counted first.
    void ReadAddresses(uint32_t n, std::vector<uint32_t>& addresses)
    {
        Require(uint64_t(n) * 4);
        addresses.resize(n);
        for (uint32_t& a : addresses)
            a = GetU32(m_get);
    }

private:
    CGetBuffer m_get;
    uint64_t m_available = 0;
    uint64_t m_required = 0;
};

}  // namespace ServerConn
