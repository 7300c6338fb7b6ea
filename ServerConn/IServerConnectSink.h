#pragma once

// Connection-state events of a media-server connection or a directory-server session to the
// facade that owns it. The facade may destroy the reporting object inside any of these calls;
// the object touches nothing of its own after the call returns.

#include <cstdint>

namespace ServerConn {
struct DServerLoginInfo;
}

class IServerConnectSink {
public:
    virtual void OnServerClose(int32_t id, int32_t reason) = 0;
    // 0 connected, else failed.
    virtual void OnServerConnect(int32_t id, int32_t result) = 0;
    // Directory-server log-in result with its record (null unless code is 0).
    virtual void OnServerLoginInfo(int32_t id, int32_t code, const ServerConn::DServerLoginInfo* record) = 0;
    // Media-server log-in result: 0 logged in, 2 no such account, 3 wrong password, 4 other.
    virtual void OnServerLogin(int32_t id, int32_t result) = 0;
    virtual void OnServerVerify(int32_t id, uint32_t value, uint32_t kind, const char* text) = 0;

protected:
    ~IServerConnectSink() = default;
};
