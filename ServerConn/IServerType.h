#pragma once

// Finds out what kind of server answers at an address: a media server (17) or a directory
// server (19), trying both log-ins at once over the transport that wins the race.

#include <cstdint>

class IServerTypeSink {
public:
    // The probe's inputs (absent texts as empty), the result and the transport (1 TCP, 2 UDP,
    // 0 none). Results: 17 media server, 19 directory server, 1 no connection, 2 no such
    // account (or a user name too long), 3 wrong password, 4 no or no readable answer within
    // a minute, 5 and 6 directory-server results 26 and 27.
    virtual void OnServerType(const char* host, uint16_t port, const char* user, const char* password,
                              int32_t result, uint32_t transport) = 0;

protected:
    ~IServerTypeSink() = default;
};

class IServerType {
public:
    // Texts may be null; mask as for connections (0x80 TCP, 0x100 UDP, 0x200 port 80, 0 all).
    // A probe that cannot start reports result 1 before Probe returns.
    virtual void Probe(const char* host, uint16_t port, const char* user, const char* password, uint8_t tryPort80,
                       uint32_t mask) = 0;
    virtual ~IServerType() = default;
};

IServerType* CreateServerType(IServerTypeSink* sink);
// False, doing nothing, unless the object came from CreateServerType.
bool DestroyServerType(IServerType* probe);
