/*
 * Turns received media bytes into records that point back into those bytes. Byte 12 tells a
 * segment from a single frame, and the matching header decoder follows. A frame list is walked
 * entry by entry, with every frame going through the same header reader as a single one. The
 * checks throw inside the callables given to DecodeGuarded, whose result the decoders return.
 */
#include "MSMediaPackets.h"

#include "DecodeGuard.h"
#include "GetBuffer.h"
#include "ServerConnExceptions.h"
#include "WireFields.h"

namespace ServerConn {

namespace {

// An entry's length counts these 8 bytes as well as the frame after them.
constexpr uint32_t kEntryHeaderSize = 8;

// The reads add up to the 20 header bytes (4+4+4+1+1+2+4). The typed view starts at byte 12, so it
// is 8 bytes longer than the payload. A bare header is accepted and gives payloadLength 0.
void ReadFrameHeader(uint8_t* frame, uint32_t length, MSMediaFrame& f)
{
    if (length < MSMediaFrame::kHeaderSize)
        throw length_exception();
    CGetBuffer get(frame, length);
    f.frameWord = GetU32(get);
    f.frameTime = GetU32(get);
    f.timeWord2 = GetU32(get);
    f.frameType = GetU8(get);
    f.frameMark = GetU8(get);
    f.frameValue = GetU16(get);
    f.streamHandle = GetU32(get);
    f.payload = frame + MSMediaFrame::kHeaderSize;
    f.payloadLength = length - MSMediaFrame::kHeaderSize;
    f.typed = frame + MSMediaFrame::kTypeOffset;
    f.typedLength = length - MSMediaFrame::kTypeOffset;
}

// High byte first, then an optional third byte on top: 01 2C 01 is 300 before version 4 and 65836
// from it on.
uint32_t EntryLength(const uint8_t* entry, uint16_t protocolVersion)
{
    uint32_t n = (uint32_t(entry[0]) << 8) | entry[1];
    if (protocolVersion >= 4)
        n |= uint32_t(entry[2]) << 16;
    return n;
}

// Walks the entries of a frame list, checking each, and hands each entry's frame bytes on.
template <class OnFrame>
void WalkFrameList(uint8_t* list, uint32_t length, uint16_t protocolVersion, OnFrame&& onFrame)
{
    uint32_t offset = 0;
    while (offset < length) {
        const uint32_t left = length - offset;
        // Must come before EntryLength, which reads up to three bytes unchecked.
        if (left < kEntryHeaderSize)
            throw length_exception();
        const uint32_t entry = EntryLength(list + offset, protocolVersion);
        // The upper bound keeps the frame inside the list; the lower one makes the walk advance,
        // as a length of 0 would loop forever.
        if (entry > left || entry < kEntryHeaderSize)
            throw length_exception();
        if (entry - kEntryHeaderSize < MSMediaFrame::kHeaderSize)
            throw serverconn_exception("!receivenormalmediadata");
        onFrame(list + offset + kEntryHeaderSize, entry - kEntryHeaderSize);
        offset += entry;
    }
}

}  // namespace

bool GetMSMediaPacketKind(const uint8_t* packet, uint32_t length, uint8_t& kind)
{
    if (packet == nullptr || length <= MSMediaFrame::kTypeOffset)
        return false;
    kind = packet[MSMediaFrame::kTypeOffset];
    return true;
}

bool DecodeMSMediaFrameHeader(uint8_t* frame, uint32_t length, MSMediaFrame& out)
{
    return DecodeGuarded(out, [&](MSMediaFrame& f) { ReadFrameHeader(frame, length, f); });
}

bool DecodeMSMediaSegmentHeader(const uint8_t* packet, uint32_t length, MSMediaSegment& out)
{
    return DecodeGuarded(out, [&](MSMediaSegment& s) {
        if (length < MSMediaSegment::kHeaderSize)
            throw length_exception();
        CGetBuffer get(packet, length);
        s.sequence = GetU32(get);
        s.messageNumber = GetU32(get);
        s.totalLow = GetU8(get);
        s.indexLow = GetU8(get);
        s.payloadLength = GetU16(get);
        s.kind = GetU8(get);
        s.highNibbles = GetU8(get);
        s.spare = GetU16(get);
        // The subtraction cannot wrap, since the header size was checked above. Bytes after the
        // payload are tolerated.
        if (s.payloadLength == 0 || length - MSMediaSegment::kHeaderSize < s.payloadLength)
            throw length_exception();
        // With highNibbles 0x21, totalLow 5 and indexLow 3, total is 517 and index 259.
        s.total = uint32_t(s.highNibbles >> 4) * 256 + s.totalLow;
        s.index = uint32_t(s.highNibbles & 0x0F) * 256 + s.indexLow;
        if (s.index == 0 || s.index > s.total)
            throw sequence_exception(s.total, s.index);
        s.payload = packet + MSMediaSegment::kHeaderSize;
    });
}

bool DecodeMSMediaFrameList(uint8_t* list, uint32_t length, MSMediaFrameList& out, uint16_t protocolVersion)
{
    return DecodeGuarded(out, [&](MSMediaFrameList& l) {
        // Counted first, so that the frame array is allocated once at its exact size.
        size_t count = 0;
        WalkFrameList(list, length, protocolVersion, [&](uint8_t*, uint32_t) { ++count; });
        if (count == 0)
            throw serverconn_exception("medialist.empty()");
        l.frames.resize(count);
        size_t i = 0;
        WalkFrameList(list, length, protocolVersion,
                      [&](uint8_t* frame, uint32_t n) { ReadFrameHeader(frame, n, l.frames[i++]); });
    });
}

bool DecodeMSResetBuffer(const uint8_t* body, uint32_t length, uint16_t protocolVersion, uint32_t& value)
{
    // The body is not read on this path, so it may be absent.
    if (protocolVersion == 0xFFFF || protocolVersion < 3) {
        value = 0;
        return true;
    }
    return DecodeGuarded(value, [&](uint32_t& v) {
        CGetBuffer get(body, length);
        v = GetU32(get);
    });
}

}  // namespace ServerConn
