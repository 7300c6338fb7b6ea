/*
 * Wraps one network timer and passes its ticks to a sink, together with the timer object and its
 * parameter. Each instance holds one reference on the network library from construction to
 * destruction. A tick does not change the running flag; only Stop clears it.
 */
#include "ServerTimer.h"

#include "NetworkStartup.h"
#include "ServerConnExceptions.h"

CServerTimer::CServerTimer(IServerTimerSink* sink) : m_pSink(sink)
{
    ServerConn::NetworkAddRef();
    m_pTimer = CreateNetTimer(this);
    if (m_pTimer == nullptr) {
        // The destructor does not run when a constructor throws, so the reference is given back
        // here.
        ServerConn::NetworkRelease();
        throw ServerConn::timernull_exception();
    }
    Stop();
}

CServerTimer::~CServerTimer()
{
    Stop();
    NetworkDestroyTimer(m_pTimer);
    m_pTimer = nullptr;
    ServerConn::NetworkRelease();
}

void CServerTimer::Stop()
{
    m_bRunning = false;
    m_interval = 0;
    m_param = 0;
    if (m_pTimer != nullptr)
        m_pTimer->Stop();
}

void CServerTimer::Start(uint32_t ms, uint32_t param)
{
    m_bRunning = true;
    m_interval = ms;
    m_param = param;
    // The top bit is masked off for the network timer only; GetInterval still returns ms unmasked.
    m_pTimer->Start(ms & 0x7FFFFFFF, param);
}

int CServerTimer::OnTimer(uintptr_t parameter, INetTimer*)
{
    if (m_pSink != nullptr)
        m_pSink->OnServerTimer(this, uint32_t(parameter));
    return 0;
}

IServerTimer* CreateServerTimer(IServerTimerSink* sink)
{
    try {
        return new CServerTimer(sink);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool DestroyServerTimer(IServerTimer* timer)
{
    auto* serverTimer = dynamic_cast<CServerTimer*>(timer);
    if (serverTimer == nullptr)
        return false;
    delete static_cast<INetTimerSink*>(serverTimer);
    return true;
}
