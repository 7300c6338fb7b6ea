/*
 * Pairs an accepted connection with a dialled one and copies messages between the two. Take builds
 * a Pipe, whose two End sinks hand what they hear to Pass, and Pass delivers, records or holds it.
 * A Pipe owns both connections and pipes_ owns the Pipe, so erasing a Pipe there is what closes
 * its connections.
 */
#include "ZSimRelay.h"

#include "SimDial.h"

#include <algorithm>

namespace zsim {

namespace {

struct RelayedMessage {
    bool media = false;
    std::vector<uint8_t> bytes;
};

void Deliver(INetConnection* to, const RelayedMessage& message)
{
    const int length = int(message.bytes.size());
    if (message.media)
        to->SendMedia(message.bytes.data(), length);
    else
        to->Send(message.bytes.data(), length);
}

// Takes the pointer by reference and nulls it, so a second call does nothing. An onward connection
// that was never opened is null and is skipped.
void Release(INetConnection*& connection)
{
    if (connection == nullptr)
        return;
    connection->Close(0);
    NetworkDestroyConnection(connection);
    connection = nullptr;
}

}  // namespace

struct ZSimRelay::Pipe {
    // One end of the pair: passes what it hears to the other end.
    struct End : INetConnectionSink {
        End(Pipe& pipe, bool client) : pipe(pipe), client(client) {}
        int OnConnect(int result, INetConnection*) override
        {
            pipe.OnOnwardConnect(result);
            return 0;
        }
        int OnClose(int, INetConnection*) override
        {
            pipe.relay.Close(pipe);
            return 0;
        }
        int OnReceiveMedia(const uint8_t* data, int length, INetConnection*) override
        {
            pipe.Pass(client, {true, std::vector<uint8_t>(data, data + length)});
            return 0;
        }
        int OnReserved(void*) override { return 0; }
        int OnReceive(const uint8_t* data, int length, INetConnection*) override
        {
            pipe.Pass(client, {false, std::vector<uint8_t>(data, data + length)});
            return 0;
        }
        Pipe& pipe;
        bool client;
    };

    Pipe(ZSimRelay& relay, INetConnection* client) : relay(relay), client(client) {}
    ~Pipe()
    {
        Release(client);
        Release(onward);
    }

    // The client is connected from the start, so messages to it are delivered at once. Messages
    // from it are recorded even while the onward connection is still coming up.
    void Pass(bool fromClient, RelayedMessage message)
    {
        if (!fromClient) {
            Deliver(client, message);
            return;
        }
        Record(message);
        if (connected)
            Deliver(onward, message);
        else
            waiting.push_back(std::move(message));
    }

    void Record(const RelayedMessage& message)
    {
        // Only command messages with the full 16-byte header are recorded. Byte 1 is the command
        // and what follows the header is the body, so a message of 20 bytes leaves a body of 4.
        if (message.media || message.bytes.size() < 16 || message.bytes[0] != 0xB0)
            return;
        relay.state_.records.push_back(
            {false, message.bytes[1], std::vector<uint8_t>(message.bytes.begin() + 16, message.bytes.end()), 0});
    }

    void OnOnwardConnect(int result)
    {
        if (result != 0) {
            relay.Close(*this);
            return;
        }
        connected = true;
        // The held messages go out in the order they came.
        for (const RelayedMessage& message : waiting)
            Deliver(onward, message);
        waiting.clear();
    }

    ZSimRelay& relay;
    INetConnection* client;
    INetConnection* onward = nullptr;
    End clientEnd{*this, true};
    End onwardEnd{*this, false};
    bool connected = false;
    std::vector<RelayedMessage> waiting;
};

ZSimRelay::ZSimRelay(ZState& state) : state_(state) {}

ZSimRelay::~ZSimRelay()
{
    DropPipes();
}

void ZSimRelay::DropPipes()
{
    pipes_.clear();
}

void ZSimRelay::Take(INetConnection* client, bool udp)
{
    auto pipe = std::make_unique<Pipe>(*this, client);
    // The ends are members of a heap-allocated Pipe, so the sink pointers given out here stay
    // valid when the unique_ptr moves into pipes_.
    pipe->onward = simdial::DialOut(&pipe->onwardEnd, udp, state_.knobs.relayAddress, state_.knobs.relayPort);
    if (pipe->onward == nullptr)
        return;  // the pipe's destruction closes the client's connection
    client->SetSink(&pipe->clientEnd);
    pipes_.push_back(std::move(pipe));
}

void ZSimRelay::Close(Pipe& pipe)
{
    // Called from the pipe's own callbacks: the network library frees the connections only
    // after the callback returns, and nothing of the pipe is touched after its erasure.
    const auto it = std::find_if(pipes_.begin(), pipes_.end(), [&](const auto& p) { return p.get() == &pipe; });
    if (it != pipes_.end())
        pipes_.erase(it);
}

}  // namespace zsim
