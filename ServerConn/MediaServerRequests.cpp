// The requests of a media-server session: each one message of one segment, on the command
// connection or on a camera's media connection.

#include "AddressHelpers.h"
#include "MediaServerImp.h"
#include "MSCommandRequests.h"
#include "MSMediaRequests.h"
#include "MSRequestHeader.h"
#include "MSSimpleRequests.h"
#include "platform/net/LocalAddresses.h"

using namespace ServerConn;

namespace {

// Returned by value so a call can build its one-number request in place; the temporary lives until
// the encoder it is passed to has returned.
MSValueRequest Value(uint32_t value)
{
    MSValueRequest request;
    InitMSValueRequest(request, value);
    return request;
}

MSByteRequest Byte(uint8_t value)
{
    MSByteRequest request;
    InitMSByteRequest(request, value);
    return request;
}

}  // namespace

// Calls send at once, on the caller's stack, which is why the request methods can capture their
// arguments by reference. True means only that a command connection existed and send returned: its
// result is dropped, and an exception thrown while encoding passes through to the caller.
template <class Send>
bool CMediaServerImp::SendOnCommand(Send&& send)
{
    if (m_pCommand == nullptr)
        return false;
    send(m_pCommand);
    return true;
}

// The media counterpart of SendOnCommand: the camera selects the connection, and false means
// FindMedia has no record for it, in which case send is not run.
template <class Send>
bool CMediaServerImp::SendOnMedia(uint32_t camera, Send&& send)
{
    MediaConnRecord* record = FindMedia(camera);
    if (record == nullptr)
        return false;
    send(record->connection);
    return true;
}

bool CMediaServerImp::RequestCameraList()
{
    return SendOnCommand([](INetConnection* c) {
        MSEmptyRequest request;
        InitMSCameraListRequest(request);
        EncodeMSCameraListRequest(c, MSRequestHeader(16), request);
    });
}

// A null cameras pointer counts as an empty list whatever count says, and the request is still
// sent.
bool CMediaServerImp::RequestRecTime(uint32_t count, const uint32_t* cameras)
{
    return SendOnCommand([&](INetConnection* c) {
        MSCameraListParam param;
        InitMSRecTimeRequest(param, std::span<const uint32_t>(cameras, cameras != nullptr ? count : 0));
        EncodeMSRecTimeRequest(c, MSRequestHeader(18), param);
    });
}

bool CMediaServerImp::RequestRecHour(uint32_t a, uint32_t b, uint32_t c)
{
    // The connection is not called c here, since that name would hide the third value inside the
    // lambda.
    return SendOnCommand([&](INetConnection* connection) {
        MSValuesRequest<3> request;
        InitMSRecHourRequest(request, a, b, c);
        EncodeMSRecHourRequest(connection, MSRequestHeader(20), request);
    });
}

bool CMediaServerImp::RequestRecMinu(uint32_t camera, uint32_t day, int32_t hour, uint32_t value)
{
    return SendOnCommand([&](INetConnection* c) {
        MSValuesRequest<4> request;
        // The argument order differs from this method's own: value comes before day and hour. All
        // four are plain integers, so a swapped pair would still compile.
        InitMSRecMinuRequest(request, camera, value, day, hour);
        EncodeMSRecMinuRequest(c, MSRequestHeader(22), request);
    });
}

bool CMediaServerImp::RequestQuality(uint32_t camera)
{
    return SendOnCommand([&](INetConnection* c) { EncodeMSQualityRequest(c, MSRequestHeader(24), Value(camera)); });
}

// The length is passed on with its full 32 bits, so there is no limit here like the one in
// SendIntraCommand.
bool CMediaServerImp::SendCameraCommand(uint32_t camera, const uint8_t* bytes, uint32_t length)
{
    return SendOnCommand([&](INetConnection* c) {
        MSCommandEnvelope envelope;
        InitMSCameraCommand(envelope, camera, length, bytes);
        EncodeMSCameraCommand(c, MSRequestHeader(32), envelope);
    });
}

bool CMediaServerImp::RequestRecDate(uint32_t camera)
{
    return SendOnCommand([&](INetConnection* c) { EncodeMSRecDateRequest(c, MSRequestHeader(33), Value(camera)); });
}

bool CMediaServerImp::RequestUpdateImage(uint32_t camera, uint32_t mode, const MSImageSourceRecord& source)
{
    return SendOnCommand([&](INetConnection* c) {
        MSUpdateImageParam param;
        // The mode goes before the camera, the reverse of this method's parameters; both are
        // uint32_t, so the compiler would not notice an exchange. The server address is converted
        // from its string first, while the other source fields are passed as they stand.
        InitMSUpdateImageRequest(param, mode, camera, source.firstText, IpStringToHostLong(source.serverAddress),
                                 source.serverPort, source.user, source.password, source.lastText);
        EncodeMSUpdateImageRequest(c, MSRequestHeader(39), param);
    });
}

// False has two causes: the schedule was refused by the init, which is tested before the
// connection is looked at, or there is no command connection.
bool CMediaServerImp::RequestPresetSchedule(uint32_t camera, const MSPresetSchedule& schedule)
{
    MSPresetSchedule request;
    if (!InitMSPresetScheduleRequest(request, schedule))
        return false;
    // Assigned after the init, so the camera replaces whatever value the init left from the
    // caller's schedule.
    request.value = camera;
    return SendOnCommand([&](INetConnection* c) { EncodeMSPresetScheduleRequest(c, MSRequestHeader(41), request); });
}

// With null records the list stays empty even if count is 3, and the message still goes out.
bool CMediaServerImp::Request43(uint32_t count, const MSPair* records)
{
    MSPairListParam param;
    if (records != nullptr)
        param.pairs.assign(records, records + count);  // copied before anything is sent
    return SendOnCommand([&](INetConnection* c) { EncodeMSRequest43(c, MSRequestHeader(43), param); });
}

bool CMediaServerImp::RequestRecordQuality(uint32_t camera)
{
    return SendOnCommand([&](INetConnection* c) { EncodeMSRecordQualityRequest(c, MSRequestHeader(100), Value(camera)); });
}

bool CMediaServerImp::Request102(uint8_t value)
{
    return SendOnCommand([&](INetConnection* c) { EncodeMSRequest102(c, MSRequestHeader(102), Byte(value)); });
}

bool CMediaServerImp::RequestMSExInfo(uint32_t count, const uint32_t* cameras)
{
    return SendOnCommand([&](INetConnection* c) {
        MSCameraListParam param;
        // The count is forced to 0 for a null pointer, so the init is not given a length without
        // an array behind it.
        InitMSExInfoRequest(param, cameras != nullptr ? count : 0, cameras);
        EncodeMSExInfoRequest(c, MSRequestHeader(104), param);
    });
}

bool CMediaServerImp::Request106(uint32_t value)
{
    return SendOnCommand([&](INetConnection* c) { EncodeMSRequest106(c, MSRequestHeader(106), Value(value)); });
}

bool CMediaServerImp::SendIntraCommand(uint32_t target, const uint8_t* bytes, uint32_t length)
{
    // The envelope takes a 16-bit length. Without this test the cast below would wrap: 65536 would
    // become 0, and 70000 would become 4464.
    if (length > 0xFFFF)
        return false;
    return SendOnCommand([&](INetConnection* c) {
        MSIntraEnvelope envelope;
        InitMSIntraCommand(envelope, target, uint16_t(length), bytes);
        EncodeMSIntraCommand(c, MSRequestHeader(121), envelope);
    });
}

bool CMediaServerImp::RequestMSDeviceInfo()
{
    return SendOnCommand([](INetConnection* c) {
        MSValueRequest request;
        InitMSDeviceInfoRequest(request);
        EncodeMSDeviceInfoRequest(c, MSRequestHeader(122), request);
    });
}

bool CMediaServerImp::RequestRedebugInfo(uint32_t camera)
{
    return SendOnCommand([&](INetConnection* c) { EncodeMSRedebugInfoRequest(c, MSRequestHeader(128), Value(camera)); });
}

// The camera only picks the connection; the body carries the size alone. Requests on the shared
// command connection have to name the camera in the body instead.
bool CMediaServerImp::RequestResetBuffer(uint32_t camera, uint32_t size)
{
    return SendOnMedia(camera, [&](INetConnection* c) { EncodeMSResetBufferRequest(c, MSRequestHeader(48), Value(size)); });
}

bool CMediaServerImp::RequestMediaOpen(uint32_t camera, const MSMediaOpenRecord& r, uint8_t flag)
{
    return SendOnMedia(camera, [&](INetConnection* c) {
        MSStreamRequest request;
        // The local addresses are read anew for each open, and only once the camera's connection
        // has been found.
        const std::vector<uint32_t> local = platform::LocalIPv4Addresses();
        InitMSMediaOpenRequest(request, r.streamKind, r.attribute, r.speed, r.fromSeconds, r.fromMicros, r.toSeconds,
                               r.toMicros, flag != 0, local);
        EncodeMSMediaOpenRequest(c, MSRequestHeader(50), request);
    });
}

bool CMediaServerImp::RequestPlaybackOpen(uint32_t camera, const MSMediaOpenRecord& r,
                                          const MSPositionRecord& position, uint8_t flag)
{
    return SendOnMedia(camera, [&](INetConnection* c) {
        MSStreamRequest request;
        const std::vector<uint32_t> local = platform::LocalIPv4Addresses();
        // Takes the same arguments as the media open, with the position's seconds and micros
        // placed between the end time and the flag.
        InitMSPlaybackOpenRequest(request, r.streamKind, r.attribute, r.speed, r.fromSeconds, r.fromMicros,
                                  r.toSeconds, r.toMicros, position.seconds, position.micros, flag != 0, local);
        EncodeMSPlaybackOpenRequest(c, MSRequestHeader(96), request);
    });
}

bool CMediaServerImp::RequestMediaClose(uint32_t camera)
{
    MediaConnRecord* record = FindMedia(camera);
    // The segments are cleared before the close is encoded, so they are gone even if the encoding
    // throws. An unknown camera skips this step, and SendOnMedia then returns false.
    if (record != nullptr)
        record->segments.Clear();
    return SendOnMedia(camera, [](INetConnection* c) {
        MSEmptyRequest request;
        InitMSMediaClose(request);
        EncodeMSMediaClose(c, MSRequestHeader(52), request);
    });
}

// Serves commands without a body. The caller supplies the command number, and nothing here checks
// that it belongs to such a command; the same holds for the three methods below.
bool CMediaServerImp::RequestMediaEmpty(uint32_t camera, uint8_t command)
{
    return SendOnMedia(camera, [&](INetConnection* c) {
        MSEmptyRequest request;
        InitMSEmptyRequest(request);
        SendMSRequest(c, MSRequestHeader(command), request);
    });
}

bool CMediaServerImp::RequestMediaSwitch(uint32_t camera, uint8_t command, uint8_t flag)
{
    return SendOnMedia(camera, [&](INetConnection* c) {
        MSValueRequest request;
        // Any nonzero flag becomes true, so 2 switches the same way as 1.
        InitMSSwitchRequest(request, flag != 0);
        SendMSRequest(c, MSRequestHeader(command), request);
    });
}

bool CMediaServerImp::RequestMediaByte(uint32_t camera, uint8_t command, uint8_t value)
{
    return SendOnMedia(camera, [&](INetConnection* c) { SendMSRequest(c, MSRequestHeader(command), Byte(value)); });
}

// Sends a 32-bit value where RequestMediaByte sends a single byte; the choice between them fixes
// the size of the body for the command.
bool CMediaServerImp::RequestMediaValue(uint32_t camera, uint8_t command, uint32_t value)
{
    return SendOnMedia(camera, [&](INetConnection* c) { SendMSRequest(c, MSRequestHeader(command), Value(value)); });
}

// Does its own lookup instead of using SendOnMedia, because the mode depends on the record's flags
// as well as on the connection. Both options are set before the message goes out, the reset first
// and the mode after it.
bool CMediaServerImp::Request69(uint32_t camera, uint8_t flag)
{
    MediaConnRecord* record = FindMedia(camera);
    if (record == nullptr)
        return false;
    INetConnection* c = record->connection;
    c->SetOption(NET_OPT_MEDIA_MODE_RESET, nullptr);
    uint32_t mode = 2;
    // Mode 0 needs both the caller's flag and flagB. Otherwise flagA gives 1, and 2 remains if
    // neither applies. With flag 1, flagB 0 and flagA 1 the mode is 1; with flag 0, flagB has no
    // effect.
    if (flag != 0 && record->flagB != 0)
        mode = 0;
    else if (record->flagA != 0)
        mode = 1;
    c->SetOption(NET_OPT_MEDIA_MODE, &mode);
    // The peer is told only whether mode 0 was chosen: byte 1 for mode 0, byte 0 for both 1 and 2.
    EncodeMSRequest69(c, MSRequestHeader(69), Byte(mode == 0 ? 1 : 0));
    return true;
}

bool CMediaServerImp::Request98(uint32_t camera, const MSValuePairRecord& values)
{
    return SendOnMedia(camera, [&](INetConnection* c) {
        MSValuesRequest<2> request;
        InitMSRequest98(request, values.first, values.second);
        EncodeMSRequest98(c, MSRequestHeader(98), request);
    });
}

// Unlike the other requests, this one goes out under a PacketHeaderC0 rather than an
// MSRequestHeader.
bool CMediaServerImp::RequestMediaControlC0(uint32_t camera, uint32_t valueA, uint32_t valueB)
{
    return SendOnMedia(camera, [&](INetConnection* c) {
        // Shifting puts the high byte first on any host: 0x01020304 becomes 01 02 03 04. The array
        // outlives the encode call, so param may refer to it.
        const uint8_t bytes[8] = {uint8_t(valueA >> 24), uint8_t(valueA >> 16), uint8_t(valueA >> 8), uint8_t(valueA),
                                  uint8_t(valueB >> 24), uint8_t(valueB >> 16), uint8_t(valueB >> 8), uint8_t(valueB)};
        PacketHeaderC0 header;
        InitPacketHeaderC0(header, 1);
        MSMediaControlParam param;
        InitMSMediaControlC0(param, bytes, sizeof bytes);
        EncodeMSMediaControlC0(c, header, param);
    });
}
