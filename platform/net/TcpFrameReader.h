#pragma once

// Splits a TCP byte stream into the library's messages: a 4-byte big-endian header (bit 31 the
// media flag, bits 0..30 the length) and the bytes. Only bytes that have arrived are stored.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::net {

class TcpFrameReader {
public:
    enum class Result { kNeedMore, kMessage, kTooLong };

    explicit TcpFrameReader(uint32_t max_length) : max_length_(max_length) {}

    // Takes bytes up to the end of one message; `used` says how many. After kMessage, Body() and
    // IsMedia() describe it until the next Take. After kTooLong the stream is unusable.
    Result Take(const uint8_t* data, size_t size, size_t& used);

    // Ends the message last returned: a buffer grown past kKeptCapacity is given back, so that
    // one large message does not stay allocated for the connection's life.
    void Recycle();

    // Frees what a message that will never end holds, and starts the stream afresh.
    void Release();

    // Part of a message has come and the rest has not.
    bool Partial() const { return header_have_ > 0 && !complete_; }

    bool IsMedia() const { return media_; }

    static constexpr size_t kKeptCapacity = 64 * 1024;
    const std::vector<uint8_t>& Body() const { return body_; }

private:
    uint32_t max_length_;
    uint8_t header_[4] = {};
    size_t header_have_ = 0;
    uint32_t length_ = 0;
    bool media_ = false;
    bool complete_ = false;
    std::vector<uint8_t> body_;
};

}  // namespace platform::net
