// The log-in receive paths of a media server reached through a directory server, fed hostile
// bytes: even first byte, a route object's candidate (an incoming UDP connection it adopted;
// bit 1 picks a route of several cameras, which also reads the camera list); odd, a camera's
// media race candidate. The rest arrives in pieces whose sizes the bytes choose.

#include "DServerMSConnImp.h"
#include "MediaServerFromDServerImp.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Plays the part of the network: each helper builds its object from fixed loopback records,
// obtains one connection and calls OnReceive by hand with pieces of the input. Before every piece
// the helper asks the object whether the attempt is still open, because an earlier piece may have
// ended it and the connection may be gone. The two stubs destroy the connections reported to them,
// since nothing else here would take them over.
struct NoReport : ServerConn::IDServerMSConnSink {
    void OnMSConnection(uint32_t, INetConnection* first, INetConnection* second, uint32_t, uint32_t, uint32_t,
                        uint32_t, uint32_t, uint32_t) override
    {
        for (INetConnection* c : {first, second}) {
            if (c != nullptr)
                NetworkDestroyConnection(c);
        }
    }
};

struct RaceOwner : IMediaRaceOwner {
    std::string GetUser() override { return "admin"; }
    std::string GetPassword() override { return "secret"; }
    void OnMediaRaceResult(uint32_t, INetConnection* connection, uint8_t, uint32_t, uint8_t, uint32_t) override
    {
        if (connection != nullptr)
            NetworkDestroyConnection(connection);
    }
};

template <class Feed>
void InPieces(const std::vector<uint8_t>& bytes, Feed&& feed)
{
    size_t at = 0;
    while (at < bytes.size()) {
        // The first byte of a piece sets its size, from 1 to 200, and is delivered as part of it:
        // 5 gives six bytes, 200 gives one. Adding 1 keeps the loop moving on a zero byte, and the
        // minimum keeps the last piece inside the input.
        const size_t n = std::min<size_t>(bytes.size() - at, 1 + bytes[at] % 200);
        feed(bytes.data() + at, int(n));
        at += n;
    }
}

ServerConn::MSAddressRecord Address(uint16_t port)
{
    ServerConn::MSAddressRecord address;
    address.address = "127.0.0.1";
    address.ports[2] = port;
    address.flags = 2;
    address.user = "admin";
    address.password = "secret";
    return address;
}

void RouteObject(bool multi, const std::vector<uint8_t>& bytes)
{
    // The request carries the addresses of report, route and single. They are declared ahead of
    // imp, so they are destroyed after it.
    NoReport report;
    ServerConn::MSRouteRecord route;
    ServerConn::MSRouteRecordSingle single;
    route.address = single.address = Address(0);
    route.client.flags = single.client.flags = 3; // UPL: waits for incoming connections
    route.cameras = {{1, L"", ""}, {2, L"", ""}};
    single.camera = 1;
    ServerConn::DServerMSConnRequest request;
    request.handle = 1;
    request.listenerSink = &report;
    if (multi)
        request.route = &route;
    else
        request.single = &single;
    auto imp = ServerConn::CDServerMSConnImp::Select(request);
    INetConnection* incoming = CreateUdpMediaCon(nullptr, nullptr);
    imp->AdoptIncomingConnection(incoming, 1);
    InPieces(bytes, [&](const uint8_t* data, int n) {
        // Once the attempt has finished or no candidate is left, incoming may already be
        // destroyed, so the remaining pieces are skipped.
        if (imp->FinishState() == 0 && imp->CandidateCount() != 0)
            imp->OnReceive(data, n, incoming);
    });
}

void MediaRace(const std::vector<uint8_t>& bytes)
{
    RaceOwner owner;
    ServerConn::ClientNetRecord client;
    CMediaServerFromDServerImp::CNCSink sink(&owner, Address(9), client, 0);
    if (!sink.StartMediaRace(1, 1, 0))
        return;
    const std::vector<INetConnection*> candidates = sink.RaceConnections(1);
    if (candidates.empty())
        return;
    INetConnection* candidate = candidates.front();
    // The connect event is delivered by hand before any bytes, as this function processes no
    // events itself.
    sink.OnConnect(0, candidate);
    InPieces(bytes, [&](const uint8_t* data, int n) {
        // An empty list means the race has let go of its candidates, and the pointer taken earlier
        // must not be used again.
        if (!sink.RaceConnections(1).empty())
            sink.OnReceive(data, n, candidate);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static platform::Application app(*argc, *argv, platform::Application::Kind::Core);
    NetworkSetBindAddress(0x7F000001);
    NetworkInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    // Bit 1 matters only when bit 0 is clear: 0 picks the single-camera route, 2 the route of
    // several cameras, and both 1 and 3 the media race.
    if ((data[0] & 1) == 0)
        RouteObject((data[0] & 2) != 0, bytes);
    else
        MediaRace(bytes);
    return 0;
}
