/*
 * Builds media-server command messages in three stages: Init functions fill a parameter struct,
 * Write functions turn a header and that struct into one byte message, and Encode functions hand
 * the message to SendMessageBytes. The Write functions share WriteMS, which needs the exact body
 * size before the body lambda runs, so a size formula and its sequence of puts must change
 * together. Camera lists and envelopes refer to the caller's memory, which has to stay valid until
 * the Write call has returned.
 */
#include "MSCommandRequests.h"

namespace ServerConn {

namespace {

// The size arrives as 64 bits so that the callers' sums are complete before the limit is tested.
// The largest accepted body is UINT32_MAX minus the header size, which keeps the 32-bit addition
// below from wrapping to a small message.
template <class WriteBody>
MessageBytes WriteMS(const PacketHeaderB0& header, uint64_t bodySize, WriteBody&& writeBody)
{
    if (bodySize > UINT32_MAX - PacketHeaderB0::kSize)
        throw buffer_exception();
    return WriteMessage(PacketHeaderB0::kSize + uint32_t(bodySize), [&](CPutBuffer& put) {
        PutPacketHeaderB0(put, header);
        writeBody(put);
    });
}

// Narrows a count or length for a one-byte field: 255 passes, 256 throws. A bare cast would write
// 256 as 0, and the items after it would no longer match their count.
uint8_t ByteCount(size_t n)
{
    if (n > 255)
        throw buffer_exception();
    return uint8_t(n);
}

}  // namespace

void InitMSUpdateImageRequest(MSUpdateImageParam& param, uint32_t mode, uint32_t camera, std::string_view firstText,
                              uint32_t serverAddress, uint16_t serverPort, std::string_view userName,
                              std::string_view password, std::string_view lastText)
{
    param.mode = mode;
    param.camera = camera;
    SetField(param.firstText, firstText);
    param.serverAddress = serverAddress;
    param.serverPort = serverPort;
    SetField(param.userName, userName);
    SetField(param.password, password);
    SetField(param.lastText, lastText);
}

void InitMSExInfoRequest(MSCameraListParam& param, uint32_t count, const uint32_t* cameras)
{
    // A zero count drops the pointer, so cameras may be null in that case. Otherwise it must point
    // at count readable numbers.
    param.cameras = count != 0 ? std::span<const uint32_t>(cameras, count) : std::span<const uint32_t>();
}

void InitMSRecTimeRequest(MSCameraListParam& param, std::span<const uint32_t> cameras)
{
    param.cameras = cameras;
}

void InitMSCameraCommand(MSCommandEnvelope& envelope, uint32_t camera, uint32_t length, const uint8_t* bytes)
{
    envelope = {camera, length, bytes};
}

void InitMSIntraCommand(MSIntraEnvelope& envelope, uint32_t target, uint16_t length, const uint8_t* bytes)
{
    envelope = {target, length, bytes};
}

// The operation is tested before the copy, so a rejected schedule leaves request as it was. An
// accepted one is copied with its entries and slots, and the caller may change the original
// afterwards.
bool InitMSPresetScheduleRequest(MSPresetSchedule& request, const MSPresetSchedule& schedule)
{
    if (schedule.operation > 1)
        return false;
    request = schedule;
    // Has to follow the whole-struct copy, which brings the raw flag along; a flag of 5 ends up as
    // 1.
    request.flag = schedule.flag != 0 ? 1 : 0;
    return true;
}

MessageBytes WriteMSUpdateImageRequest(const PacketHeaderB0& header, const MSUpdateImageParam& param)
{
    // The fixed size is the sum of the fields in the order they are put: 4 + 4 + 20 + 4 + 2 + 32 +
    // 32 + 128 = 226.
    return WriteMS(header, MSUpdateImageParam::kBodySize, [&](CPutBuffer& put) {
        PutU32(put, param.mode);
        PutU32(put, param.camera);
        PutField(put, param.firstText);
        PutU32(put, param.serverAddress);
        PutU16(put, param.serverPort);
        PutField(put, param.userName);
        PutField(put, param.password);
        PutField(put, param.lastText);
    });
}

MessageBytes WriteMSCameraListParam(const PacketHeaderB0& header, const MSCameraListParam& param)
{
    // A count word, then four bytes per camera: three cameras take 4 + 12 = 16 bytes, and an empty
    // list is just the zero count.
    return WriteMS(header, 4 + 4 * uint64_t(param.cameras.size()), [&](CPutBuffer& put) {
        PutU32(put, uint32_t(param.cameras.size()));
        for (uint32_t camera : param.cameras)
            PutU32(put, camera);
    });
}

MessageBytes WriteMSRequest43(const PacketHeaderB0& header, const MSPairListParam& param)
{
    // Each pair adds two words, so two pairs take 4 + 16 = 20 bytes.
    return WriteMS(header, 4 + 8 * uint64_t(param.pairs.size()), [&](CPutBuffer& put) {
        PutU32(put, uint32_t(param.pairs.size()));
        for (const MSPair& pair : param.pairs) {
            PutU32(put, pair.first);
            PutU32(put, pair.second);
        }
    });
}

MessageBytes WriteMSCameraCommand(const PacketHeaderB0& header, const MSCommandEnvelope& envelope)
{
    // The 8 is the camera word and the 32-bit length; five inner bytes make a body of 13.
    return WriteMS(header, 8 + uint64_t(envelope.length), [&](CPutBuffer& put) {
        PutU32(put, envelope.camera);
        PutU32(put, envelope.length);
        put.PutBytes(envelope.bytes, envelope.length);
    });
}

MessageBytes WriteMSIntraCommand(const PacketHeaderB0& header, const MSIntraEnvelope& envelope)
{
    // Two bytes less than the camera envelope, because the length here is a 16-bit field: five
    // inner bytes make a body of 11.
    return WriteMS(header, 6 + uint64_t(envelope.length), [&](CPutBuffer& put) {
        PutU32(put, envelope.target);
        PutU16(put, envelope.length);
        put.PutBytes(envelope.bytes, envelope.length);
    });
}

MessageBytes WriteMSPresetScheduleRequest(const PacketHeaderB0& header, const MSPresetSchedule& request)
{
    // The 8 covers the value word, operation, flag and both count bytes; a slot takes 1 + 4 + 4 =
    // 9. One entry of three bytes and two slots come to 8 + 18 + 5 = 31.
    uint64_t size = 8 + 9 * uint64_t(request.slots.size());
    for (const MSPresetEntry& entry : request.entries)
        size += 2 + uint64_t(entry.bytes.size());
    return WriteMS(header, size, [&](CPutBuffer& put) {
        PutU32(put, request.value);
        PutU8(put, request.operation);
        PutU8(put, request.flag);
        PutU8(put, ByteCount(request.entries.size()));
        for (const MSPresetEntry& entry : request.entries) {
            PutU8(put, entry.value);
            PutU8(put, ByteCount(entry.bytes.size()));
            put.PutBytes(entry.bytes.data(), uint32_t(entry.bytes.size()));
        }
        PutU8(put, ByteCount(request.slots.size()));
        for (const MSPresetSlot& slot : request.slots) {
            PutU8(put, slot.value);
            PutU32(put, slot.first);
            PutU32(put, slot.second);
        }
    });
}

int EncodeMSUpdateImageRequest(INetConnection* connection, const PacketHeaderB0& header,
                               const MSUpdateImageParam& param)
{
    // The message is complete before SendMessageBytes is entered, so an exception while writing
    // means that nothing is sent.
    return SendMessageBytes(connection, WriteMSUpdateImageRequest(header, param));
}

// Has the same body layout as EncodeMSRecTimeRequest; the header supplied by the caller is what
// tells the two requests apart.
int EncodeMSExInfoRequest(INetConnection* connection, const PacketHeaderB0& header, const MSCameraListParam& param)
{
    return SendMessageBytes(connection, WriteMSCameraListParam(header, param));
}

int EncodeMSRecTimeRequest(INetConnection* connection, const PacketHeaderB0& header, const MSCameraListParam& param)
{
    return SendMessageBytes(connection, WriteMSCameraListParam(header, param));
}

int EncodeMSRequest43(INetConnection* connection, const PacketHeaderB0& header, const MSPairListParam& param)
{
    return SendMessageBytes(connection, WriteMSRequest43(header, param));
}

int EncodeMSCameraCommand(INetConnection* connection, const PacketHeaderB0& header, const MSCommandEnvelope& envelope)
{
    return SendMessageBytes(connection, WriteMSCameraCommand(header, envelope));
}

int EncodeMSIntraCommand(INetConnection* connection, const PacketHeaderB0& header, const MSIntraEnvelope& envelope)
{
    return SendMessageBytes(connection, WriteMSIntraCommand(header, envelope));
}

int EncodeMSPresetScheduleRequest(INetConnection* connection, const PacketHeaderB0& header,
                                  const MSPresetSchedule& request)
{
    return SendMessageBytes(connection, WriteMSPresetScheduleRequest(header, request));
}

}  // namespace ServerConn
