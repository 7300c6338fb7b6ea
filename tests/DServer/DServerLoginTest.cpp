/*
 * Follows a session from Connect through log-in to its end and checks the codes that reach the
 * sink at each stage. The simulator's state selects the server's behaviour, such as a refusal, a
 * verification step or silence, and the tests compare both the callbacks and the confirmation the
 * client sends after a successful log-in. Further tests cover the choice between UDP, TCP and port
 * 80, which depends on the mask and on time-outs, so they move the virtual clock to just before
 * and then onto each limit. A session that failed, closed or was dropped must refuse later calls.
 */
#include "DServerFixture.h"

#include "CDServer.h"
#include "loopback.h"

namespace dserver_test {

namespace {

// Reads a big-endian word. Neither this nor Dword checks the length, so the caller asserts the
// body's size first.
uint16_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return uint16_t(b[at] << 8 | b[at + 1]);
}

uint32_t Dword(const std::vector<uint8_t>& b, size_t at)
{
    // The casts come before the shifts because a uint8_t is promoted to a signed int, where a top
    // byte of 0x80 or more shifted by 24 would reach the sign bit.
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

TEST_F(DServerTest, LogsInOverUdpAndTcpAndAnnouncesItself)
{
    struct Case {
        // 0x100 allows plain UDP, 0x80 allows TCP, and 0 leaves each candidate open, in which case
        // UDP wins.
        uint32_t mask;
        bool udp;
        uint32_t reported;  // 0: the address the client came from
        // Expected flag word of the confirmation: 1 if the reported address is one of the client's
        // own, plus 2 if the session runs over UDP. UDP with an own address therefore gives 3.
        uint16_t flags;
    };
    const Case cases[] = {
        {0x100, true, 0x01020304, 2},
        {0x80, false, 0x01020304, 0},
        {0x80, false, 0, 1},  // the server sees one of the client's own addresses
        {0, true, 0, 3},
    };
    auto* listener = dynamic_cast<ServerConn::CDServer*>(facade_)->Listener();
    for (const Case& c : cases) {
        state_.reportedAddress = c.reported == 0 ? address_ : c.reported;
        state_.reportedPort = 4321;
        // One fixture serves all four cases, so the old results are cleared; otherwise the waits
        // below would end at once on the previous case.
        state_.confirmBody.clear();
        sink_.logins.clear();
        uint32_t session = 0;
        ASSERT_TRUE(LoggedIn(c.mask, session)) << c.mask;
        EXPECT_TRUE(state_.answerChecked);
        EXPECT_EQ(sink_.connects.back(), std::make_pair(session, 0));
        const ServerConn::ConnectionEndpoint* endpoint = facade_->GetEndpoint(session);
        ASSERT_NE(endpoint, nullptr);
        EXPECT_EQ(endpoint->transport, c.udp ? 2u : 1u);
        EXPECT_EQ(endpoint->port, port_);
        // The confirmation may reach the simulator after OnLogin was recorded, hence a second
        // wait.
        ASSERT_TRUE(WaitFor([&] { return !state_.confirmBody.empty(); }));
        const auto& b = state_.confirmBody;
        // 18 bytes: four words at 0 to 7, two 4-byte addresses at 8 and 12, and the flag word at
        // 16.
        ASSERT_EQ(b.size(), 4u * 2 + 10);
        EXPECT_EQ(Word(b, 0), listener->GetTcpPort());
        // The port that the server reported to the client comes back in the confirmation.
        EXPECT_EQ(Word(b, 2), 4321);
        EXPECT_EQ(Word(b, 4), listener->GetUdpPort());
        EXPECT_EQ(Word(b, 6), 2);
        EXPECT_EQ(Dword(b, 8), 0x0A000009u);
        EXPECT_EQ(Dword(b, 12), address_);
        EXPECT_EQ(Word(b, 16), c.flags) << c.mask;
        // Ends this session so that the next case starts with none open.
        EXPECT_TRUE(facade_->Disconnect(session));
    }
    EXPECT_FALSE(facade_->Disconnect(999));
}

TEST_F(DServerTest, LoginRecordCarriesEveryPart)
{
    // Makes the log-in stop after OnVerify until the caller answers with ConfirmLogin.
    state_.verification = true;
    state_.verifyValue = 77;
    state_.verifyText = "12345678901234567";  // fills its field: no zero byte
    state_.withText = true;
    state_.serverText = std::string(40, 'T');
    state_.withExtra = true;
    state_.extra1 = 5;
    state_.extra2 = 6;
    // Sets bits 0 and 15 only, the two that the record hands out as flagBit0 and flagBit15.
    state_.flagWord = 0x8001;
    const uint32_t session = Connect(0x80);
    ASSERT_TRUE(WaitFor([&] { return !sink_.verifies.empty(); }));
    EXPECT_EQ(sink_.verifies[0], std::make_pair(session, std::string("12345678901234567")));
    EXPECT_EQ(sink_.verifyValue, 77u);
    EXPECT_EQ(sink_.verifyKind, 3571);
    Rest();
    EXPECT_TRUE(state_.confirmBody.empty());  // nothing confirmed before the caller says so
    EXPECT_TRUE(sink_.logins.empty());
    EXPECT_TRUE(facade_->ConfirmLogin(session, true));
    ASSERT_TRUE(WaitLogin());
    ASSERT_TRUE(sink_.loginInfo.has_value());
    const auto& info = *sink_.loginInfo;
    // The seven low bits are all set because the simulator was told to send each optional part.
    EXPECT_EQ(info.flags, 0x7Fu);
    EXPECT_EQ(info.flagBit0, 1u);
    EXPECT_EQ(info.flagBit15, 1u);
    EXPECT_EQ(info.verifyValue, 77u);
    EXPECT_EQ(info.verifyKind, 3571);
    EXPECT_EQ(info.serverText, std::string(40, 'T'));
    EXPECT_EQ(info.extra1, 5u);
    EXPECT_EQ(info.extra2, 6u);
    ASSERT_TRUE(WaitFor([&] { return !state_.confirmBody.empty(); }));
    EXPECT_FALSE(facade_->ConfirmLogin(session, true));  // none pending any more
    EXPECT_EQ(facade_->GetServerHeaderVersion(session), 3);
    EXPECT_EQ(facade_->GetServerHeaderValue(session), 5);
}

TEST_F(DServerTest, ReplyBeforeTheLoginEndsIsHandled)
{
    // Holds the log-in open at its verification step, so the push below arrives before OnLogin.
    state_.verification = true;
    Connect(0x80);
    ASSERT_TRUE(WaitFor([&] { return !sink_.verifies.empty(); }));
    server_->Broadcast(server_->sim().StatusPacket(1, {{"ABCDEFGHIJKLMNOPQRST", 28}}));
    ASSERT_TRUE(WaitFor([&] { return sink_.statuses.size() == 1; }));
    // Wire value 28 becomes state 113, the same mapping as after the log-in.
    EXPECT_EQ(sink_.statuses[0].state, 113u);
    EXPECT_EQ(sink_.lists.back().type, 1u);
}

TEST_F(DServerTest, RefusedVerificationGivesCode8)
{
    state_.verification = true;
    const uint32_t session = Connect(0x100);
    ASSERT_TRUE(WaitFor([&] { return !sink_.verifies.empty(); }));
    EXPECT_TRUE(facade_->ConfirmLogin(session, false));
    // Asserted without a wait: the refusal is reported inside ConfirmLogin itself, and the session
    // is removed with it.
    ASSERT_EQ(sink_.logins.size(), 1u);
    EXPECT_EQ(sink_.logins[0], std::make_pair(session, 8));
    EXPECT_FALSE(sink_.loginInfo.has_value());
    EXPECT_FALSE(facade_->ConfirmLogin(session, true));  // the session is gone
    EXPECT_FALSE(facade_->Disconnect(session));
    EXPECT_TRUE(state_.confirmBody.empty());
}

TEST_F(DServerTest, ServerResultsBecomeLoginCodes)
{
    // The server can answer in two forms, a forced result or a four-byte one, and each row sets
    // just one of them. Both 13 and the unknown 99 give code 4, so 4 also serves results without a
    // code of their own.
    struct Case {
        std::optional<uint32_t> forced;
        std::optional<uint32_t> fourByte;
        int code;
    };
    const Case cases[] = {
        {1, {}, 3}, {2, {}, 2}, {13, {}, 4}, {26, {}, 9}, {27, {}, 10}, {99, {}, 4}, {{}, 0, 4}, {{}, 1, 3},
    };
    for (const Case& c : cases) {
        state_.forcedResult = c.forced;
        state_.fourByteResult = c.fourByte;
        sink_.logins.clear();
        const uint32_t session = Connect(0x80);
        ASSERT_TRUE(WaitLogin());
        EXPECT_EQ(sink_.logins[0], std::make_pair(session, c.code));
        // The session is gone before the event: its header version reads as none.
        EXPECT_EQ(facade_->GetServerHeaderVersion(session), 255);
        // Requests on the ended session are refused as well.
        EXPECT_FALSE(facade_->RequestDeviceList(session));
    }
}

TEST_F(DServerTest, WrongPasswordAndUnknownAccount)
{
    // The client sends "secret", so the account exists but its password differs: code 3. An
    // account that doesn't exist gives code 2.
    state_.accounts["user"] = "other";
    uint32_t session = Connect(0x80);
    ASSERT_TRUE(WaitLogin());
    EXPECT_EQ(sink_.logins[0], std::make_pair(session, 3));
    EXPECT_FALSE(state_.answerChecked);
    session = Connect(0x80, "nobody");
    // The first log-in was not cleared, so the total to wait for is 2.
    ASSERT_TRUE(WaitLogin(2));
    EXPECT_EQ(sink_.logins[1], std::make_pair(session, 2));
}

TEST_F(DServerTest, OverlongUserSendsNothing)
{
    // 21 characters are too many for the user name. Connect still gives a session number, and the
    // failure arrives as OnLogin with code 2.
    const uint32_t session = Connect(0x80, std::string(21, 'u'));
    ASSERT_NE(session, 0u);
    ASSERT_TRUE(WaitLogin());
    EXPECT_EQ(sink_.logins[0], std::make_pair(session, 2));
    // Gives a packet time to arrive before its absence is asserted.
    Rest();
    EXPECT_TRUE(state_.received.empty());
}

TEST_F(DServerTest, SilentServerTimesOutAtSixtySeconds)
{
    state_.silent = true;
    const uint32_t session = Connect(0x100);
    // The connection and the first packet must both be done before the clock moves, so that the 60
    // s count only against the missing answer.
    ASSERT_TRUE(WaitFor([&] { return !state_.received.empty() && !sink_.connects.empty(); }));
    // One millisecond short of the limit; the later step of 1 makes exactly 60000.
    clock_.Advance(59999);
    Rest();
    EXPECT_TRUE(sink_.logins.empty());
    clock_.Advance(1);
    ASSERT_TRUE(WaitLogin());
    EXPECT_EQ(sink_.logins[0], std::make_pair(session, 4));
}

TEST_F(DServerTest, ClosedLinkReportsClose)
{
    uint32_t session = 0;
    ASSERT_TRUE(LoggedIn(0x80, session));
    server_->DropLinks();
    ASSERT_TRUE(WaitFor([&] { return !sink_.closes.empty(); }));
    EXPECT_EQ(sink_.closes[0], std::make_pair(session, 0));
    // The close already removed the session, so there is nothing left to disconnect.
    EXPECT_FALSE(facade_->Disconnect(session));
}

TEST_F(DServerTest, HostMustBeDottedAndNumbersAreNeverReused)
{
    uint32_t first = 0;
    ASSERT_TRUE(LoggedIn(0x80, first));
    EXPECT_EQ(facade_->Connect("localhost", port_, "user", "secret", false, 0), 0u);
    const uint32_t next = Connect(0x80);
    // The refused call used up a number too: if the first session is 1, "localhost" takes 2 and
    // this one gets 3.
    EXPECT_EQ(next, first + 2);
    EXPECT_TRUE(sink_.connects.size() >= 1);
}

TEST_F(DServerTest, AllRefusedReportsConnectFailure)
{
    // Nothing listens on the port: TCP is refused at once.
    const uint32_t session = facade_->Connect(host_, uint16_t(port_ + 1), "user", "secret", false, 0x80);
    ASSERT_NE(session, 0u);
    ASSERT_TRUE(WaitFor([&] { return !sink_.connects.empty(); }));
    EXPECT_EQ(sink_.connects[0], std::make_pair(session, 1));
    // Every transport: the UDP tied to the listener only learns it at its time-out.
    const uint32_t all = facade_->Connect(host_, uint16_t(port_ + 1), "user", "secret", true, 0);
    // Lets the immediate refusals arrive first, so that only the UDP attempt tied to the listener
    // is left when the clock moves.
    Rest();
    clock_.Advance(3000);
    ASSERT_TRUE(WaitFor([&] { return sink_.connects.size() == 2; }));
    // However many candidates fail, the caller gets a single connect failure.
    EXPECT_EQ(sink_.connects[1], std::make_pair(all, 1));
}

TEST_F(DServerTest, UdpIsPreferredOverTcp)
{
    // 0x180 joins 0x80 and 0x100, so both TCP and plain UDP may connect.
    const uint32_t session = facade_->Connect(host_, port_, "user", "secret", false, 0x180);
    ASSERT_NE(session, 0u);
    ASSERT_TRUE(WaitLogin());
    EXPECT_EQ(facade_->GetEndpoint(session)->transport, 2u);
    EXPECT_EQ(facade_->GetEndpointEx(session)->transport, 2u);
}

TEST_F(DServerTest, TcpConnectedFirstWaitsAtLeastItsFloorForUdp)
{
    // A server on TCP alone: the plain UDP attempt is refused, the one tied to the listener
    // learns nothing until its time-out at 3000 ms.
    dsim::DSimServer tcpOnly(state_);
    // The false leaves UDP out. Port 0 lets the system choose, and the chosen port is returned.
    const uint16_t port = tcpOnly.Start(0, false);
    ASSERT_NE(port, 0);
    const uint32_t session = facade_->Connect(host_, port, "user", "secret", false, 0);
    // TCP has reached the server by now, yet the client must not report it before the UDP attempts
    // are settled.
    ASSERT_TRUE(WaitFor([&] { return tcpOnly.Links() == 1; }));
    Rest();
    // Without the floor the grace would end at 1000 ms and TCP would win there.
    clock_.Advance(2999);
    Rest();
    EXPECT_TRUE(sink_.connects.empty());
    clock_.Advance(1);  // the tied UDP gives up: TCP is the best left
    ASSERT_TRUE(WaitFor([&] { return !sink_.connects.empty(); }));
    EXPECT_EQ(sink_.connects[0], std::make_pair(session, 0));
    ASSERT_TRUE(WaitLogin());
    EXPECT_EQ(facade_->GetEndpoint(session)->transport, 1u);
}

TEST_F(DServerTest, PortEightyMakesOnlyTheTcpCandidate)
{
    dsim::DSimServer eighty(state_);
    // On many systems an ordinary user may not bind ports below 1024, so the test is skipped, not
    // failed.
    if (eighty.Start(80) != 80)
        GTEST_SKIP() << "port 80 cannot be bound here";
    const uint32_t session = facade_->Connect(host_, 80, "user", "secret", true, 0);
    ASSERT_TRUE(WaitLogin());
    EXPECT_EQ(sink_.logins[0], std::make_pair(session, 0));
    // Port 80 has a transport number of its own, apart from 1 for TCP and 2 for UDP.
    EXPECT_EQ(facade_->GetEndpoint(session)->transport, 3u);
    // Only one link reached the server: no UDP, no second port-80 attempt.
    EXPECT_EQ(eighty.Links(), 1u);
    // The port-80 flag reaches the route records.
    state_.routes.push_back({});
    ASSERT_TRUE(facade_->Request32(session, 1, {"A"}));
    ASSERT_TRUE(WaitFor([&] { return !sink_.routes.empty(); }));
    EXPECT_EQ(sink_.routes[0].client.port80Bits, 3);
}

TEST_F(DServerTest, SessionDroppedInsideItsOwnReport)
{
    uint32_t session = 0;
    // Captures session by reference, because its number is known only once Connect has returned.
    // The callback must therefore come later than that return, or it would disconnect session 0.
    sink_.onLogin = [&] { EXPECT_TRUE(facade_->Disconnect(session)); };
    session = Connect(0x80);
    ASSERT_TRUE(WaitLogin());
    EXPECT_EQ(sink_.logins[0], std::make_pair(session, 0));
    // For a live session this would produce OnClose, as ClosedLinkReportsClose shows.
    server_->DropLinks();
    Rest();
    EXPECT_TRUE(sink_.closes.empty());  // nothing after it was dropped
    EXPECT_FALSE(facade_->RequestDeviceList(session));
    EXPECT_FALSE(ServerConn::DestroyDServer(nullptr));
}

class DServerWrapTest : public DServerTest {
protected:
    // Starts 200 ms below the largest 32-bit value. A deadline 60000 ms later lies past 2^32 and
    // would read 59799 in 32 bits, so comparing plain 32-bit times would make it look long past.
    DServerWrapTest() : DServerTest(0xFFFFFFFFull - 200) {}
};

// Needs the same limits as without the wrap: nothing at 59999 ms, code 4 at 60000.
TEST_F(DServerWrapTest, LogsInAcrossTheTickWrap)
{
    state_.silent = true;
    const uint32_t session = Connect(0x80);
    ASSERT_TRUE(WaitFor([&] { return !sink_.connects.empty(); }));
    clock_.Advance(59999);
    Rest();
    EXPECT_TRUE(sink_.logins.empty());
    clock_.Advance(1);
    ASSERT_TRUE(WaitLogin());
    EXPECT_EQ(sink_.logins[0], std::make_pair(session, 4));
}

}  // namespace dserver_test
