/*
 * Reassembles frame lists from segments that may arrive out of order. Add files them in a map
 * sorted by sequence number, TakeCompleteRun joins and removes one list per call, and UpdateAck
 * works out how far the unbroken run reaches. m_next is the lowest sequence still wanted, and
 * m_bytes must stay the sum of the stored payload sizes.
 */
#include "MediaSegmentStore.h"

bool CMediaSegmentStore::Add(const ServerConn::MSMediaSegment& segment)
{
    // Sequences below m_next were already delivered or given up.
    if (segment.sequence < m_next || m_segments.count(segment.sequence) != 0)
        return false;
    if (m_segments.size() >= kMaxSegments || m_bytes + segment.payloadLength > kMaxBytes)
        return false;
    Segment& s = m_segments[segment.sequence];
    s.listId = segment.messageNumber;
    s.total = segment.total;
    s.index = segment.index;
    s.payload.assign(segment.payload, segment.payload + segment.payloadLength);
    m_bytes += s.payload.size();
    return true;
}

// Removals go through here to keep m_bytes right; Clear resets it itself.
void CMediaSegmentStore::Erase(std::map<uint32_t, Segment>::iterator it)
{
    m_bytes -= it->second.payload.size();
    m_segments.erase(it);
}

bool CMediaSegmentStore::TakeCompleteRun(std::vector<uint8_t>& list)
{
    for (;;) {
        // A list can only start at index 1, so leftovers of a list whose start is gone are
        // skipped.
        while (!m_segments.empty() && m_segments.begin()->first == m_next && m_segments.begin()->second.index != 1) {
            Erase(m_segments.begin());
            ++m_next;
        }
        if (m_segments.empty() || m_segments.begin()->first != m_next)
            return false;
        const auto first = m_segments.begin();
        const Segment& head = first->second;
        uint32_t sequence = m_next;
        uint32_t index = 1;
        bool broken = false;
        for (auto it = first; it != m_segments.end(); ++it, ++sequence, ++index) {
            if (it->first != sequence)
                return false;  // a gap: wait for the missing segment
            const Segment& s = it->second;
            // The first segment passes this test, having index 1 and being compared with itself. A
            // break therefore drops at least one segment, and the outer loop makes progress. With
            // 5 (1 of 3) and 6 (1 of 2), 5 is dropped and the search restarts at 6.
            if (s.listId != head.listId || s.total != head.total || s.index != index) {
                // The run is broken: what lies below this segment can never complete.
                while (m_segments.begin() != it)
                    Erase(m_segments.begin());
                m_next = it->first;
                broken = true;
                break;
            }
            if (s.index == s.total) {
                // The output is touched only on success. Segments 5, 6 and 7 forming a list of
                // three leave m_next at 8.
                list.clear();
                auto end = std::next(it);
                for (auto j = first; j != end; ++j)
                    list.insert(list.end(), j->second.payload.begin(), j->second.payload.end());
                while (m_segments.begin() != end)
                    Erase(m_segments.begin());
                m_next = sequence + 1;
                return true;
            }
        }
        if (!broken)
            return false;
    }
}

int32_t CMediaSegmentStore::UpdateAck()
{
    // With m_next 8 and segments 8, 9 and 11 held, the result is 9; without 8 it is 7. Before
    // sequence 0 arrives, m_ack stays at -1.
    if (!m_segments.empty() && m_segments.begin()->first == m_next) {
        uint32_t last = m_next;
        for (auto it = std::next(m_segments.begin()); it != m_segments.end() && it->first == last + 1; ++it)
            last = it->first;
        m_ack = int32_t(last);
    } else if (m_next != 0) {
        m_ack = int32_t(m_next - 1);
    }
    return m_ack;
}

void CMediaSegmentStore::Clear()
{
    m_segments.clear();
    m_bytes = 0;
    m_next = 0;
    m_ack = -1;
}
