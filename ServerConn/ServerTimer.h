#pragma once

#include "IServerTimer.h"
#include "net/Network.h"

// A server item's timer over one network-library timer.
class CServerTimer : public IServerTimer, public INetTimerSink {
public:
    // Throws timernull_exception when the network timer cannot be made.
    explicit CServerTimer(IServerTimerSink* sink);
    ~CServerTimer() override;
    CServerTimer(const CServerTimer&) = delete;
    CServerTimer& operator=(const CServerTimer&) = delete;

    void Stop() override;
    void Start(uint32_t ms, uint32_t param) override;
    bool IsRunning() const override { return m_bRunning; }
    uint32_t GetInterval() const override { return m_interval; }
    uint32_t GetParam() const override { return m_param; }

    int OnTimer(uintptr_t parameter, INetTimer* timer) override;

private:
    bool m_bRunning = false;
    uint32_t m_interval = 0;
    uint32_t m_param = 0;
    IServerTimerSink* m_pSink = nullptr;
    INetTimer* m_pTimer = nullptr;
};
