#pragma once

// Media arriving on a media-server media connection: single frames (20-byte frame header and
// payload), segments of a larger message (16-byte segment header), and the frame list that a
// complete run of segments forms. Decoded records point into the received bytes and copy
// nothing; the bytes must stay alive and writable while the records are used, because the
// frame classification rewrites a few fields in place.

#include <cstdint>
#include <vector>

namespace ServerConn {

constexpr uint8_t kMSMediaSegmentKind = 0xF0;

struct MSMediaFrame {
    static constexpr uint32_t kHeaderSize = 20;
    static constexpr uint32_t kTypeOffset = 12;

    uint32_t frameWord = 0;
    uint32_t frameTime = 0;
    uint32_t timeWord2 = 0;
    uint8_t frameType = 0;
    uint8_t frameMark = 0;
    uint16_t frameValue = 0;
    uint32_t streamHandle = 0;
    uint8_t* payload = nullptr;  // frame + 20
    uint32_t payloadLength = 0;
    uint8_t* typed = nullptr;  // frame + 12, from the type byte on
    uint32_t typedLength = 0;
};

struct MSMediaSegment {
    static constexpr uint32_t kHeaderSize = 16;

    uint32_t sequence = 0;
    uint32_t messageNumber = 0;
    uint8_t totalLow = 0;
    uint8_t indexLow = 0;
    uint16_t payloadLength = 0;
    uint8_t kind = 0;
    uint8_t highNibbles = 0;
    uint16_t spare = 0;
    const uint8_t* payload = nullptr;  // packet + 16
    uint32_t total = 0;                // 12 bits
    uint32_t index = 0;                // 12 bits, 1..total
};

struct MSMediaFrameList {
    std::vector<MSMediaFrame> frames;
};

// Byte 12 of a media packet: kMSMediaSegmentKind for a segment, else a frame type.
bool GetMSMediaPacketKind(const uint8_t* packet, uint32_t length, uint8_t& kind);
bool DecodeMSMediaFrameHeader(uint8_t* frame, uint32_t length, MSMediaFrame& out);
bool DecodeMSMediaSegmentHeader(const uint8_t* packet, uint32_t length, MSMediaSegment& out);
// protocolVersion: the server's media protocol version, 0 while none is known. Entry lengths
// take a third byte from version 4 on.
bool DecodeMSMediaFrameList(uint8_t* list, uint32_t length, MSMediaFrameList& out, uint16_t protocolVersion);

// Reply 49. Servers before protocol version 3 (or of no known version, 0xFFFF) send no body,
// and the reply decodes to 0; later ones send a u32.
bool DecodeMSResetBuffer(const uint8_t* body, uint32_t length, uint16_t protocolVersion, uint32_t& value);

}  // namespace ServerConn
