/*
 * Sends a request in two steps: an Init function fills a plain struct, then an Encode function
 * serialises it behind a ready-made header and passes it to the connection. The per-message names
 * are constant function pointers to a few shared functions. Messages with the same body therefore
 * have identical types, and the compiler cannot notice an Init, an Encode and a header that belong
 * to different commands. The command number travels in the PacketHeaderB0 alone, so the caller
 * must build the header that fits the name.
 */
#pragma once

// Media-server requests whose body is empty or a few fixed values. One encoder serves each
// body shape (the header names the command); the names below are the ones the connections
// use, one per message, so that every request reads as its own operation at the call site.

#include "MessageBytes.h"
#include "PacketHeaderB0.h"

#include <array>
#include <cstdint>

// Declared outside ServerConn on purpose of lookup: inside the namespace this would name a
// different type. The pointer is merely passed on here, so the full definition is not needed.
class INetConnection;

namespace ServerConn {

// Carries no data; its type selects the WriteMSRequest overload that writes the header alone.
struct MSEmptyRequest {};

struct MSValueRequest {
    uint32_t value = 0;
};

// Kept apart from MSValueRequest because the type decides the width on the wire: 1 byte here, 4
// there.
struct MSByteRequest {
    uint8_t value = 0;
};

// N values are written in array order as 4 bytes each, so N = 3 makes a 12-byte body.
template <size_t N>
struct MSValuesRequest {
    std::array<uint32_t, N> values{};
};

void InitMSEmptyRequest(MSEmptyRequest& request);
// The pointers below are deduced with auto from these Init names, which works only while each name
// has a single function. An overload added here would make those initialisers ambiguous.
void InitMSValueRequest(MSValueRequest& request, uint32_t value);
void InitMSByteRequest(MSByteRequest& request, uint8_t value);
void InitMSSwitchRequest(MSValueRequest& request, bool on);  // 1 when on, else 0
void InitMSTwoValuesRequest(MSValuesRequest<2>& request, uint32_t first, uint32_t second);
void InitMSThreeValuesRequest(MSValuesRequest<3>& request, uint32_t first, uint32_t second, uint32_t third);
// The parameter order is also the wire order; an hour below 1 is stored as 0.
void InitMSRecMinuRequest(MSValuesRequest<4>& request, uint32_t camera, uint32_t second, uint32_t day, int32_t hour);

MessageBytes WriteMSRequest(const PacketHeaderB0& header, const MSEmptyRequest& request);
MessageBytes WriteMSRequest(const PacketHeaderB0& header, const MSValueRequest& request);
MessageBytes WriteMSRequest(const PacketHeaderB0& header, const MSByteRequest& request);
// Defined in the source file and instantiated there for N = 2, 3 and 4. Any other N compiles
// against this declaration but fails to link.
template <size_t N>
MessageBytes WriteMSRequest(const PacketHeaderB0& header, const MSValuesRequest<N>& request);

// Overload resolution on Request picks the encoder, so a new body shape needs just a struct and a
// WriteMSRequest overload. The result is whatever SendMessageBytes returns.
template <class Request>
int SendMSRequest(INetConnection* connection, const PacketHeaderB0& header, const Request& request)
{
    return SendMessageBytes(connection, WriteMSRequest(header, request));
}

// Command connection: 16 camera list, 112 after a log-in, 122 device information (value 1),
// 24 quality, 100 record quality, 128 debug information, 106, 37 relay check.
// Recording: 33 recorded days, 20 recorded hours, 22 recorded minutes, 102 alarm subscription.
// Media connection: 48 buffer reset, 52 close, 54, 56, 66, 58 and 110 switches, 60, 68, 69,
// 62, 108, 98.
inline constexpr auto InitMSCameraListRequest = InitMSEmptyRequest;
inline constexpr auto EncodeMSCameraListRequest = SendMSRequest<MSEmptyRequest>;
inline constexpr auto InitMSLoginDone = InitMSEmptyRequest;
inline constexpr auto EncodeMSLoginDone = SendMSRequest<MSEmptyRequest>;
// A real function instead of a pointer, because it takes no value from the caller and sets the
// fixed one itself.
void InitMSDeviceInfoRequest(MSValueRequest& request);
inline constexpr auto EncodeMSDeviceInfoRequest = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSQualityRequest = InitMSValueRequest;
inline constexpr auto EncodeMSQualityRequest = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRecordQualityRequest = InitMSValueRequest;
inline constexpr auto EncodeMSRecordQualityRequest = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRedebugInfoRequest = InitMSValueRequest;
inline constexpr auto EncodeMSRedebugInfoRequest = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRequest106 = InitMSValueRequest;
inline constexpr auto EncodeMSRequest106 = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRequest37 = InitMSValueRequest;
inline constexpr auto EncodeMSRequest37 = SendMSRequest<MSValueRequest>;

inline constexpr auto InitMSRecDateRequest = InitMSValueRequest;
inline constexpr auto EncodeMSRecDateRequest = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRecHourRequest = InitMSThreeValuesRequest;
inline constexpr auto EncodeMSRecHourRequest = SendMSRequest<MSValuesRequest<3>>;
// There is no Init pointer to go with this one: InitMSRecMinuRequest above is already a function
// of its own, as it adjusts the hour.
inline constexpr auto EncodeMSRecMinuRequest = SendMSRequest<MSValuesRequest<4>>;
inline constexpr auto InitMSRequest102 = InitMSByteRequest;
inline constexpr auto EncodeMSRequest102 = SendMSRequest<MSByteRequest>;

inline constexpr auto InitMSResetBufferRequest = InitMSValueRequest;
inline constexpr auto EncodeMSResetBufferRequest = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSMediaClose = InitMSEmptyRequest;
inline constexpr auto EncodeMSMediaClose = SendMSRequest<MSEmptyRequest>;
inline constexpr auto InitMSRequest54 = InitMSEmptyRequest;
inline constexpr auto EncodeMSRequest54 = SendMSRequest<MSEmptyRequest>;
inline constexpr auto InitMSRequest56 = InitMSEmptyRequest;
inline constexpr auto EncodeMSRequest56 = SendMSRequest<MSEmptyRequest>;
inline constexpr auto InitMSRequest66 = InitMSEmptyRequest;
inline constexpr auto EncodeMSRequest66 = SendMSRequest<MSEmptyRequest>;
// The pointer keeps the bool parameter, so an integer argument is first reduced to true or false:
// passing 5 sends 1. The body is still a 4-byte value, hence the MSValueRequest encoder.
inline constexpr auto InitMSRequest58 = InitMSSwitchRequest;
inline constexpr auto EncodeMSRequest58 = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRequest110 = InitMSSwitchRequest;
inline constexpr auto EncodeMSRequest110 = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRequest60 = InitMSByteRequest;
inline constexpr auto EncodeMSRequest60 = SendMSRequest<MSByteRequest>;
inline constexpr auto InitMSRequest68 = InitMSByteRequest;
inline constexpr auto EncodeMSRequest68 = SendMSRequest<MSByteRequest>;
inline constexpr auto InitMSRequest69 = InitMSByteRequest;
inline constexpr auto EncodeMSRequest69 = SendMSRequest<MSByteRequest>;
inline constexpr auto InitMSRequest62 = InitMSValueRequest;
inline constexpr auto EncodeMSRequest62 = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRequest108 = InitMSValueRequest;
inline constexpr auto EncodeMSRequest108 = SendMSRequest<MSValueRequest>;
inline constexpr auto InitMSRequest98 = InitMSTwoValuesRequest;
inline constexpr auto EncodeMSRequest98 = SendMSRequest<MSValuesRequest<2>>;

}  // namespace ServerConn
