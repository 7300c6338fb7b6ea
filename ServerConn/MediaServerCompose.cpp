/*
 * Collects the segments of a message in m_store, keyed by index, and hands the joined body to the
 * sink when the last one arrives. One unfinished message is held at a time, so Add first purges
 * what belongs to another. Earlier segments may come in any order, but the last is not stored and
 * must follow them.
 */
#include "MediaServerCompose.h"

using ServerConn::PacketHeaderB0;

CMediaServerCompose::~CMediaServerCompose()
{
    Clear();
    m_pSink = nullptr;
}

void CMediaServerCompose::Clear()
{
    m_store.clear();
}

size_t CMediaServerCompose::HeldBytes() const
{
    size_t n = 0;
    for (const auto& [index, segment] : m_store)
        n += segment.body.size();
    return n;
}

// Keeps only the other segments of the same message: same command, total and connection.
void CMediaServerCompose::Purge(const PacketHeaderB0& header, INetConnection* connection)
{
    for (auto it = m_store.begin(); it != m_store.end();) {
        const StoredSegment& s = it->second;
        // A stored segment with the incoming index goes too, so a repeat replaces the earlier copy
        // and is not counted twice against the cap.
        const bool sameMessage = s.header.command == header.command && s.header.segmentTotal == header.segmentTotal &&
                                 s.connection == connection && it->first != header.segmentIndex;
        it = sameMessage ? std::next(it) : m_store.erase(it);
    }
}

int CMediaServerCompose::Add(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                             INetConnection* connection)
{
    const uint16_t total = header.segmentTotal;
    const uint16_t index = header.segmentIndex;
    if (index == total && total <= 1) {
        Clear();
        if (m_pSink != nullptr)
            m_pSink->OnComposedMessage(header, body, length, connection);
        return 0;
    }
    Purge(header, connection);
    if (HeldBytes() + length > kMaxHeldBytes) {
        Clear();
        return 0;
    }
    if (index != total) {
        m_store[index] = StoredSegment{header, std::vector<uint8_t>(body, body + length), connection};
        return 0;
    }
    // Keys are unique, so count, lowest and highest together rule out a gap: with total 3 the
    // store must hold exactly 1 and 2.
    if (m_store.size() != size_t(total) - 1 || m_store.begin()->first != 1 || m_store.rbegin()->first != total - 1)
        return 0;
    std::vector<uint8_t> message;
    message.reserve(HeldBytes() + length);
    for (const auto& [i, segment] : m_store)
        message.insert(message.end(), segment.body.begin(), segment.body.end());
    message.insert(message.end(), body, body + length);
    // Emptied before the sink runs, so a nested Add starts from an empty store.
    Clear();
    if (m_pSink != nullptr)
        m_pSink->OnComposedMessage(header, message.data(), uint32_t(message.size()), connection);
    return 0;
}
