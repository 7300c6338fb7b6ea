/*
 * Builds and sends the media requests in three steps: an Init function fills a parameter record, a
 * Write function lays it out after its packet header, and an Encode function passes the bytes to
 * the connection and returns the send's result. Live and recorded opens share one record and one
 * writer, which differ only by a third time. The ack and control records merely refer to the
 * caller's data, so that data must last until the message is written.
 */
#include "MSMediaRequests.h"

#include "WireFields.h"

namespace ServerConn {

namespace {

constexpr uint32_t kMaxMicros = 999999;

// Caps without carrying into the seconds: 1500000 becomes 999999 and the time beside it stays as
// it was.
uint32_t ClampMicros(uint32_t micros)
{
    return micros > kMaxMicros ? kMaxMicros : micros;
}

// Skipped entries leave no gap: a list of A, 0, B, C gives address1 = A and address2 = B. The flag
// stays 1 even if no usable address is found, with both slots 0.
void FillAddresses(MSStreamRequest& request, bool withAddresses, std::span<const uint32_t> localAddresses)
{
    request.addressFlag = withAddresses ? 1 : 0;
    request.address1 = request.address2 = 0;
    if (!withAddresses)
        return;
    uint32_t* slots[] = {&request.address1, &request.address2};
    size_t filled = 0;
    for (uint32_t address : localAddresses) {
        if (filled == 2)
            break;
        if (address != 0 && address != 0xFFFFFFFF)
            *slots[filled++] = address;
    }
}

void PutTime(CPutBuffer& put, uint32_t time, uint32_t micros)
{
    PutU32(put, time);
    PutU32(put, micros);
}

MessageBytes WriteStreamRequest(const PacketHeaderB0& header, const MSStreamRequest& request, bool playback)
{
    // The body is 4+1+1+8+8+1+4+4 = 31 bytes, and the third time adds 8 for playback. These sizes
    // must change together with the puts below.
    return WriteMessage(PacketHeaderB0::kSize + (playback ? 39 : 31), [&](CPutBuffer& put) {
        PutPacketHeaderB0(put, header);
        PutU32(put, request.streamKind);
        PutU8(put, request.option);
        PutU8(put, request.speed);
        PutTime(put, request.time1, request.micros1);
        PutTime(put, request.time2, request.micros2);
        // The third time sits before the address flag, so in a playback request the flag and
        // addresses lie 8 bytes further on.
        if (playback)
            PutTime(put, request.time3, request.micros3);
        PutU8(put, request.addressFlag);
        PutU32(put, request.address1);
        PutU32(put, request.address2);
    });
}

}  // namespace

void InitMSMediaOpenRequest(MSStreamRequest& request, uint32_t streamKind, uint8_t option, uint8_t speed,
                            uint32_t time1, uint32_t micros1, uint32_t time2, uint32_t micros2, bool withAddresses,
                            std::span<const uint32_t> localAddresses)
{
    // Clears whatever a reused record held, including the third time, which this function does not
    // set.
    request = MSStreamRequest{};
    request.streamKind = streamKind;
    request.option = option;
    request.speed = speed;
    request.time1 = time1;
    request.micros1 = ClampMicros(micros1);
    request.time2 = time2;
    request.micros2 = ClampMicros(micros2);
    FillAddresses(request, withAddresses, localAddresses);
}

void InitMSPlaybackOpenRequest(MSStreamRequest& request, uint32_t streamKind, uint8_t option, uint8_t speed,
                               uint32_t time1, uint32_t micros1, uint32_t time2, uint32_t micros2, uint32_t time3,
                               uint32_t micros3, bool withAddresses, std::span<const uint32_t> localAddresses)
{
    // Has to run first, because it resets the whole record and would wipe the third time.
    InitMSMediaOpenRequest(request, streamKind, option, speed, time1, micros1, time2, micros2, withAddresses,
                           localAddresses);
    request.time3 = time3;
    request.micros3 = ClampMicros(micros3);
}

void InitMSMediaAck(MSMediaAckParam& param, std::span<const uint32_t> sequences, uint32_t value)
{
    // Copies the span only, not the numbers it covers.
    param.sequences = sequences;
    param.value = value;
}

void InitMSMediaControlC0(MSMediaControlParam& param, const uint8_t* bytes, uint32_t length)
{
    param = {bytes, length};
}

MessageBytes WriteMSMediaOpenRequest(const PacketHeaderB0& header, const MSStreamRequest& request)
{
    return WriteStreamRequest(header, request, false);
}

MessageBytes WriteMSPlaybackOpenRequest(const PacketHeaderB0& header, const MSStreamRequest& request)
{
    return WriteStreamRequest(header, request, true);
}

MessageBytes WriteMSMediaAck(const PacketHeaderB0& header, const MSMediaAckParam& param)
{
    // Count, numbers and trailing value: three sequences make a body of 20 bytes. The sum is done
    // in 64 bits so that a huge count is caught by the check instead of wrapping to a small size.
    const uint64_t size = PacketHeaderB0::kSize + 8 + 4 * uint64_t(param.sequences.size());
    if (size > UINT32_MAX)
        throw buffer_exception();
    return WriteMessage(uint32_t(size), [&](CPutBuffer& put) {
        PutPacketHeaderB0(put, header);
        PutU32(put, uint32_t(param.sequences.size()));
        for (uint32_t sequence : param.sequences)
            PutU32(put, sequence);
        PutU32(put, param.value);
    });
}

MessageBytes WriteMSMediaControlC0(const PacketHeaderC0& header, const MSMediaControlParam& param)
{
    // Written as a subtraction because header size plus length could itself overflow 32 bits.
    if (param.length > UINT32_MAX - PacketHeaderC0::kSize)
        throw buffer_exception();
    return WriteMessage(PacketHeaderC0::kSize + param.length, [&](CPutBuffer& put) {
        PutPacketHeaderC0(put, header);
        put.PutBytes(param.bytes, param.length);
    });
}

int EncodeMSMediaOpenRequest(INetConnection* connection, const PacketHeaderB0& header, const MSStreamRequest& request)
{
    return SendMessageBytes(connection, WriteMSMediaOpenRequest(header, request));
}

int EncodeMSPlaybackOpenRequest(INetConnection* connection, const PacketHeaderB0& header,
                                const MSStreamRequest& request)
{
    return SendMessageBytes(connection, WriteMSPlaybackOpenRequest(header, request));
}

int EncodeMSMediaAck(INetConnection* connection, const PacketHeaderB0& header, const MSMediaAckParam& param)
{
    return SendMediaMessageBytes(connection, WriteMSMediaAck(header, param));
}

int EncodeMSMediaControlC0(INetConnection* connection, const PacketHeaderC0& header, const MSMediaControlParam& param)
{
    return SendMediaMessageBytes(connection, WriteMSMediaControlC0(header, param));
}

}  // namespace ServerConn
