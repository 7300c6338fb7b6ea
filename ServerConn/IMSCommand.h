#pragma once

// The command channel of a media-server client: connections by id, the server's command
// requests, and the events of their replies. Requests answer true when the message was handed
// to the connection, never when the reply arrives. Records passed with an event live only for
// the duration of the call.

#include "ConnectionEndpoint.h"
#include "MSCommandReplies.h"
#include "MSCommandRequests.h"
#include "MSRecordReplies.h"

#include <array>
#include <cstdint>
#include <string>

namespace ServerConn {
class IDServer;
struct MSRouteRecordSingle;
struct MSRouteRecordDirectRelay;
struct MSRouteRecord;
}  // namespace ServerConn

// Host, port and account of a media server reached at its own address.
struct MSLoginParam {
    std::string host;  // dotted IPv4
    uint16_t port = 0;
    std::string user;
    std::string password;
};

// The image source of request 39: the server address as dotted text, its port and texts.
struct MSImageSourceRecord {
    std::string firstText;
    std::string serverAddress;
    uint16_t serverPort = 0;
    std::string user;
    std::string password;
    std::string lastText;
};

// Reply 113: first word always 1, then the server's option value.
struct MSServerOptionRecord {
    uint32_t one = 0;
    uint32_t option = 0;
};

struct MSGroupRecord {
    std::wstring name;
    uint32_t group = 0;
    uint32_t parent = 0;
    uint32_t value = 0;
};

struct MSCameraRecord {
    uint32_t camera = 0;
    uint32_t group = 0;
    std::wstring name;
    std::string serial;
};

// Reply 25, and the per-camera extra record of reply 17.
struct MSQualityRecord {
    uint32_t camera = 0;
    uint16_t value = 0;
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    uint32_t value2 = 0;
};

// Reply 105: a camera and twelve flags from its bits word.
struct MSCameraFlagsRecord {
    uint32_t camera = 0;
    std::array<uint8_t, 12> flags{};
};

class IMSCommandSink {
public:
    virtual void OnConnect(int32_t id, int32_t result) = 0;
    virtual void OnLogin(int32_t id, int32_t result) = 0;
    virtual void OnServerOption(int32_t id, int32_t result, const MSServerOptionRecord* record) = 0;
    virtual void OnClose(int32_t id, int32_t reason) = 0;
    virtual void OnCameraList(int32_t id, int32_t result, uint32_t groupCount, const MSGroupRecord* groups,
                              uint32_t cameraCount, const MSCameraRecord* cameras,
                              const MSQualityRecord* extras) = 0;
    virtual void OnQuality(int32_t id, int32_t result, uint32_t camera, const MSQualityRecord* record) = 0;
    virtual void OnRecordQuality(int32_t id, int32_t result, uint32_t camera,
                                 const ServerConn::MSRecordQuality* record) = 0;
    virtual void OnRecTime(int32_t id, int32_t result, uint32_t count, const ServerConn::MSRecTime* records) = 0;
    virtual void OnRecDate(int32_t id, int32_t result, uint32_t camera, uint32_t dayCount, const uint32_t* days) = 0;
    // hours: 24 bytes, or null on failure.
    virtual void OnRecHour(int32_t id, int32_t result, uint32_t camera, uint32_t day, const uint8_t* hours) = 0;
    // minutes: 60 bytes, or null on failure.
    virtual void OnRecMinu(int32_t id, int32_t result, uint32_t camera, uint32_t day, uint32_t hour,
                           const uint8_t* minutes) = 0;
    virtual void OnReply103(int32_t id, int32_t result) = 0;
    virtual void OnLogAlarm(int32_t id, const ServerConn::MSLogAlarm* record) = 0;
    virtual void OnReply35(int32_t id, const ServerConn::MSNotice35* record) = 0;
    virtual void OnReply107(int32_t id, int32_t result) = 0;
    virtual void OnReply44(int32_t id, int32_t result, uint32_t count, const ServerConn::MSPair* records) = 0;
    virtual void OnLogItems(int32_t id, uint32_t count, const ServerConn::MSLogItem* records) = 0;
    virtual void OnMSExInfo(int32_t id, int32_t result, uint32_t count, const MSCameraFlagsRecord* records) = 0;
    virtual void OnUpdateImage(int32_t id, int32_t result, uint32_t value2, uint32_t value1, uint8_t step) = 0;
    virtual void OnPresetSchedule(int32_t id, uint32_t value, int32_t result,
                                  const ServerConn::MSPresetSchedule* record) = 0;
    virtual void OnAnalyzeResult(int32_t id, const ServerConn::MSAnalyzeResult* record) = 0;
    virtual void OnMSDeviceInfo(int32_t id, int32_t result, const ServerConn::MSDeviceInfo* record) = 0;
    virtual void OnMSDeviceAlarm(int32_t id, int32_t result, const ServerConn::MSDeviceAlarm* record) = 0;
    virtual void OnRedebugInfo(int32_t id, int32_t result, uint32_t camera, const char* text) = 0;

protected:
    ~IMSCommandSink() = default;
};

class IMSCommand {
public:
    // 0xFFFF before the first log-in result or without the connection.
    virtual uint16_t GetProtocolVersion(int32_t id) = 0;
    // 0 unknown, else 1 to 4.
    virtual uint32_t GetServerType(int32_t id) = 0;
    // 1 direct; 0 without the connection.
    virtual uint32_t GetConnectKind(int32_t id) = 0;
    virtual const ServerConn::ConnectionEndpoint* GetCommandEndpoint(int32_t id) = 0;
    virtual const ServerConn::ConnectionEndpoint* GetCommandEndpointEx(int32_t id) = 0;
    virtual bool SetPassword(int32_t id, const char* password) = 0;
    virtual int32_t ConnectFromDServer(const ServerConn::MSRouteRecordSingle* route, ServerConn::IDServer* server,
                                       uint32_t methodMask) = 0;
    virtual int32_t ConnectFromDServerDirectRelay(const ServerConn::MSRouteRecordDirectRelay* route,
                                                  ServerConn::IDServer* server, uint32_t methodMask) = 0;
    virtual int32_t ConnectFromDServerAuto(const ServerConn::MSRouteRecord* route, ServerConn::IDServer* server,
                                           uint32_t methodMask) = 0;
    // mask: 0x80 TCP, 0x100 UDP, 0x200 TCP to port 80, 0 every transport. The new id, or 0.
    virtual int32_t Connect(const MSLoginParam& login, uint8_t tryPort80, uint8_t loginByte, uint32_t mask) = 0;
    virtual bool Disconnect(int32_t id) = 0;
    virtual bool RequestCameraList(int32_t id) = 0;
    virtual bool RequestQuality(int32_t id, uint32_t camera) = 0;
    virtual bool RequestRecordQuality(int32_t id, uint32_t camera) = 0;
    virtual bool RequestRecTime(int32_t id, uint32_t count, const uint32_t* cameras) = 0;
    virtual bool RequestRecDate(int32_t id, uint32_t camera) = 0;
    virtual bool RequestRecHour(int32_t id, uint32_t camera, uint32_t day, uint32_t value) = 0;
    virtual bool RequestRecMinu(int32_t id, uint32_t camera, uint32_t day, int32_t hour, uint32_t value) = 0;
    virtual bool Request102(int32_t id, uint8_t value) = 0;
    virtual bool RequestMSExInfo(int32_t id, uint32_t count, const uint32_t* cameras) = 0;
    virtual bool Request106(int32_t id, uint32_t value) = 0;
    virtual bool Request43(int32_t id, uint32_t count, const ServerConn::MSPair* records) = 0;
    virtual bool RequestUpdateImage(int32_t id, uint32_t camera, uint32_t mode,
                                    const MSImageSourceRecord& source) = 0;
    virtual bool RequestPresetSchedule(int32_t id, uint32_t camera, const ServerConn::MSPresetSchedule& schedule) = 0;
    virtual bool RequestMSDeviceInfo(int32_t id) = 0;
    virtual bool RequestRedebugInfo(int32_t id, uint32_t camera) = 0;
    virtual ~IMSCommand() = default;
    virtual IMSCommandSink* GetSink() = 0;
};
