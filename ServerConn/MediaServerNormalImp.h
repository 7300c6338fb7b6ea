#pragma once

// A media-server session that reaches the server at its own IPv4 address. The command
// connection is raced over TCP, UDP and TCP to port 80 (TCP preferred); each camera's media
// connection is raced again (UDP preferred when asked for) and logged in with the camera key.

#include "CServerConnHelper.h"
#include "MediaServerImp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CMediaServerNormalImp : public CMediaServerImp {
public:
    // An opening that has not produced a connection in this time fails.
    static constexpr uint32_t kMediaOpenLimitMs = 60000;
    static constexpr uint32_t kMediaCheckMs = 1000;

    // Throws ipzero_exception for a host that is no dotted IPv4 address, connnull_exception
    // when no candidate could be started.
    CMediaServerNormalImp(const MSConnectionContext& context, const MSLoginParam& login, uint8_t tryPort80,
                          uint8_t flagA, uint32_t mask);
    ~CMediaServerNormalImp() override;

    int OnConnect(int, INetConnection*) override { return 0; }
    uint32_t GetConnectKind() override { return 1; }
    bool OpenMediaConnection(uint32_t camera, uint8_t transport, uint8_t flag) override;
    bool CloseMediaConnection(uint32_t camera) override;
    uint8_t GetClientType() override { return 2; }
    uint32_t GetSessionValue() override { return 0; }
    void OnReply38(uint32_t, int32_t) override {}
    std::string GetUser() override { return m_user; }
    std::string GetPassword() override { return m_password; }
    bool SetPassword(const char* password) override;

private:
    class CNCCommandSink;
    class CNCMediaSink;

    // Whether a transport may be tried: the mask is 0 or has its bit.
    bool Allows(uint32_t bit) const { return m_mask == 0 || (m_mask & bit) != 0; }
    void OnCommandConnectResult(INetConnection* connection);
    void OnMediaConnectResult(uint32_t camera, INetConnection* connection, uint8_t transport, uint8_t flagB);

    std::string m_user;
    std::string m_password;
    uint32_t m_host = 0;
    uint16_t m_port = 0;
    uint8_t m_tryPort80 = 0;
    uint8_t m_flagA = 0;
    uint32_t m_mask = 0;
    std::shared_ptr<CNCCommandSink> m_commandSink;
    std::shared_ptr<CNCMediaSink> m_mediaSink;
};
