#pragma once

// A media-server session whose connections its user hands in (SetCommandConnection,
// AddMediaConnection) instead of racing them: for tests, fuzz targets and benchmarks that
// drive the session's receive path themselves.

#include "MediaServerImp.h"

#include <string>

class BareSession : public CMediaServerImp {
public:
    using CMediaServerImp::CMediaServerImp;
    int OnConnect(int, INetConnection*) override { return 0; }
    uint32_t GetConnectKind() override { return 1; }
    bool OpenMediaConnection(uint32_t, uint8_t, uint8_t) override { return false; }
    bool CloseMediaConnection(uint32_t) override { return false; }
    uint8_t GetClientType() override { return 2; }
    uint32_t GetSessionValue() override { return 0; }
    void OnReply38(uint32_t, int32_t) override {}
    std::string GetUser() override { return "admin"; }
    std::string GetPassword() override { return "secret"; }
    bool SetPassword(const char*) override { return false; }
};
