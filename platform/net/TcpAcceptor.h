#pragma once

// A listening TCP socket; every accepted connection goes to the sink's OnAccept.

#include "NetContext.h"
#include "Network.h"

#include <cstdint>

class QSocketNotifier;

namespace platform::net {

class TcpAcceptor final : public INetAcceptor, public NetObject {
public:
    TcpAcceptor(NetContext& context, INetAcceptorSink* sink);
    ~TcpAcceptor() override;

    uint16_t Listen(uint16_t port, int reserved) override;
    int Close() override;
    void Shutdown() override;
    NetEnd End() const override;

private:
    void OnReadable();

    NetContext& context_;
    INetAcceptorSink* sink_;
    int fd_ = -1;
    bool stopped_ = false;
    QObjectPtr<QSocketNotifier> notifier_;
};

}  // namespace platform::net
