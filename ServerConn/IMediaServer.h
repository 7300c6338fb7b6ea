#pragma once

// The media-server client facade: one object per server item, with its four channels. Every
// channel operation names its connection by the id that a connect operation returned (from 1,
// never reused; 0 means none).

#include "IMSCommand.h"
#include "IMSIntraCmd.h"
#include "IMSMedia.h"
#include "IMSOnlineCmd.h"

class IMediaServer {
public:
    virtual IMSCommand* GetCommand() = 0;
    virtual const IMSCommand* GetCommand() const = 0;
    virtual IMSMedia* GetMedia() = 0;
    virtual const IMSMedia* GetMedia() const = 0;
    virtual IMSOnlineCmd* GetOnlineCmd() = 0;
    virtual const IMSOnlineCmd* GetOnlineCmd() const = 0;
    virtual IMSIntraCmd* GetIntraCmd() = 0;
    virtual const IMSIntraCmd* GetIntraCmd() const = 0;
    virtual ~IMediaServer() = default;
};

// Sinks are not owned and may be null. The facade and everything it makes run on the calling
// thread, which must drive the network library.
IMediaServer* CreateMediaServer(IMSCommandSink* command, IMSMediaSink* media, IMSOnlineCmdSink* online,
                                IMSIntraCmdSink* intra);
// False, doing nothing, unless the object is a facade made by CreateMediaServer. May be called
// from inside one of the facade's own events: the facade then says nothing more and is freed
// once that event has returned.
bool DestroyMediaServer(IMediaServer* server);
