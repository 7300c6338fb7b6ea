/*
 * Fills the small request structs and serialises them behind their packet header. The Init
 * functions only store values; the WriteMSRequest overloads choose the body layout by request type
 * and share WriteMS, which sizes the message and puts the header first.
 */
#include "MSSimpleRequests.h"

#include "WireFields.h"

namespace ServerConn {

namespace {

// bodySize must equal the bytes writeBody puts, since the message size is computed from it
// beforehand. The overloads keep the two in step by hand: 4 for one PutU32, 1 for one PutU8.
template <class WriteBody>
MessageBytes WriteMS(const PacketHeaderB0& header, uint32_t bodySize, WriteBody&& writeBody)
{
    return WriteMessage(PacketHeaderB0::kSize + bodySize, [&](CPutBuffer& put) {
        PutPacketHeaderB0(put, header);
        writeBody(put);
    });
}

}  // namespace

void InitMSEmptyRequest(MSEmptyRequest&) {}

void InitMSValueRequest(MSValueRequest& request, uint32_t value)
{
    request.value = value;
}

void InitMSByteRequest(MSByteRequest& request, uint8_t value)
{
    request.value = value;
}

void InitMSSwitchRequest(MSValueRequest& request, bool on)
{
    request.value = on ? 1 : 0;
}

void InitMSTwoValuesRequest(MSValuesRequest<2>& request, uint32_t first, uint32_t second)
{
    request.values = {first, second};
}

void InitMSThreeValuesRequest(MSValuesRequest<3>& request, uint32_t first, uint32_t second, uint32_t third)
{
    request.values = {first, second, third};
}

void InitMSRecMinuRequest(MSValuesRequest<4>& request, uint32_t camera, uint32_t second, uint32_t day, int32_t hour)
{
    // Hours below 1 go out as 0, so -1 does not become a huge unsigned number; 5 stays 5.
    request.values = {camera, second, day, hour < 1 ? 0u : uint32_t(hour)};
}

void InitMSDeviceInfoRequest(MSValueRequest& request)
{
    request.value = 1;
}

MessageBytes WriteMSRequest(const PacketHeaderB0& header, const MSEmptyRequest&)
{
    return WriteMS(header, 0, [](CPutBuffer&) {});
}

MessageBytes WriteMSRequest(const PacketHeaderB0& header, const MSValueRequest& request)
{
    return WriteMS(header, 4, [&](CPutBuffer& put) { PutU32(put, request.value); });
}

MessageBytes WriteMSRequest(const PacketHeaderB0& header, const MSByteRequest& request)
{
    return WriteMS(header, 1, [&](CPutBuffer& put) { PutU8(put, request.value); });
}

template <size_t N>
MessageBytes WriteMSRequest(const PacketHeaderB0& header, const MSValuesRequest<N>& request)
{
    return WriteMS(header, uint32_t(4 * N), [&](CPutBuffer& put) {
        for (uint32_t value : request.values)
            PutU32(put, value);
    });
}

// The template body is visible in this source file alone, so callers elsewhere link only against
// the sizes instantiated here. Another N needs its own line.
template MessageBytes WriteMSRequest(const PacketHeaderB0&, const MSValuesRequest<2>&);
template MessageBytes WriteMSRequest(const PacketHeaderB0&, const MSValuesRequest<3>&);
template MessageBytes WriteMSRequest(const PacketHeaderB0&, const MSValuesRequest<4>&);

}  // namespace ServerConn
