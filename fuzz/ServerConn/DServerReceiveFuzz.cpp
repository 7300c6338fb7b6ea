// What a directory-server session does with a hostile message once logged in, and what the
// media listener does with a hostile greeting on an incoming connection. An even first byte
// sends the rest as one message through the header check to every reply handler; an odd one
// hands it, in pieces, to the listener as data of an accepted connection, then makes a request
// for the camera that a greeting would name.

#include "CDServerMSConnection.h"
#include "DServerRecords.h"
#include "DServerReplies.h"
#include "DServerTrace.h"
#include "IDServer.h"
#include "PacketHeader5A.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Walks the address list as well as the fixed texts, so that each string object in it is read, not
// just the record that holds them.
size_t Touch(const ServerConn::MSAddressRecord& a)
{
    size_t n = a.address.size() + a.user.size() + a.password.size();
    for (const auto& text : a.addresses)
        n += text.size();
    return n;
}

// The overload for the client's half of a route record, so OnReply35 can treat both halves alike.
size_t Touch(const ServerConn::ClientNetRecord& c)
{
    return c.reportedAddress.size() + c.localAddresses.size();
}

// Reads every record it is given, so that a record built from bytes past the message shows.
struct ReadingSink : ServerConn::IDServerSink {
    // The sum is not compared with anything; it gives the reads somewhere to go.
    size_t seen = 0;
    void OnConnect(uint32_t, int) override {}
    void OnLogin(uint32_t, int, const ServerConn::DServerLoginInfo*) override {}
    void OnClose(uint32_t, int) override {}
    void OnVerify(uint32_t, uint32_t, uint16_t, const std::string&) override {}
    void OnDeviceList(uint32_t, int, uint32_t, uint32_t, uint32_t count,
                      const ServerConn::DServerDeviceRecord* e) override
    {
        // A null array ends the loop before the first record, whatever the count says. The
        // handlers below keep the same guard.
        for (uint32_t i = 0; e != nullptr && i < count; ++i)
            seen += e[i].deviceId.size() + e[i].name.size();
    }
    void OnReply67(uint32_t, int, uint32_t, uint32_t, uint32_t count, const ServerConn::DServerReply67Record* e) override
    {
        for (uint32_t i = 0; e != nullptr && i < count; ++i)
            seen += e[i].deviceId.size() + e[i].name.size();
    }
    void OnReply35(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t count,
                   const ServerConn::MSRouteRecord* e) override
    {
        for (uint32_t i = 0; e != nullptr && i < count; ++i) {
            // A route nests a camera list of its own, which is walked too, since the outer count
            // says nothing about it.
            seen += Touch(e[i].address) + Touch(e[i].client);
            for (const auto& camera : e[i].cameras)
                seen += camera.name.size() + camera.deviceId.size();
        }
    }
    void OnReply122(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t count,
                    const ServerConn::MSRouteRecordDirectRelay* e) override
    {
        for (uint32_t i = 0; e != nullptr && i < count; ++i)
            seen += Touch(e[i].direct) + Touch(e[i].relay) + e[i].camera.name.size();
    }
    void OnReply118(uint32_t, int, uint32_t, uint32_t count, const ServerConn::DServerStatusRecord* e) override
    {
        for (uint32_t i = 0; e != nullptr && i < count; ++i)
            seen += e[i].deviceId.size() + e[i].state;
    }
    void OnReply110(uint32_t, int, uint32_t, uint32_t, uint32_t count,
                    const ServerConn::MSRouteRecordSingle* e) override
    {
        for (uint32_t i = 0; e != nullptr && i < count; ++i)
            seen += Touch(e[i].address);
    }
    void OnReply88(uint32_t, int, uint32_t, uint32_t, uint32_t count, const ServerConn::DServerFlagRecord* e) override
    {
        // Reads one fixed element, so flags must hold at least 18.
        for (uint32_t i = 0; e != nullptr && i < count; ++i)
            seen += e[i].deviceId.size() + e[i].flags[17];
    }
    void OnReply100(uint32_t, int, uint32_t, uint32_t, uint32_t count, const ServerConn::DServerReply100Record* e,
                    const uint32_t* values) override
    {
        // The values run parallel to the records under the same count, but may be null on their
        // own; each then adds 0.
        for (uint32_t i = 0; e != nullptr && i < count; ++i)
            seen += e[i].text.size() + (values != nullptr ? values[i] : 0);
    }
    void OnReply102(uint32_t, int, uint32_t, uint32_t, uint32_t count, const ServerConn::DServerReply102Record* e) override
    {
        for (uint32_t i = 0; e != nullptr && i < count; ++i)
            seen += e[i].value1;
    }
};

// Stands in for the media connection that a request creates. It takes over the connections handed
// to it and keeps them until its destructor closes and destroys them.
class TakingImp : public ServerConn::IDServerMSConnImp {
public:
    explicit TakingImp(uint32_t camera) : camera_(camera) {}
    ~TakingImp() override
    {
        for (INetConnection* connection : held_) {
            connection->Close(0);
            NetworkDestroyConnection(connection);
        }
    }
    // Equal to the id read from the greeting, so the request made in Greeting can match the
    // connection that sent it.
    bool AcceptsListedCamera(uint32_t camera) override { return camera == camera_; }
    bool AcceptsSingleCamera(uint32_t) override { return false; }
    void AdoptIncomingConnection(INetConnection* connection, uint32_t) override { held_.push_back(connection); }
    void SetDeadline(uint32_t) override {}

private:
    uint32_t camera_;
    std::vector<INetConnection*> held_;
};

// Gives ConnectMediaServerA a sink to report to; the outcome is not looked at.
struct NoSink : ServerConn::IDServerMSConnSink {
    void OnMSConnection(uint32_t, INetConnection*, INetConnection*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                        uint32_t) override
    {
    }
};

// Runs one message through the header decoder, the command check and the handler, leaving at the
// first refusal. The handler gets the body length from the decoded header; the vector's size goes
// only to GetPacketHeader5A.
void Reply(const std::vector<uint8_t>& message)
{
    ServerConn::PacketHeader5A header;
    if (!ServerConn::GetPacketHeader5A(message.data(), uint32_t(message.size()), header))
        return;
    if (!ServerConn::IsDServerReply(header.command))
        return;
    ReadingSink sink;
    const ServerConn::ClientNetRecord client;
    // The sink and the client record live on this stack frame, so the context is good only for the
    // length of this call.
    ServerConn::HandleDServerReply(header.command, message.data() + ServerConn::PacketHeader5A::kSize,
                                   header.bodyLength, ServerConn::DServerReplyContext{1, &sink, &client});
}

// Takes one connection through accept, data, a media request and release. The listener outlives
// the call, so what is left waiting here would meet the next input.
void Greeting(ServerConn::CDServerMSConnection& listener, const std::vector<uint8_t>& message)
{
    INetConnection* connection = CreateTcpCon(nullptr);
    // Ends the run visibly, where a plain return would count the input as tested.
    if (connection == nullptr)
        std::abort();
    listener.OnAccept(connection);
    // Pieces of at most 24 bytes: each is one message of the connection.
    const bool waiting = listener.WaitingCount() != 0;
    // Stops early once nothing is waiting any more, leaving the rest of the message unsent. A
    // message of 60 bytes goes in as 24, 24 and 12.
    for (size_t at = 0; at < message.size() && listener.WaitingCount() != 0; at += 24) {
        const size_t n = message.size() - at < 24 ? message.size() - at : 24;
        // A separate allocation of exactly n bytes, so that a read past the piece also leaves its
        // memory block and a memory checker can see it.
        std::vector<uint8_t> piece(message.begin() + long(at), message.begin() + long(at + n));
        listener.OnReceive(piece.data(), int(piece.size()), connection);
    }
    uint32_t camera = 0;
    // Bytes 12 to 15, high byte first: 0, 0, 1, 2 give 258. A message under 16 bytes lacks them
    // and leaves the camera at 0.
    if (message.size() >= 16)
        camera = uint32_t(message[12]) << 24 | uint32_t(message[13]) << 16 | uint32_t(message[14]) << 8 | message[15];
    // Set again for each input, because the lambda holds this input's camera, and before the
    // request that is to use it.
    ServerConn::SetDServerMSConnFactory(
        [camera](const ServerConn::DServerMSConnRequest&) { return new TakingImp(camera); });
    NoSink sink;
    ServerConn::MSRouteRecord route;
    const uint32_t handle = listener.ConnectMediaServerA(route, &sink, 0);
    // Released before returning, as the sink given to the request is a local of this function.
    listener.ReleaseMediaConnection(handle);
    // Reports a close only for a connection that was waiting after the accept and still is; one
    // that has left the waiting list is not touched here.
    if (waiting && listener.WaitingCount() != 0)
        listener.OnClose(NET_CLOSE_PEER, connection);
}

}  // namespace

// libFuzzer calls this once, before the first input, so the process-wide set-up is not repeated.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Static, so that the application object outlasts this function and is there for the inputs
    // that follow.
    static platform::Application app(*argc, *argv, platform::Application::Kind::Core);
    NetworkSetBindAddress(0x7F000001);
    NetworkInit();
    // An empty hook drops the trace texts.
    ServerConn::SetDServerTraceHook([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the path, so an empty input has nothing to run.
    if (size < 1)
        return 0;
    const std::vector<uint8_t> message(data + 1, data + size);
    if ((data[0] & 1) == 0) {
        Reply(message);
        return 0;
    }
    // Made at the first odd input and kept for later ones, which is why Greeting has to clear up
    // after itself.
    static ServerConn::CDServerMSConnection listener;
    Greeting(listener, message);
    return 0;
}
