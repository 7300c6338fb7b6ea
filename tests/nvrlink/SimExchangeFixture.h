/*
 * Connects an endpoint to a simulated NVR running in the same process and turns the asynchronous
 * replies into calls a test can wait for. Outgoing commands pass through the endpoint's send hook
 * to the connection, and received bytes go back through OnReceive into ReceiveData, from where
 * login steps reach onLogin and other replies the sink. SetUp only connects; a test calls LogIn
 * itself before commands that need it. State changes made by a test are seen by the simulated NVR.
 */
#pragma once

// The test's endpoint and the fixture that runs it against the simulated NVR over a real
// network-library connection on a 127.x address.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CameraCodecs.h"
#include "GroupCodecs.h"
#include "LoginCodecs.h"
#include "SimNvr.h"
#include "SimNvrRest.h"
#include "SimNvrServer.h"
#include "TLib/Md5Digest.h"
#include "TestEndpoint.h"
#include "loopback.h"
#include "platform/windows/event_loop.h"
#include "platform/net/Network.h"

namespace nvrtest {

inline constexpr uint32_t kWait = 5000;

// Takes the length from the caller because wire fields may lack a terminator or contain zeros.
inline std::string Str(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
inline std::string Str(const CameraText& t) { return Str(t.Text, t.Length); }
// Only borrows the characters: the string must outlive the request that points at it, so pass a
// named string and not a temporary.
inline const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The test's endpoint on a network-library connection (TCP, or UDP); it runs the login steps
// as an endpoint does: user "admin", then the MD5 of "admin", the password and the challenge.
class NetEndpoint : public TestEndpoint, public INetConnectionSink {
public:
    // Both hooks capture this, so the endpoint must stay where it was built; the fixture keeps it
    // behind a unique_ptr.
    explicit NetEndpoint(int mode = NET_MODE_TCP) : mode_(mode) {
        connection_ = mode == NET_MODE_TCP ? CreateTcpCon(this) : CreateUdpMediaCon(this, nullptr);
        send = [this](const uint8_t* b, uint32_t n, NVRSendMode) {
            return connected && connection_->Send(b, static_cast<int>(n)) == 0;
        };
        onLogin = [this](const LoginReply& step, const void* reply) {
            if (step.replyCode == 2 && reply != nullptr) {
                std::string input = "admin" + password_;
                // The challenge is 16 raw bytes that may include zeros, so it is appended by
                // length.
                input.append(reinterpret_cast<const char*>(static_cast<const ChallengeReply*>(reply)->Bytes), 16);
                FixedField<16> digest{};
                std::memcpy(digest.Bytes, Md5Digest(input).value().data(), 16);
                SendCmd(3, &digest, AUTO);
            } else if (step.replyCode == 4) {
                // A reply that did not parse counts as a failure value, so that LogIn returns
                // false at once and does not use up its wait.
                loginResult = reply ? static_cast<const ResultReply*>(reply)->Result : 0xFFFFFFFF;
            }
        };
    }
    ~NetEndpoint() override { NetworkDestroyConnection(connection_); }

    bool Connect(uint32_t ip, uint16_t port) {
        if (connection_->Connect(ip, port, mode_, 0) != 0) return false;
        // Connect returning 0 only says that the attempt began; OnConnect reports how it ended.
        return platform::ProcessEventsUntil([this] { return connected; }, kWait);
    }
    bool LogIn(const std::string& password) {
        password_ = password;
        // Without this reset a second login on the same connection would find the earlier result
        // and return before its own answer came.
        loginResult.reset();
        NVRUserField user{};
        std::memcpy(user.Bytes, "admin", 5);
        SendCmd(1, &user, AUTO);
        return platform::ProcessEventsUntil([this] { return loginResult.has_value(); }, kWait) && *loginResult == 0;
    }

    int OnConnect(int result, INetConnection*) override {
        connected = result == 0;
        return 0;
    }
    int OnClose(int, INetConnection*) override {
        connected = false;
        return 0;
    }
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection*) override {
        ReceiveData(data, static_cast<uint32_t>(length));
        return 0;
    }

    bool connected = false;
    std::optional<uint32_t> loginResult;

private:
    int mode_;
    INetConnection* connection_ = nullptr;
    std::string password_;
};

class SimExchange : public ::testing::Test {
protected:
    // The network library must be up and bound to the loopback address before the server is
    // created.
    SimExchange() {
        NetworkInit();
        NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
        server = std::make_unique<nvrsim::SimNvrServer>(nvr);
    }
    ~SimExchange() override {
        // Members are destroyed only after this body, which would be after NetworkFini, so client
        // and server are released by hand, in the reverse order of their creation.
        client.reset();
        server.reset();
        NetworkSetBindAddress(0);
        NetworkFini();
    }

    // The connection is made here and not in the constructor because ASSERT macros need a function
    // returning void. Both ports are passed as 0 and the one in use is read back with TcpPort().
    void SetUp() override {
        ASSERT_TRUE(server->Start(0, 0));
        client = std::make_unique<NetEndpoint>();
        client->SetSink(&sink);
        ASSERT_TRUE(client->Connect(rivozor::test::LoopbackAddressValue(0), server->TcpPort()));
    }

    // A failed ASSERT leaves only this function; the calling test goes on.
    void LogIn() { ASSERT_TRUE(client->LogIn(state.adminPassword)); }
    // Lets what is on its way between the client and the simulated NVR arrive and be handled.
    void Rest() const {
        rivozor::test::Rest(nvrsim::RestWatchOf(server.get(), rivozor::test::LoopbackAddressValue(0)));
    }

    // Sends one request and hands each segment of its answer to onSegment, inside the
    // broadcast, while the parsed reply lives. Returns the number of segments.
    template <class Request>
    int Exchange(uint16_t code, const Request& request, const std::function<void(const NVRCmdHeader&, const void*)>& onSegment) {
        const uint16_t id = client->SendCmd(code, &request, AUTO);
        EXPECT_NE(id, 0) << code;
        int segments = 0;
        bool done = false;
        sink.hook = [&](const RecordingSink::Result& r, const void* reply) {
            // Results of other transactions, such as a status sent unasked, are skipped.
            if (r.header.TransactionID != id) return;
            ++segments;
            onSegment(r.header, reply);
            // Segments count from 1, so the one whose index equals the total ends the wait.
            done = r.header.SegmentIndex == r.header.SegmentTotal;
        };
        EXPECT_TRUE(platform::ProcessEventsUntil([&] { return done; }, kWait)) << code;
        // The hook refers to locals of this call and must not outlive it.
        sink.hook = nullptr;
        return segments;
    }

    template <class Reply, class Request>
    uint32_t ResultOf(uint16_t code, const Request& request) {
        // Stays at this value if no reply parses, so it cannot pass for success. With several
        // segments the last one counts.
        uint32_t result = 0xFFFFFFFF;
        Exchange(code, request, [&](const NVRCmdHeader&, const void* reply) {
            if (reply) result = static_cast<const Reply*>(reply)->Result;
        });
        return result;
    }

    // Collects the list over its segments as group ID to parent ID and name.
    std::map<uint32_t, std::pair<uint32_t, std::string>> Groups() {
        std::map<uint32_t, std::pair<uint32_t, std::string>> groups;
        Exchange(5, EmptyRequest{}, [&](const NVRCmdHeader&, const void* reply) {
            const auto* list = static_cast<const GetGroupListReply*>(reply);
            ASSERT_NE(list, nullptr);
            for (uint32_t i = 0; i < list->Count; ++i)
                groups[list->Entries[i].GroupID] = {list->Entries[i].ParentID, Str(list->Entries[i].Name, list->Entries[i].NameLength)};
        });
        return groups;
    }

    // Declared before nvr, which is built on it; tests change this object and read it back to see
    // what a command did.
    nvrsim::SimNvrState state = nvrsim::SimNvrState::Sample();
    nvrsim::SimNvr nvr{state};
    std::unique_ptr<nvrsim::SimNvrServer> server;
    std::unique_ptr<NetEndpoint> client;
    RecordingSink sink;
};

}  // namespace nvrtest
