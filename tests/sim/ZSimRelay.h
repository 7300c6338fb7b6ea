#pragma once

// The relay role of the simulated media server: each connection it takes is paired with a
// connection of the same transport to the relayed server, and every message is passed on both
// ways as it came (media messages as media). What comes in from the client before the onward
// connection is up waits for it. Either end closing closes the pair. The requests passing
// towards the relayed server are recorded in the relay's own state.

#include "ZSimState.h"
#include "platform/net/Network.h"

#include <memory>
#include <vector>

namespace zsim {

class ZSimRelay {
public:
    explicit ZSimRelay(ZState& state);
    ~ZSimRelay();
    ZSimRelay(const ZSimRelay&) = delete;
    ZSimRelay& operator=(const ZSimRelay&) = delete;

    // Takes an accepted connection and opens its onward connection; closes it when that fails.
    void Take(INetConnection* client, bool udp);
    size_t PipeCount() const { return pipes_.size(); }
    void DropPipes();

private:
    struct Pipe;
    void Close(Pipe& pipe);

    ZState& state_;
    std::vector<std::unique_ptr<Pipe>> pipes_;
};

}  // namespace zsim
