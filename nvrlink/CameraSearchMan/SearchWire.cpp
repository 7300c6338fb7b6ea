/*
 * Builds the LAN search request and turns answers into records, with big-endian fields and cursors
 * that throw on overrun. The parser takes the fields strictly in wire order, since each read moves
 * the cursor, and fills the sender and text fields only after the marker byte, code, length and a
 * word that must be zero have passed.
 */
#include "SearchWire.h"



namespace CameraSearchMan {

// High byte first: 4097 goes out as 0x10, 0x01.
void CPutBuffer::PutU16(uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
    Write(bytes, 2);
}

void CPutBuffer::PutU32(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    Write(bytes, 4);
}

uint8_t CGetBuffer::GetU8()
{
    uint8_t value;
    Read(&value, 1);
    return value;
}

uint16_t CGetBuffer::GetU16()
{
    uint8_t b[2];
    Read(b, 2);
    return static_cast<uint16_t>(b[0] << 8 | b[1]);
}

uint32_t CGetBuffer::GetU32()
{
    uint8_t b[4];
    Read(b, 4);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// The fields fill the array exactly, 1+1+2+1+1+2+4+4+4 = 20 bytes, so a further Put would overrun.
void BuildSearchRequest(uint8_t (&request)[kRequestLength], uint32_t clientID)
{
    CPutBuffer put(request, kRequestLength);
    put.PutU8(0xB2);
    put.PutU8(0);
    put.PutU16(kSuperScan);
    put.PutU8(1);
    put.PutU8(1);
    put.PutU16(1);
    put.PutU32(0);
    put.PutU32(clientID);
    put.PutU32(0);  // variant and reserved
}

std::optional<NVRRecord> ParseSearchReply(const uint8_t* data, uint32_t length, uint32_t ip, uint16_t port)
{
    if (data == nullptr || length < kRequestLength || data[0] != 0xB2)
        return std::nullopt;
    try {
        CGetBuffer get(data, length);
        NVRRecord record{};
        get.GetU8();
        record.HeaderByte1 = get.GetU8();
        // The 168-byte floor is tested only after the code, as it holds for answers alone.
        if (get.GetU16() != kSuperScanReply || length < kMinReplyLength)
            return std::nullopt;
        get.Skip(4);  // segments and transaction
        record.DeviceID = get.GetU32();
        record.ClientID = get.GetU32();
        get.Skip(4);  // variant and reserved
        // This word is at offset 20, right behind the header; any other value rejects the answer.
        if (get.GetU32() != 0)
            return std::nullopt;
        record.IP = ip;
        record.Port = port;
        get.Read(record.Name, sizeof record.Name);
        get.Read(record.Serial, sizeof record.Serial);
        get.Read(record.PasswordSlot, sizeof record.PasswordSlot);
        record.Trailing1 = get.GetU16();
        record.Trailing2 = get.GetU16();
        return record;
    } catch (const SearchBufferOverrun&) {
        return std::nullopt;
    }
}

}  // namespace CameraSearchMan
