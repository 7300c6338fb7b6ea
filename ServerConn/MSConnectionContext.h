#pragma once

#include <cstdint>

class CMediaServer;
class IServerConnectSink;
class IMSCommandSink;
class IMSMediaSink;
class ICameraCommandSink;
class IIntraCommandSink;

// What a media-server connection reports to: its id (the first argument of every event), the
// owning facade and the sinks of the facade's channels (each may be null: its events drop).
struct MSConnectionContext {
    int32_t id = 0;
    CMediaServer* server = nullptr;
    IServerConnectSink* connectSink = nullptr;
    IMSCommandSink* commandSink = nullptr;
    IMSMediaSink* mediaSink = nullptr;
    ICameraCommandSink* cameraSink = nullptr;
    IIntraCommandSink* intraSink = nullptr;
};
