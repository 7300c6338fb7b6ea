#pragma once

// Records that server items hand out. They live as long as the item that holds them, unless
// an operation says otherwise.

#include "ServerConn/ConnectionEndpoint.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ServerConn {
struct MSDeviceAlarm; // device alarm of a media server: flag word, camera number, data
} // namespace ServerConn

namespace ServerMan {

// Endpoint of a connection as the server-connection library reports it.
using EndpointRecordA = ServerConn::ConnectionEndpoint;

// The same endpoint as the managers hand it to the application.
struct EndpointRecordW {
    std::wstring host;
    std::uint16_t port = 0;
    std::uint32_t transport = 0;
};

// Host and port a server was added with.
struct ServerAddress {
    std::wstring host;
    std::uint16_t port = 0;
};

// Protocol version of a media server's log-in.
struct ServerLoginInfo {
    std::uint32_t version = 0;
    std::uint32_t reserved = 0;
};

// Log-in option record: bit 0 of the mask says the values are valid; for a media server the
// first value holds its option bits, for a directory server the account's rights word.
struct DServerLoginOption {
    std::uint32_t mask = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// What a directory server asks to have verified (an SMS check).
struct DServerVerifyInfo {
    std::uint32_t value = 0;
    std::uint16_t kind = 0;
    std::string text;
};

// Device information of a media server.
struct MSDeviceInfoRecord {
    std::uint32_t version = 0;
    std::uint16_t mainType = 0;
    std::uint16_t subType = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs; // only for version 1, 2.1
};

// Result of a media server's analysis, as its two words.
struct AnalyzeResultRecord {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct DServerConnParam; // connect parameters of a media server behind a directory server

} // namespace ServerMan
