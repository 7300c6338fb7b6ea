#pragma once

// A named, restartable timer for server items. It fires every interval until stopped; an item
// that wants one shot stops it in the handler.

#include <cstdint>

class IServerTimer;

class IServerTimerSink {
public:
    virtual void OnServerTimer(IServerTimer* timer, uint32_t param) = 0;

protected:
    ~IServerTimerSink() = default;
};

class IServerTimer {
public:
    virtual void Stop() = 0;
    // The network timer runs with ms & 0x7FFFFFFF; GetInterval answers ms as given.
    virtual void Start(uint32_t ms, uint32_t param) = 0;
    virtual bool IsRunning() const = 0;
    virtual uint32_t GetInterval() const = 0;
    virtual uint32_t GetParam() const = 0;

protected:
    ~IServerTimer() = default;
};

// Null when the timer cannot be made; the sink is not owned.
IServerTimer* CreateServerTimer(IServerTimerSink* sink);
bool DestroyServerTimer(IServerTimer* timer);
