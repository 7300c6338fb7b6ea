/*
 * Checks how the facade's TCP and UDP listeners match incoming connections with media requests.
 * The simulator dials in with a greeting that names a camera number, and either the greeting or
 * the request may come first. SetUp installs a factory whose RecordingImp objects decide which
 * camera they accept and log each connection they take; Requester collects the result that the
 * listener forwards when an imp finishes. The remaining tests cover the limits on waiting
 * connections, failed binds, a factory that returns nothing, and a facade destroyed from inside
 * its own callback chain.
 */
#include "DServerFixture.h"

#include "CDServer.h"
#include "CDServerMSConnection.h"

namespace dserver_test {

namespace {

using ServerConn::CDServerMSConnection;

// The connection pointer is borrowed: the imp that took it destroys it, so after a release only
// the two numbers may still be read.
struct Adoption {
    uint32_t handle;
    INetConnection* connection;
    uint32_t greetingValue;
};

// Stands in for the route objects: takes the connections whose greeting names its camera.
class RecordingImp : public ServerConn::IDServerMSConnImp {
public:
    RecordingImp(const ServerConn::DServerMSConnRequest& request, std::vector<Adoption>& log)
        : handle_(request.handle), sink_(request.listenerSink), log_(log)
    {
        // Only the first camera counts. Without a route or a camera, camera_ stays 0 and the imp
        // accepts nothing.
        if (request.route != nullptr && !request.route->cameras.empty())
            camera_ = request.route->cameras[0].cameraNumber;
    }
    // Adopted connections belong to the imp, which closes each one before destroying it.
    ~RecordingImp() override
    {
        for (INetConnection* connection : held_) {
            connection->Close(0);
            NetworkDestroyConnection(connection);
        }
    }
    // The test for 0 keeps an imp that has no camera from matching a greeting that names camera 0.
    bool AcceptsListedCamera(uint32_t camera) override { return camera != 0 && camera == camera_; }
    bool AcceptsSingleCamera(uint32_t) override { return false; }
    void AdoptIncomingConnection(INetConnection* connection, uint32_t greetingValue) override
    {
        // The previous sink is detached before the connection is kept, so later events don't go to
        // its former holder.
        connection->SetSink(nullptr);
        held_.push_back(connection);
        log_.push_back({handle_, connection, greetingValue});
        // Finish comes last because its callback may destroy the facade; no member is touched
        // after it.
        if (finishOnAdoption)
            Finish();
    }
    // Only stored, so that a test can see the value given to SetMediaConnectionValue arrive here.
    void SetDeadline(uint32_t milliseconds) override { deadline = milliseconds; }
    // Reports to the listener's sink, not straight to the requester, so the forwarding itself is
    // tested. The values 1 to 6 differ so that a swapped argument would show.
    void Finish() { sink_->OnMSConnection(handle_, nullptr, nullptr, 1, 2, 3, 4, 5, 6); }
    // Finishes as soon as it takes a connection, inside the library's callback of that connection.
    bool finishOnAdoption = false;

    uint32_t deadline = 0;

private:
    uint32_t handle_;
    ServerConn::IDServerMSConnSink* sink_;
    std::vector<Adoption>& log_;
    uint32_t camera_ = 0;
    std::vector<INetConnection*> held_;
};

struct Requester : ServerConn::IDServerMSConnSink {
    void OnMSConnection(uint32_t handle, INetConnection*, INetConnection*, uint32_t v1, uint32_t, uint32_t, uint32_t,
                        uint32_t, uint32_t v6) override
    {
        // Keeps the first and last value, giving {handle, 1, 6} for Finish. The entry is stored
        // before the hook runs, as the hook may destroy the facade.
        finished.push_back({handle, v1, v6});
        if (onFinished)
            onFinished();
    }
    std::function<void()> onFinished;
    std::vector<std::array<uint32_t, 3>> finished;
};

class DServerListenerTest : public DServerTest {
protected:
    void SetUp() override
    {
        // Installed before the base SetUp, so it is in place from the start. Each imp passes to
        // the caller with the return; imps_ holds plain pointers, in the order of the requests.
        ServerConn::SetDServerMSConnFactory([this](const ServerConn::DServerMSConnRequest& request) {
            auto* imp = new RecordingImp(request, adopted_);
            imps_.push_back(imp);
            return imp;
        });
        DServerTest::SetUp();
        // Listener() belongs to the concrete class, hence the cast from the interface.
        listener_ = dynamic_cast<ServerConn::CDServer*>(facade_)->Listener();
    }
    void TearDown() override
    {
        // The facade goes first. The factory captures this fixture, so it must be removed before
        // the fixture ends.
        DServerTest::TearDown();
        ServerConn::SetDServerMSConnFactory({});
    }

    ServerConn::MSRouteRecord RouteFor(uint32_t camera)
    {
        // One camera is enough, and its number is what a greeting has to name; the name and ID are
        // fillers.
        ServerConn::MSRouteRecord route;
        route.cameras.push_back({camera, L"cam", "id"});
        return route;
    }

    CDServerMSConnection* listener_ = nullptr;
    std::vector<Adoption> adopted_;
    std::vector<RecordingImp*> imps_;
    Requester requester_;
};

TEST_F(DServerListenerTest, PortsAreInRange)
{
    for (const uint16_t port : {facade_->GetTcpPort(), facade_->GetUdpPort()}) {
        EXPECT_GE(port, 5000);
        EXPECT_LE(port, 14999);
    }
    EXPECT_NE(facade_->GetTcpAcceptor(), nullptr);
    EXPECT_NE(facade_->GetUdpAcceptor(), nullptr);
}

TEST_F(DServerListenerTest, GreetingBeforeItsRequestIsAdoptedLater)
{
    for (const bool udp : {false, true}) {
        adopted_.clear();
        const uint16_t port = udp ? facade_->GetUdpPort() : facade_->GetTcpPort();
        ASSERT_TRUE(server_->Dial(udp, address_, port, ListenerGreeting(0xAB, 4242)));
        // Waiting for the stored greeting makes sure that it really comes before the request
        // below.
        ASSERT_TRUE(WaitFor([&] { return listener_->GreetedCount() == 1; }));
        EXPECT_TRUE(adopted_.empty());
        const auto route = RouteFor(4242);
        const uint32_t handle = facade_->ConnectMediaServerA(route, &requester_, 0);
        ASSERT_NE(handle, 0u);
        // No wait here: the adoption has to happen inside ConnectMediaServerA.
        ASSERT_EQ(adopted_.size(), 1u) << udp;
        EXPECT_EQ(adopted_[0].handle, handle);
        EXPECT_EQ(adopted_[0].greetingValue, 0xABu);
        EXPECT_EQ(listener_->WaitingCount(), 0u);
        // Without this release the TCP request would still accept camera 4242 and take the UDP
        // greeting of the next pass at once.
        EXPECT_TRUE(facade_->ReleaseMediaConnection(handle));
    }
}

TEST_F(DServerListenerTest, GreetingGoesToTheWaitingRequest)
{
    const auto other = RouteFor(1);
    const auto route = RouteFor(77);
    // The request for camera 1 is made first, so adoption by the second one shows that the camera
    // decides, not the order.
    const uint32_t first = facade_->ConnectMediaServerA(other, &requester_, 0);
    const uint32_t second = facade_->ConnectMediaServerA(route, &requester_, 0);
    ASSERT_TRUE(server_->Dial(false, address_, facade_->GetTcpPort(), ListenerGreeting(5, 77)));
    ASSERT_TRUE(WaitFor([&] { return adopted_.size() == 1; }));
    EXPECT_EQ(adopted_[0].handle, second);
    // A greeting nobody claims leaves the connection waiting; a malformed one is ignored.
    ASSERT_TRUE(server_->Dial(false, address_, facade_->GetTcpPort(), ListenerGreeting(5, 78)));
    // Names camera 77, which the second request accepts, so it would be adopted if it were read as
    // valid.
    std::vector<uint8_t> bad = ListenerGreeting(5, 77);
    bad[1] = 13;
    ASSERT_TRUE(server_->Dial(false, address_, facade_->GetTcpPort(), bad));
    // Both connections wait, but only the one for camera 78 counts as greeted.
    ASSERT_TRUE(WaitFor([&] { return listener_->WaitingCount() == 2 && listener_->GreetedCount() == 1; }));
    Rest();
    EXPECT_EQ(listener_->GreetedCount(), 1u);  // the malformed greeting stored nothing
    EXPECT_EQ(adopted_.size(), 1u);
    // Finished requests forward their result and stay until released.
    EXPECT_TRUE(facade_->SetMediaConnectionValue(second, 1234));
    // imps_[1] was made for the second request.
    EXPECT_EQ(imps_[1]->deadline, 1234u);
    imps_[1]->Finish();
    ASSERT_EQ(requester_.finished.size(), 1u);
    EXPECT_EQ(requester_.finished[0], (std::array<uint32_t, 3>{second, 1, 6}));
    // A finished request takes no more values, yet it can be released exactly once.
    EXPECT_FALSE(facade_->SetMediaConnectionValue(second, 1));
    EXPECT_TRUE(facade_->ReleaseMediaConnection(second));
    EXPECT_FALSE(facade_->ReleaseMediaConnection(second));
    EXPECT_TRUE(facade_->ReleaseMediaConnection(first));
    EXPECT_FALSE(facade_->ReleaseMediaConnection(999));
    // Without a sink there is nobody to report to, so no handle is given.
    EXPECT_EQ(facade_->ConnectMediaServerA(route, nullptr, 0), 0u);
}

TEST_F(DServerListenerTest, SilentConnectionIsDroppedAfterNinetySeconds)
{
    // An empty greeting opens the connection and then sends nothing.
    ASSERT_TRUE(server_->Dial(false, address_, facade_->GetTcpPort(), {}));
    ASSERT_TRUE(WaitFor([&] { return listener_->WaitingCount() == 1; }));
    clock_.Advance(89999);
    Rest();
    EXPECT_EQ(listener_->WaitingCount(), 1u);
    // Brings the total to 95000 ms: the test fixes 90 s as the lower limit and lets the drop come
    // up to 5 s later. The count is read without a wait, so the drop must happen within Advance.
    clock_.Advance(5001);
    EXPECT_EQ(listener_->WaitingCount(), 0u);
}

TEST_F(DServerListenerTest, WaitingConnectionsAreCapped)
{
    for (size_t i = 0; i < ServerConn::kListenerMaxWaiting + 3; ++i)
        ASSERT_TRUE(server_->Dial(false, address_, facade_->GetTcpPort(), {}));
    // The three over the cap are closed as they arrive.
    ASSERT_TRUE(WaitFor([&] { return server_->DialsClosed() == 3; }));
    EXPECT_EQ(listener_->WaitingCount(), ServerConn::kListenerMaxWaiting);
}

TEST_F(DServerListenerTest, UnboundListenerLeavesOutTheTiedUdpCandidate)
{
    // An address of no interface here: every bind fails, and nothing is sent anywhere.
    NetworkSetBindAddress(0xC0000201);
    // The second facade reports to its own sink, apart from the fixture's events.
    Recorder sink;
    ServerConn::IDServer* facade = ServerConn::CreateDServer(&sink);
    // The bind address is a global setting. It is put back as soon as the listeners have failed to
    // bind, because the log-in below needs a usable one.
    NetworkSetBindAddress(address_);
    EXPECT_EQ(facade->GetTcpPort(), 0);
    EXPECT_EQ(facade->GetUdpPort(), 0);
    EXPECT_EQ(facade->GetUdpAcceptor(), nullptr);
    EXPECT_EQ(facade->GetTcpAcceptor(), nullptr);
    // Over plain UDP alone the log-in still works, announcing no listener ports.
    const uint32_t session = facade->Connect(host_, port_, "user", "secret", false, 0);
    ASSERT_TRUE(WaitFor([&] { return !sink.logins.empty(); }));
    EXPECT_EQ(sink.logins[0], std::make_pair(session, 0));
    EXPECT_EQ(facade->GetEndpoint(session)->transport, 2u);
    ASSERT_TRUE(WaitFor([&] { return !state_.confirmBody.empty(); }));
    // Bytes 0 and 1 hold the TCP listener port, 4 and 5 the UDP one. Joined by OR they give 0 only
    // if both ports are 0.
    EXPECT_EQ(state_.confirmBody[0] | state_.confirmBody[1] | state_.confirmBody[4] | state_.confirmBody[5], 0);
    EXPECT_EQ(server_->Links(), 2u);  // plain UDP and TCP; no candidate tied to a listener
    EXPECT_TRUE(ServerConn::DestroyDServer(facade));
}

TEST_F(DServerListenerTest, AFactoryRefusingTheRouteMakesNoRequest)
{
    // Replaces the fixture's factory for this test; a null imp must come back to the caller as
    // handle 0.
    ServerConn::SetDServerMSConnFactory([](const ServerConn::DServerMSConnRequest&) { return nullptr; });
    const auto route = RouteFor(1);
    EXPECT_EQ(facade_->ConnectMediaServerA(route, &requester_, 0), 0u);
    ServerConn::MSRouteRecordSingle single;
    EXPECT_EQ(facade_->ConnectMediaServerB(single, &requester_, 0), 0u);
}

}  // namespace

// The destroy call sits deep in one chain: the connection's callback adopts it, the imp finishes,
// the requester's hook runs, and the hook destroys the facade that all of this came from.
TEST_F(DServerListenerTest, DestroyingTheFacadeWhenItsListenerReportsIsSafeAndSilencesIt)
{
    for (const bool udp : {false, true}) {
        SCOPED_TRACE(udp ? "udp" : "tcp");
        // The pointers of the previous pass were made for a facade that no longer exists.
        imps_.clear();
        const auto route = RouteFor(4242);
        const uint32_t handle = facade_->ConnectMediaServerA(route, &requester_, 0);
        ASSERT_NE(handle, 0u);
        ASSERT_EQ(imps_.size(), 1u);
        // Set before the dial, so that the adoption itself triggers the finish.
        imps_[0]->finishOnAdoption = true;
        requester_.finished.clear();
        requester_.onFinished = [&] {
            EXPECT_TRUE(ServerConn::DestroyDServer(facade_));
            // Also the signal that the wait below looks for.
            facade_ = nullptr;
        };
        const uint16_t port = udp ? facade_->GetUdpPort() : facade_->GetTcpPort();
        ASSERT_TRUE(server_->Dial(udp, address_, port, ListenerGreeting(0xAB, 4242)));
        ASSERT_TRUE(WaitFor([&] { return facade_ == nullptr; }));
        Rest();
        // One report and no close: after its destruction the facade calls neither sink again.
        EXPECT_EQ(requester_.finished.size(), 1u);
        EXPECT_EQ(sink_.closes.size(), 0u);
        // Cleared before the new facade is made, so that the hook can't destroy that one too. The
        // new facade serves the next pass and TearDown.
        requester_.onFinished = nullptr;
        facade_ = ServerConn::CreateDServer(&sink_);
    }
}

}  // namespace dserver_test
