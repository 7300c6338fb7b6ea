#pragma once

class CNVRCmdIntra;

// The owner of NVR endpoints: the discovery manager, completed by the hub.
// Login results: 0 logged in, 2 answered under another transaction, 3 send failed,
// 4 challenge without data, 5 refused or unreadable.
class INVRIntraMgrSink {
public:
    // 0 connected, otherwise the attempt failed.
    virtual void OnConnectResult(int result, CNVRCmdIntra* endpoint) = 0;
    // The connection of an NVR found by the search was lost.
    virtual void OnConnectionClosed(int reason, CNVRCmdIntra* endpoint) = 0;
    // The NVR is gone; the owner may destroy the endpoint here, which is not touched again.
    virtual void OnOffline(CNVRCmdIntra* endpoint) = 0;
    virtual void OnLoginResult(int result, CNVRCmdIntra* endpoint) = 0;
    virtual void RestartSearch() = 0;

protected:
    ~INVRIntraMgrSink() = default;
};
