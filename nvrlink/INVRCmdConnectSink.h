#pragma once

class CNVRCmdConnect;

// The owner of a connector: one result per race, then the loss of the kept connection.
class INVRCmdConnectSink {
public:
    // 0: a connection is kept; 1: none could be made. The owner may destroy the connector here.
    virtual void OnConnectResult(int result, CNVRCmdConnect* connector) = 0;
    // The kept connection closed (reason as the network library gives it). The owner destroys
    // the connector here.
    virtual void OnConnectClosed(int reason, CNVRCmdConnect* connector) = 0;

protected:
    ~INVRCmdConnectSink() = default;
};
