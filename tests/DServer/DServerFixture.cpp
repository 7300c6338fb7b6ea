/*
 * Runs DServer client tests against a simulated server on a loopback address. SetUp starts the
 * network layer and the server, then creates the client facade with the recorder as its sink. The
 * recorder turns each callback into stored values, and the wait helpers process events until those
 * values satisfy a condition or time runs out. Tests therefore connect, wait and then inspect the
 * recorder.
 */
#include "DServerFixture.h"

#include "AddressHelpers.h"
#include "loopback.h"
#include "platform/net/LocalAddresses.h"
#include "platform/windows/event_loop.h"

namespace dserver_test {

void Recorder::OnConnect(uint32_t session, int result)
{
    connects.emplace_back(session, result);
}

// Failed logins are recorded too, so the length of logins counts answers, not successes. A null
// info leaves the previous loginInfo in place. The hook runs last and so already sees the new
// entry.
void Recorder::OnLogin(uint32_t session, int code, const ServerConn::DServerLoginInfo* info)
{
    logins.emplace_back(session, code);
    if (info != nullptr)
        loginInfo = *info;
    if (onLogin)
        onLogin();
}

void Recorder::OnClose(uint32_t session, int reason)
{
    closes.emplace_back(session, reason);
}

// Each text is kept, but value and kind hold only what the latest call brought.
void Recorder::OnVerify(uint32_t session, uint32_t value, uint16_t kind, const std::string& text)
{
    verifies.emplace_back(session, text);
    verifyValue = value;
    verifyKind = kind;
}

// Shared by the list callbacks. The two vectors grow together, so listCommands[i] tells which
// reply lists[i] came from. The last field separates a null entries pointer from an array with a
// count of zero.
void Recorder::List(uint8_t command, uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start,
                    uint32_t count, const void* entries)
{
    lists.push_back({session, code, type, total, start, count, entries == nullptr});
    listCommands.push_back(command);
}

// Adds to what earlier calls left, so a list delivered in parts, say 3 entries and then 2, ends up
// as 5 in order of arrival. A null pointer adds nothing, whatever the count says.
template <class T>
void Append(std::vector<T>& to, const T* entries, uint32_t count)
{
    if (entries != nullptr)
        to.insert(to.end(), entries, entries + count);
}

void Recorder::OnDeviceList(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                            const ServerConn::DServerDeviceRecord* entries)
{
    List(113, session, code, 0, total, start, count, entries);
    Append(devices, entries, count);
}

void Recorder::OnReply67(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                         const ServerConn::DServerReply67Record* entries)
{
    List(67, session, code, 0, total, start, count, entries);
    Append(list67, entries, count);
}

void Recorder::OnReply35(uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start, uint32_t count,
                         const ServerConn::MSRouteRecord* entries)
{
    List(35, session, code, type, total, start, count, entries);
    Append(routes, entries, count);
}

void Recorder::OnReply122(uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start, uint32_t count,
                          const ServerConn::MSRouteRecordDirectRelay* entries)
{
    List(122, session, code, type, total, start, count, entries);
    Append(relays, entries, count);
}

// This reply carries no total or start, so both are recorded as 0.
void Recorder::OnReply118(uint32_t session, int code, uint32_t type, uint32_t count,
                          const ServerConn::DServerStatusRecord* entries)
{
    List(118, session, code, type, 0, 0, count, entries);
    Append(statuses, entries, count);
}

void Recorder::OnReply110(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                          const ServerConn::MSRouteRecordSingle* entries)
{
    List(110, session, code, 0, total, start, count, entries);
    Append(singles, entries, count);
}

void Recorder::OnReply88(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                         const ServerConn::DServerFlagRecord* entries)
{
    List(88, session, code, 0, total, start, count, entries);
    Append(flags, entries, count);
}

// One count covers both arrays, but each is checked for null on its own: list100 and values100
// match by index only while both arrays are given. The null flag in lists speaks of entries alone.
void Recorder::OnReply100(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                          const ServerConn::DServerReply100Record* entries, const uint32_t* values)
{
    List(100, session, code, 0, total, start, count, entries);
    Append(list100, entries, count);
    Append(values100, values, count);
}

void Recorder::OnReply102(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                          const ServerConn::DServerReply102Record* entries)
{
    List(102, session, code, 0, total, start, count, entries);
    Append(list102, entries, count);
}

void DServerTest::SetUp()
{
    address_ = rivozor::test::LoopbackAddressValue(0);
    host_ = rivozor::test::LoopbackAddress(0);
    // Set before NetworkInit, and put back to 0 by TearDown after NetworkFini.
    NetworkSetBindAddress(address_);
    NetworkInit();
    local_ = {0x0A000009, address_};
    // The lambda reads local_ at each call, so a test can change the list later. It captures the
    // fixture, which is why TearDown must replace it.
    platform::SetLocalIPv4AddressSource([this] { return local_; });
    state_.accounts["user"] = "secret";
    server_ = std::make_unique<dsim::DSimServer>(state_);
    // Port 0 asks for a free port; the one returned becomes the default for Connect.
    port_ = server_->Start(0);
    ASSERT_NE(port_, 0);
    facade_ = ServerConn::CreateDServer(&sink_);
}

// Undoes SetUp in reverse: the client goes while its server and sink still exist, and the network
// layer ends after both.
void DServerTest::TearDown()
{
    EXPECT_TRUE(ServerConn::DestroyDServer(facade_));
    server_.reset();
    platform::SetLocalIPv4AddressSource({});
    NetworkFini();
    NetworkSetBindAddress(0);
}

// A port of 0 means the simulated server's own port. The password is fixed to the one SetUp
// stored, so another user needs an account with the same password to log in.
uint32_t DServerTest::Connect(uint32_t mask, const std::string& user, bool tryPort80, uint16_t port)
{
    return facade_->Connect(host_, port == 0 ? port_ : port, user, "secret", tryPort80, mask);
}

bool DServerTest::WaitFor(const std::function<bool()>& done, uint32_t ms)
{
    return platform::ProcessEventsUntil(done, ms);
}

// Counts logins since the fixture began, not since the call: after one login, waiting for 1
// returns at once and a second needs 2.
bool DServerTest::WaitLogin(size_t count)
{
    return WaitFor([&] { return sink_.logins.size() >= count; });
}

// True only if the newest login answer is for this session with code 0. The session is written
// even when the result is false.
bool DServerTest::LoggedIn(uint32_t mask, uint32_t& session)
{
    session = Connect(mask);
    return session != 0 && WaitLogin() && sink_.logins.back() == std::make_pair(session, 0);
}

}  // namespace dserver_test
