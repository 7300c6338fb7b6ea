/*
 * Drives a directory-server client facade against a simulated server in the same process, with
 * time-outs on a clock that a test moves by hand. A test writes the simulator's behaviour into the
 * shared state, asks the facade for something, waits until the Recorder has the expected events,
 * then asserts on the recorded values and on what the simulator noted in the same state. Waiting
 * and moving the clock are separate steps, so a test decides exactly which time-out can fire and
 * when.
 */
#pragma once

// A facade and a simulated directory server on this process's own loopback address, on
// virtual time, with a sink that records every event and its records.

#include "DSimServer.h"
#include "SimDial.h"
#include "IDServer.h"
#include "platform/time/clock.h"
#include "traffic_wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dserver_test {

// The starting code of -1 differs from each code the tests expect, so an event that nobody filled
// in can't pass for a success.
struct ListEvent {
    uint32_t session = 0;
    int code = -1;
    uint32_t type = 0;
    uint32_t total = 0;
    uint32_t start = 0;
    uint32_t count = 0;
    // True when the entries pointer was null. The tests expect that both for an empty list (code
    // 0) and for a failed one (code 80 to 86), so only the code tells these apart.
    bool null = true;
};

struct Recorder : ServerConn::IDServerSink {
    void OnConnect(uint32_t session, int result) override;
    void OnLogin(uint32_t session, int code, const ServerConn::DServerLoginInfo* info) override;
    void OnClose(uint32_t session, int reason) override;
    void OnVerify(uint32_t session, uint32_t value, uint16_t kind, const std::string& text) override;
    void OnDeviceList(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                      const ServerConn::DServerDeviceRecord* entries) override;
    void OnReply67(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                   const ServerConn::DServerReply67Record* entries) override;
    void OnReply35(uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start, uint32_t count,
                   const ServerConn::MSRouteRecord* routes) override;
    void OnReply122(uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start, uint32_t count,
                    const ServerConn::MSRouteRecordDirectRelay* routes) override;
    void OnReply118(uint32_t session, int code, uint32_t type, uint32_t count,
                    const ServerConn::DServerStatusRecord* entries) override;
    void OnReply110(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                    const ServerConn::MSRouteRecordSingle* routes) override;
    void OnReply88(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                   const ServerConn::DServerFlagRecord* entries) override;
    void OnReply100(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                    const ServerConn::DServerReply100Record* entries, const uint32_t* values) override;
    void OnReply102(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                    const ServerConn::DServerReply102Record* entries) override;

    std::vector<std::pair<uint32_t, int>> connects;
    std::vector<std::pair<uint32_t, int>> logins;
    // Stays empty until a log-in brings a record; a refused verification must leave it so.
    std::optional<ServerConn::DServerLoginInfo> loginInfo;
    std::vector<std::pair<uint32_t, int>> closes;
    std::vector<std::pair<uint32_t, std::string>> verifies;
    uint32_t verifyValue = 0;
    uint16_t verifyKind = 0;
    std::vector<ListEvent> lists;  // every list event, in order
    // Tells a pushed status list (118) from the answer to a request, which ListEvent alone doesn't
    // show.
    std::vector<uint8_t> listCommands;
    std::vector<ServerConn::DServerDeviceRecord> devices;
    std::vector<ServerConn::DServerReply67Record> list67;
    std::vector<ServerConn::MSRouteRecord> routes;
    std::vector<ServerConn::MSRouteRecordDirectRelay> relays;
    std::vector<ServerConn::DServerStatusRecord> statuses;
    std::vector<ServerConn::MSRouteRecordSingle> singles;
    std::vector<ServerConn::DServerFlagRecord> flags;
    std::vector<ServerConn::DServerReply100Record> list100;
    // Reply 100 passes these through a pointer of their own; the value at index i belongs to
    // list100[i].
    std::vector<uint32_t> values100;
    std::vector<ServerConn::DServerReply102Record> list102;
    // Lets a test act inside the log-in callback, for example to drop the very session being
    // reported.
    std::function<void()> onLogin;

private:
    void List(uint8_t command, uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start,
              uint32_t count, const void* entries);
};

class DServerTest : public ::testing::Test {
protected:
    // The start is a parameter so that a derived fixture can begin just below the 32-bit limit.
    explicit DServerTest(uint64_t clockStart = 1000000) : clock_(clockStart) {}
    void SetUp() override;
    void TearDown() override;

    // Starts a session to the simulator with the account user/secret; the session number.
    uint32_t Connect(uint32_t mask, const std::string& user = "user", bool tryPort80 = false, uint16_t port = 0);
    // Waits (in real time, virtual time standing) until the condition holds.
    static bool WaitFor(const std::function<bool()>& done, uint32_t ms = 5000);
    // The count is the total recorded, not the number still to come: a second log-in without
    // clearing needs 2.
    bool WaitLogin(size_t count = 1);
    // Connects and logs in; false when that did not give OnLogin(0).
    bool LoggedIn(uint32_t mask, uint32_t& session);

    platform::VirtualClock clock_;
    // Declared before server_ and so destroyed after it, since the simulator works on this object.
    dsim::State state_;
    std::unique_ptr<dsim::DSimServer> server_;
    Recorder sink_;
    // Made by CreateDServer and ended by DestroyDServer, not by a smart pointer. A test that
    // destroys it sets it to null and puts a new one here before it ends.
    ServerConn::IDServer* facade_ = nullptr;
    std::string host_;
    // Numeric form with the first octet in the top byte, so it compares directly with a big-endian
    // field read from a packet.
    uint32_t address_ = 0;
    uint16_t port_ = 0;
    std::vector<uint32_t> local_;
};

using simdial::ListenerGreeting;
using rivozor::test::Rest;

}  // namespace dserver_test
