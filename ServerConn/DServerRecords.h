#pragma once

// The records a directory-server session hands to its caller: the log-in information, the
// entries of the directory lists and the routes to media servers. Every record of an event
// lives only for the duration of that event.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ServerConn {

enum DServerLoginInfoBits : uint32_t {
    kLoginInfoAddress = 1u << 0,
    kLoginInfoFlag0 = 1u << 1,
    kLoginInfoFlag15 = 1u << 2,
    kLoginInfoVerify = 1u << 3,
    kLoginInfoText = 1u << 4,
    kLoginInfoExtra1 = 1u << 5,
    kLoginInfoExtra2 = 1u << 6,
};

constexpr uint16_t kDServerVerifyKind = 3571;

// Every field is zero or empty unless its bit is set in `flags`.
struct DServerLoginInfo {
    uint32_t flags = 0;
    uint32_t reportedAddress = 0;  // host order: the client as the server sees it
    uint16_t reportedPort = 0;
    uint32_t flagBit0 = 0;   // bit 0 of the result's flag word
    uint32_t flagBit15 = 0;  // bit 15 of that word
    uint32_t verifyValue = 0;
    uint16_t verifyKind = 0;
    std::string verifyText;  // of the 17-byte field, up to its first zero byte
    std::string serverText;  // of the 40-byte field, likewise
    uint32_t extra1 = 0;
    uint32_t extra2 = 0;
};

// Reply 113.
struct DServerDeviceRecord {
    uint32_t id = 0;  // 0 when the device-ID text gives no number
    uint32_t deviceNumber = 0;
    std::string deviceId;
    std::wstring name;
    bool online = false;
};

// Replies 35, 110, 122 and 123.
struct DServerCameraRecord {
    uint32_t cameraNumber = 0;
    std::wstring name;
    std::string deviceId;
};

// Reply 67.
struct DServerReply67Record {
    uint32_t value = 0;
    std::wstring name;
    std::string deviceId;
};

struct MSAddressRecord {
    std::string address;
    std::vector<std::string> addresses;  // further addresses
    std::array<uint16_t, 8> ports{};
    uint16_t flags = 0;
    std::string user;
    std::string password;
};

enum ClientNetFlags : uint16_t {
    kClientSameAddress = 1,  // the server sees the client under one of its own addresses
    kClientOverUdp = 2,
};

// The client's own network situation, copied into every route record.
struct ClientNetRecord {
    std::string reportedAddress;
    std::vector<std::string> localAddresses;
    // The two media ports: over UDP the listener TCP port, then the reported port; over TCP
    // the reported port, then the listener UDP port.
    uint16_t mediaPort1 = 0;
    uint16_t mediaPort2 = 0;
    uint16_t listenerTcpPort = 0;
    uint16_t listenerUdpPort = 0;
    uint16_t flags = 0;
    uint16_t port80Bits = 0;  // bit 0 the session runs on port 80, bit 1 it was asked to try it
};

// Reply 35.
struct MSRouteRecord {
    uint32_t mediaServerId = 0;
    MSAddressRecord address;
    ClientNetRecord client;
    std::vector<DServerCameraRecord> cameras;
};

// Reply 110.
struct MSRouteRecordSingle {
    uint32_t mediaServerId = 0;
    MSAddressRecord address;
    ClientNetRecord client;
    uint32_t camera = 0;
};

// Replies 122 and 123.
struct MSRouteRecordDirectRelay {
    uint32_t mediaServerId = 0;
    MSAddressRecord direct;
    MSAddressRecord relay;
    ClientNetRecord client;
    DServerCameraRecord camera;
};

// Reply 118.
struct DServerStatusRecord {
    uint32_t deviceNumber = 0;
    std::string deviceId;
    uint32_t state = 0;  // 112..116
};

// Reply 88.
struct DServerFlagRecord {
    uint32_t deviceNumber = 0;
    std::string deviceId;
    std::array<uint8_t, 18> flags{};
};

// Reply 100.
struct DServerReply100Record {
    std::wstring text;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

// Reply 102.
struct DServerReply102Record {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

}  // namespace ServerConn
