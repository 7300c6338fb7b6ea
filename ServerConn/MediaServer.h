#pragma once

// The media-server client facade: the four channels and the connections they name by id.

#include "IMediaServer.h"
#include "IServerConnectSink.h"
#include "MSConnectionContext.h"

#include <cstdint>
#include <map>
#include <memory>

class CMediaServerImp;
class CMSCommand;
class CMSMedia;
class CMSOnlineCmd;
class CMSIntraCmd;

class CMediaServer : public IMediaServer, public IServerConnectSink {
public:
    CMediaServer(IMSCommandSink* command, IMSMediaSink* media, IMSOnlineCmdSink* online, IMSIntraCmdSink* intra);
    ~CMediaServer() override;
    CMediaServer(const CMediaServer&) = delete;
    CMediaServer& operator=(const CMediaServer&) = delete;

    IMSCommand* GetCommand() override;
    const IMSCommand* GetCommand() const override;
    IMSMedia* GetMedia() override;
    const IMSMedia* GetMedia() const override;
    IMSOnlineCmd* GetOnlineCmd() override;
    const IMSOnlineCmd* GetOnlineCmd() const override;
    IMSIntraCmd* GetIntraCmd() override;
    const IMSIntraCmd* GetIntraCmd() const override;

    void OnServerClose(int32_t id, int32_t reason) override;
    void OnServerConnect(int32_t id, int32_t result) override;
    void OnServerLoginInfo(int32_t, int32_t, const ServerConn::DServerLoginInfo*) override {}
    void OnServerLogin(int32_t id, int32_t result) override;
    void OnServerVerify(int32_t, uint32_t, uint32_t, const char*) override {}

    CMediaServerImp* FindConnection(int32_t id) const;
    void AddConnection(int32_t id, CMediaServerImp* connection);
    // Takes the connection out of the map at once; one that is inside its own callback is freed
    // when that callback returns.
    void RemoveConnection(int32_t id);
    // The next connection id: from 1, never reused.
    int32_t NextConnectionId() { return ++m_lastId; }
    MSConnectionContext MakeContext(int32_t id);
    // Closes every connection and forgets the caller's sinks: the facade says nothing more, and
    // waits only to be freed.
    void Retire();

private:
    std::unique_ptr<CMSCommand> m_pCommand;
    std::unique_ptr<CMSMedia> m_pMedia;
    std::unique_ptr<CMSOnlineCmd> m_pOnlineCmd;
    std::unique_ptr<CMSIntraCmd> m_pIntraCmd;
    std::map<int32_t, CMediaServerImp*> m_connections;
    int32_t m_lastId = 0;
};
