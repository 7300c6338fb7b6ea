#pragma once

// Joins the segments of one connection's media-server messages into whole messages. Each
// segment travels behind its own 16-byte header with the segment total and the 1-based index.

#include "PacketHeaderB0.h"

#include <cstdint>
#include <map>
#include <vector>

class INetConnection;

class IMediaServerComposeSink {
public:
    virtual void OnComposedMessage(const ServerConn::PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                   INetConnection* connection) = 0;

protected:
    ~IMediaServerComposeSink() = default;
};

class CMediaServerCompose {
public:
    // An unfinished message holds at most this many body bytes; a segment that would pass it
    // clears the store, and that message is never delivered.
    static constexpr size_t kMaxHeldBytes = 16u * 1024u * 1024u;

    CMediaServerCompose() = default;
    virtual ~CMediaServerCompose();
    CMediaServerCompose(const CMediaServerCompose&) = delete;
    CMediaServerCompose& operator=(const CMediaServerCompose&) = delete;

    void SetSink(IMediaServerComposeSink* sink) { m_pSink = sink; }
    // For a header whose index is not above its total. Returns 0.
    int Add(const ServerConn::PacketHeaderB0& header, const uint8_t* body, uint32_t length,
            INetConnection* connection);
    void Clear();
    size_t StoredCount() const { return m_store.size(); }

private:
    struct StoredSegment {
        ServerConn::PacketHeaderB0 header;
        std::vector<uint8_t> body;
        INetConnection* connection = nullptr;
    };

    void Purge(const ServerConn::PacketHeaderB0& header, INetConnection* connection);
    size_t HeldBytes() const;

    IMediaServerComposeSink* m_pSink = nullptr;
    std::map<uint16_t, StoredSegment> m_store;
};
