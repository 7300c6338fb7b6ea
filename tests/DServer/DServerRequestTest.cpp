/*
 * Checks the requests a logged-in session can make: first the exact bytes sent, then how each
 * reply is turned into records. The simulator builds its replies from lists in the shared state,
 * where a test can also cut a reply short or shift its totals. Run sends a request and waits for
 * the list events it causes; records pile up in the sink, so tests clear them or count on from
 * earlier ones. The last fixture adds a settings file and a trace hook, to check how media-server
 * passwords are deciphered and what is logged when the key is unusable.
 */
#include "DServerFixture.h"

#include "DServerTrace.h"
#include "TLib/RivozorSettings.h"
#include "platform/windows/event_loop.h"

#include <cstdio>
#include <fstream>

namespace dserver_test {

namespace {

// Takes ints so that the tables below can use plain literals; each one is cut to its low byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (const int v : values)
        out.push_back(uint8_t(v));
    return out;
}

// Writes a field of exactly n bytes: short text is filled up with zeros and long text is cut.
// "ABC" with n = 20 gives 3 letters and 17 zeros.
void Append(std::vector<uint8_t>& to, const std::string& text, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        to.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

// Exactly 20 characters, the full width of a device ID field; a shorter ID yields no device
// number.
const std::string kId20 = "ABCDEFGHIJKLMNOPQRST";
const std::string kId20b = "ZYXWVUTSRQPONMLKJIHG";

class DServerRequestTest : public DServerTest {
protected:
    void SetUp() override
    {
        DServerTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on a
        // live session.
        ASSERT_TRUE(LoggedIn(0x80, session_));
    }

    // Sends, then waits for `events` more list events.
    bool Run(const std::function<bool()>& send, size_t events = 1)
    {
        // Counted before sending, so that events from earlier requests don't satisfy the wait.
        const size_t before = sink_.lists.size();
        // If the facade refuses the request, the && returns false at once and no time is spent
        // waiting.
        return send() && WaitFor([&] { return sink_.lists.size() >= before + events; });
    }

    uint32_t session_ = 0;
};

TEST_F(DServerRequestTest, SevenRequestsOnTheWire)
{
    struct Case {
        std::function<bool()> send;
        std::vector<uint8_t> bytes;
    };
    // Every request header: value 1, version 0, mark 6.
    std::vector<uint8_t> r32 = Bytes({0x5A, 32, 1, 0x60, 0, 50, 0, 0, 0x5E, 0x55, 0x10, 0x1D, 4, 0, 0, 0, 2});
    Append(r32, "ABC", 20);
    // The ID given to the facade has 23 characters, and the wire carries its first 20.
    Append(r32, kId20 + "XYZ", 20);
    // Completes the 50 bytes that the header announces: 9 fixed ones, two IDs of 20 and this one.
    r32.push_back(2);
    std::vector<uint8_t> r87 = Bytes({0x5A, 87, 1, 0x60, 0, 24, 0, 0, 0, 0, 0, 1});
    // The announced 24 bytes are a 4-byte count of 1 and one 20-byte ID.
    Append(r87, kId20, 20);
    const Case cases[] = {
        {[&] { return facade_->RequestDeviceList(session_); }, Bytes({0x5A, 112, 1, 0x60, 0, 0, 0, 0})},
        {[&] { return facade_->Request66(session_); }, Bytes({0x5A, 66, 1, 0x60, 0, 4, 0, 0, 0x5E, 0x55, 0x10, 0x1D})},
        {[&] { return facade_->Request32(session_, 2, {"ABC", kId20 + "XYZ"}); }, r32},
        {[&] { return facade_->Request109(session_, {1, 0xA0B0C0D0}); },
         Bytes({0x5A, 109, 1, 0x60, 0, 12, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0xA0, 0xB0, 0xC0, 0xD0})},
        {[&] { return facade_->Request87(session_, {kId20}); }, r87},
        {[&] { return facade_->Request99(session_); }, Bytes({0x5A, 99, 1, 0x60, 0, 0, 0, 0})},
        {[&] { return facade_->Request101(session_); }, Bytes({0x5A, 101, 1, 0x60, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        // The log-in left packets in this list, so only growth shows that the new request arrived.
        const size_t before = state_.received.size();
        ASSERT_TRUE(c.send());
        ASSERT_TRUE(WaitFor([&] { return state_.received.size() > before; }));
        // Byte 1 is the command number, printed to tell which request differed.
        EXPECT_EQ(state_.received.back(), c.bytes) << int(c.bytes[1]);
    }
    // A session number that was never given out is refused.
    EXPECT_FALSE(facade_->Request99(session_ + 1));
}

TEST_F(DServerRequestTest, DeviceListPagesAndRecords)
{
    const std::string name40(40, 'n');
    // The second ID is one character short, on purpose.
    state_.devices = {{11, name40, kId20, 1}, {12, "Short", kId20.substr(0, 19), 0}, {13, "Third", kId20b, 0}};
    // Three devices at two a page arrive as two events: start 0 with count 2, then start 2 with
    // count 1.
    state_.pageSize = 2;
    ASSERT_TRUE(Run([&] { return facade_->RequestDeviceList(session_); }, 2));
    ASSERT_EQ(sink_.lists.size(), 2u);
    EXPECT_EQ(sink_.lists[0].total, 3u);
    EXPECT_EQ(sink_.lists[0].start, 0u);
    EXPECT_EQ(sink_.lists[0].count, 2u);
    EXPECT_EQ(sink_.lists[1].start, 2u);
    EXPECT_EQ(sink_.lists[1].count, 1u);
    ASSERT_EQ(sink_.devices.size(), 3u);
    EXPECT_EQ(sink_.devices[0].id, 11u);
    // The simulator holds no such number; it is worked out from the device ID.
    EXPECT_NE(sink_.devices[0].deviceNumber, 0u);
    EXPECT_EQ(sink_.devices[0].deviceId, kId20);
    EXPECT_EQ(sink_.devices[0].name, std::wstring(40, L'n'));  // a full field has no zero byte
    EXPECT_TRUE(sink_.devices[0].online);
    // A 19-character device ID gives no number, and so no id.
    EXPECT_EQ(sink_.devices[1].id, 0u);
    // The simulator's entry says 12, but an entry whose ID gives no number doesn't keep the id it
    // was sent with.
    EXPECT_EQ(sink_.devices[1].deviceNumber, 0u);
    EXPECT_FALSE(sink_.devices[1].online);
}

TEST_F(DServerRequestTest, EmptyListsReportZeros)
{
    state_.totalSkew = 5;  // the page says 5 in all, yet holds nothing
    ASSERT_TRUE(Run([&] { return facade_->RequestDeviceList(session_); }));
    ASSERT_TRUE(Run([&] { return facade_->Request66(session_); }));
    ASSERT_TRUE(Run([&] { return facade_->Request99(session_); }));
    ASSERT_TRUE(Run([&] { return facade_->Request101(session_); }));
    // Requests with an empty list of their own are still sent and answered.
    ASSERT_TRUE(Run([&] { return facade_->Request109(session_, {}); }));
    ASSERT_TRUE(Run([&] { return facade_->Request32(session_, 3, {}); }));
    // Holds for all six events: an empty page clears the total too, so the 5 sent by the server
    // doesn't reach the caller.
    for (const ListEvent& e : sink_.lists) {
        EXPECT_EQ(e.code, 0);
        EXPECT_EQ(e.total, 0u);
        EXPECT_EQ(e.start, 0u);
        EXPECT_EQ(e.count, 0u);
        EXPECT_TRUE(e.null);
    }
    EXPECT_EQ(sink_.lists.back().type, 3u);  // the route reply still passes its type
}

TEST_F(DServerRequestTest, HostileBodiesGiveTheirFailureCodes)
{
    // Each list gets one entry, so that the cut below has something to fall into.
    state_.devices = {{1, "a", kId20, 1}};
    state_.list67 = {{"a", kId20}};
    state_.list100 = {{1, 2, "t", 3}};
    state_.list102 = {{1, 2}};
    state_.routes.push_back({});
    state_.routes110.push_back({});
    state_.cutBytes = 6;  // into the last entry, past the optional tail of reply 100
    struct Case {
        std::function<bool()> send;
        int code;
    };
    // Each list has its own failure code, except that the route replies to requests 32 and 109
    // share 82.
    const Case cases[] = {
        {[&] { return facade_->RequestDeviceList(session_); }, 80},
        {[&] { return facade_->Request66(session_); }, 81},
        {[&] { return facade_->Request32(session_, 1, {kId20}); }, 82},
        {[&] { return facade_->Request87(session_, {kId20}); }, 83},
        {[&] { return facade_->Request99(session_); }, 84},
        {[&] { return facade_->Request101(session_); }, 85},
        {[&] { return facade_->Request109(session_, {1}); }, 82},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(c.send));
        const ListEvent& e = sink_.lists.back();
        EXPECT_EQ(e.code, c.code);
        // A damaged page is refused whole; the entries that could still be read are not passed on.
        EXPECT_EQ(e.count, 0u);
        EXPECT_TRUE(e.null);
    }
    // A status push cut short.
    dsim::Packet status = server_->sim().StatusPacket(16, {{kId20, 28}});
    status.resize(status.size() - 3);
    // The length byte is set to the shortened body, the packet less its 8-byte header. The packet
    // is thus complete as framed, and only the entry inside it is too short.
    status[5] = uint8_t(status.size() - 8);
    server_->Broadcast(status);
    ASSERT_TRUE(WaitFor([&] { return sink_.listCommands.back() == 118; }));
    EXPECT_EQ(sink_.lists.back().code, 86);
    // A page that starts past its total.
    state_.cutBytes = 0;
    state_.pageStartSkew = 1;
    ASSERT_TRUE(Run([&] { return facade_->RequestDeviceList(session_); }));
    EXPECT_EQ(sink_.lists.back().code, 80);
    state_.pageStartSkew = 0;
    // Lowers the total to 0 while the page still holds one entry, so start plus count exceeds the
    // total.
    state_.totalSkew = -1;
    ASSERT_TRUE(Run([&] { return facade_->Request101(session_); }));
    EXPECT_EQ(sink_.lists.back().code, 85);
}

TEST_F(DServerRequestTest, FlagAndStatusRecords)
{
    // Pairs the 32-bit word from the server with the 18 separate flags expected from it; flags
    // left out of a row are 0.
    struct Case {
        uint32_t bits;
        std::array<uint8_t, 18> flags;
    };
    // Not a plain copy of bits: bit 16 alone sets flag 2, bit 17 or 15 alone sets none, and bits 3
    // and 15 together set flags 4 and 5. With all bits set, all 18 flags are set.
    const Case cases[] = {
        {1u << 16, {0, 0, 1}},
        {1u << 17, {}},
        {1u << 15, {}},
        {(1u << 3) | (1u << 15), {0, 0, 0, 0, 1, 1}},
        {(1u << 19) | (1u << 20), {}},
        {0xFFFFFFFFu, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        state_.flags88[kId20] = c.bits;
        // The sink appends, so without this the second case would find two records.
        sink_.flags.clear();
        ASSERT_TRUE(Run([&] { return facade_->Request87(session_, {kId20}); }));
        ASSERT_EQ(sink_.flags.size(), 1u);
        EXPECT_EQ(sink_.flags[0].flags, c.flags) << std::hex << c.bits;
        EXPECT_EQ(sink_.flags[0].deviceId, kId20);
        EXPECT_NE(sink_.flags[0].deviceNumber, 0u);
    }
    server_->Broadcast(server_->sim().StatusPacket(
        16, {{kId20, 28}, {kId20, 30}, {kId20, 29}, {kId20, 32}, {kId20, 31}, {kId20b, 0}}));
    ASSERT_TRUE(WaitFor([&] { return sink_.statuses.size() == 6; }));
    // The 16 in the packet is passed on as type 4, whereas a 1 stays 1.
    EXPECT_EQ(sink_.lists.back().type, 4u);
    // In the order sent: 28 gives 113, 30 gives 114, 29 gives 115 and 32 gives 116, while 31 and 0
    // both give 112.
    const uint32_t states[] = {113, 114, 115, 116, 112, 112};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(sink_.statuses[i].state, states[i]) << i;
}

TEST_F(DServerRequestTest, RoutesSpreadTheirPorts)
{
    dsim::Route route;
    route.block.address = 0x7F000102;
    route.block.ports = {1, 2, 3, 4, 5, 6};
    route.block.addresses = {0x0A000001, 0};
    route.block.flags = 0x55;
    route.block.user = std::string(16, 'u');  // fills its field
    route.block.password = "pw";
    route.relay = route.block;
    // Different ports from the direct block, so that mixing up the two would show.
    route.relay.ports = {11, 12, 13, 14, 15, 16};
    route.cameras = {{kId20, "Cam one"}, {kId20b, std::string(40, 'c')}};
    state_.routes = {route};
    ASSERT_TRUE(Run([&] { return facade_->Request32(session_, 3, {kId20}); }));
    ASSERT_EQ(sink_.routes.size(), 1u);
    const auto& r = sink_.routes[0];
    EXPECT_EQ(sink_.lists.back().type, 3u);
    EXPECT_EQ(r.address.address, "127.0.1.2");
    EXPECT_EQ(r.address.addresses, (std::vector<std::string>{"10.0.0.1", ""}));
    // Three of the six ports are used: the third fills two places, and the last four stay 0.
    EXPECT_EQ(r.address.ports, (std::array<uint16_t, 8>{1, 2, 3, 3, 0, 0, 0, 0}));
    EXPECT_EQ(r.address.flags, 0x55);
    EXPECT_EQ(r.address.user, std::string(16, 'u'));
    EXPECT_EQ(r.address.password, "pw");
    ASSERT_EQ(r.cameras.size(), 2u);
    EXPECT_EQ(r.cameras[0].name, L"Cam one");
    EXPECT_EQ(r.cameras[1].name, std::wstring(40, L'c'));
    // Derived from the camera's device ID, since the simulated route gives only an ID and a name.
    EXPECT_NE(r.cameras[0].cameraNumber, 0u);
    EXPECT_EQ(r.client.listenerTcpPort, facade_->GetTcpPort());
    EXPECT_EQ(r.client.flags, 0);  // over TCP, and the sim reports the address it saw
    EXPECT_EQ(r.client.localAddresses.size(), 2u);

    // Switches the simulator to the route reply that carries a direct and a relay block for one
    // camera.
    state_.routeReply = 123;
    state_.routeFormat = 2;
    ASSERT_TRUE(Run([&] { return facade_->Request32(session_, 5, {kId20}); }));
    ASSERT_EQ(sink_.relays.size(), 1u);
    EXPECT_EQ(sink_.lists.back().type, 5u);
    // All six ports are spread here, the third and the sixth each filling two places.
    EXPECT_EQ(sink_.relays[0].direct.ports, (std::array<uint16_t, 8>{1, 2, 3, 3, 4, 5, 6, 6}));
    EXPECT_EQ(sink_.relays[0].relay.ports, (std::array<uint16_t, 8>{11, 12, 13, 13, 14, 15, 16, 16}));
    EXPECT_EQ(sink_.relays[0].camera.deviceId, kId20);

    state_.routeReply = 122;
    ASSERT_TRUE(Run([&] { return facade_->Request32(session_, 1, {kId20}); }));
    ASSERT_EQ(sink_.relays.size(), 2u);
    // The format is still 2, yet reply 122 fills only the first four places, so the command number
    // decides as well.
    EXPECT_EQ(sink_.relays[1].direct.ports, (std::array<uint16_t, 8>{1, 2, 3, 3, 0, 0, 0, 0}));
}

TEST_F(DServerRequestTest, OtherListsKeepTheirValues)
{
    state_.list67 = {{"Group", kId20}};
    // The last number of each entry comes back through the separate value list, as 7 and 8 in
    // values100.
    state_.list100 = {{1, 2, "Text", 7}, {3, 4, "", 8}};
    state_.list102 = {{5, 6}};
    ASSERT_TRUE(Run([&] { return facade_->Request66(session_); }));
    ASSERT_TRUE(Run([&] { return facade_->Request99(session_); }));
    ASSERT_TRUE(Run([&] { return facade_->Request101(session_); }));
    ASSERT_EQ(sink_.list67.size(), 1u);
    EXPECT_EQ(sink_.list67[0].name, L"Group");
    ASSERT_EQ(sink_.list100.size(), 2u);
    EXPECT_EQ(sink_.list100[0].text, L"Text");
    // An empty text gives an empty string and the entry is kept.
    EXPECT_EQ(sink_.list100[1].text, L"");
    EXPECT_EQ(sink_.list100[1].value2, 4u);
    EXPECT_EQ(sink_.values100, (std::vector<uint32_t>{7, 8}));
    ASSERT_EQ(sink_.list102.size(), 1u);
    EXPECT_EQ(sink_.list102[0].value2, 6u);
}

// A camera's number comes from its device ID whatever the server puts in the entry's first
// field, so that routes and statuses, which carry only the device ID, find the camera again.
TEST_F(DServerRequestTest, CameraNumbersComeFromTheDeviceId)
{
    // The digits at 7, 12, 6, 8, 11, 9 shifted by 34, 10, 21, 30, 25, 4 (mod 36), base 36:
    // "ABCDEFGHIJKLMNOPQRST" gives 15, 32, 1, 12, 10, 23; "ZYXWVUTSRQPONMLKJIHG" 26, 33, 14, 21, 13, 30.
    const uint32_t numberA = 960802943u;
    // Worked for the first digit: place 7, counted from 0, holds S, which is 28; 28 + 34 = 62, and
    // 62 mod 36 = 26. Six base-36 digits stay below 2176782336, so a number always fits in 32
    // bits.
    const uint32_t numberB = 1628228802u;
    // The third value is what the server claims as the number. The first and third entries claim
    // different ones for the same ID and must still get the same result.
    state_.list67 = {{"wire FFFFFFFF", kId20, 0xFFFFFFFFu},
                     {"wire 0", kId20b, 0u},
                     {"wire ABCD", kId20, 0xABCDu},
                     {"short id", "ABCDEFGHIJKL", 77u}};
    ASSERT_TRUE(Run([&] { return facade_->Request66(session_); }));
    ASSERT_EQ(sink_.list67.size(), 4u);
    EXPECT_EQ(sink_.list67[0].value, numberA);
    EXPECT_EQ(sink_.list67[1].value, numberB);
    EXPECT_EQ(sink_.list67[2].value, numberA);
    EXPECT_EQ(sink_.list67[3].value, 0u);  // too short to give a number
    EXPECT_EQ(sink_.list67[1].deviceId, kId20b);
}

class DServerPasswordTest : public DServerRequestTest {
protected:
    void SetUp() override
    {
        // The process ID keeps test programs that run at the same time from sharing one settings
        // file.
        path_ = ::testing::TempDir() + "dserver-" + std::to_string(::getpid()) + ".ini";
        DServerRequestTest::SetUp();
        SetRivozorSettingsFile(path_);
        // The earlier hook is kept so that TearDown can put it back; this one collects each trace
        // line for the tests to search.
        previous_ = ServerConn::SetDServerTraceHook([this](const std::string& line) { trace_ += line + "\n"; });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is replaced before anything else is taken down.
        ServerConn::SetDServerTraceHook(previous_);
        SetRivozorSettingsFile("");
        std::remove(path_.c_str());
        DServerRequestTest::TearDown();
    }
    void WriteKey(const std::string& key)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the settings are read again.
        std::ofstream(path_) << "[Rivozor]\nDServerPasswordKey=" << key << "\n";
        SetRivozorSettingsFile(path_);  // read afresh: the program reads its settings once
    }

    std::string path_;
    std::string trace_;
    ServerConn::DServerTraceHook previous_;
};

TEST_F(DServerPasswordTest, PasswordsAreDecipheredUnderTheSettingsKey)
{
    // The client must use the simulator's own key, or the passwords would not decipher.
    WriteKey(state_.passwordKey);
    dsim::Route110 route;
    route.id = 42;
    route.block.address = 0x7F000103;
    route.block.ports = {7, 8, 9};
    route.user = std::string(20, 'v');
    route.password = "media-pass";
    dsim::Route110 empty = route;
    empty.password.clear();
    dsim::Route110 longer = route;
    // Supplies the enciphered text directly, made from 300 characters, to exceed what the client
    // keeps.
    longer.rawBase64 = dsim::EncipherPassword(std::string(300, 'p'), state_.passwordKey);
    // Base64 turns every 3 bytes into 4 characters, so 300 bytes need at least 400.
    ASSERT_GE(longer.rawBase64.size(), 400u);
    state_.routes110 = {route, empty, longer};
    ASSERT_TRUE(Run([&] { return facade_->Request109(session_, {42}); }));
    ASSERT_EQ(sink_.singles.size(), 3u);
    EXPECT_EQ(sink_.singles[0].mediaServerId, 42u);
    EXPECT_EQ(sink_.singles[0].address.user, std::string(20, 'v'));
    EXPECT_EQ(sink_.singles[0].address.password, "media-pass");
    // Three wire ports fill four places, the third one twice, as in the other routes.
    EXPECT_EQ(sink_.singles[0].address.ports, (std::array<uint16_t, 8>{7, 8, 9, 9, 0, 0, 0, 0}));
    EXPECT_EQ(sink_.singles[1].address.password, "");
    EXPECT_EQ(sink_.singles[2].address.password, std::string(256, 'p'));  // never past 256 bytes
    // The deciphered password must not show up in the trace.
    EXPECT_EQ(trace_.find("media-pass"), std::string::npos);
}

TEST_F(DServerPasswordTest, MissingOrMalformedKeyGivesNoPassword)
{
    dsim::Route110 route;
    route.password = "media-pass";
    state_.routes110 = {route};
    // Four ways to miss the rule of 8 characters from a-z and 0-9: empty, too short and in
    // capitals, right length but with capitals, and right length but with a dash.
    for (const std::string& key : {std::string(), std::string("SHORT"), std::string("UPPER123"), std::string("abc-1234")}) {
        WriteKey(key);
        trace_.clear();
        sink_.singles.clear();
        ASSERT_TRUE(Run([&] { return facade_->Request109(session_, {1}); }));
        ASSERT_EQ(sink_.singles.size(), 1u);
        // The route is still delivered, only without its password.
        EXPECT_EQ(sink_.singles[0].address.password, "") << key;
        // The trace has to name the setting so that the cause can be found, but must not contain
        // the simulator's key.
        EXPECT_NE(trace_.find("DServerPasswordKey"), std::string::npos);
        EXPECT_EQ(trace_.find(state_.passwordKey), std::string::npos);
    }
    // Without a hook, as the program runs: one line under the command's name.
    ServerConn::SetDServerTraceHook({});
    WriteKey("");
    // Capturing starts after the key is written, so the text holds only what the request itself
    // prints.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Run([&] { return facade_->Request109(session_, {1}); }));
    // Compares the whole output, so a repeated or additional line would fail too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "rivozor: the media-server password key (DServerPasswordKey) is missing or not 8 of a-z0-9\n");
}

}  // namespace

}  // namespace dserver_test
