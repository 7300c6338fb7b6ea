// The endpoint of an NVR found by the search and not connected: its packets go to the search's
// multicast group (a recording search object here) and the NVR's answers come back as
// multicast packets, so the login exchange can be driven byte by byte.

#include "CNVRCmdIntra.h"
#include "CameraSearchMan/INVRLocalSearch.h"
#include "INVRIntraMgrSink.h"
#include "TLib/HexText.h"
#include "failing_digests.h"

#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives one NVR endpoint through login, sending, password storage and loss of connection. The
// endpoint sends through a recording search and reports to a recording owner; the tests read the
// transaction number from a sent packet and build the matching reply with it. A login runs as
// command 1 out, 2 in, 3 out and 4 in, and its result reaches the owner through OnLoginResult.
// Delays run on the virtual clock.
constexpr uint32_t kNvrIp = 0x0A4D000A;
constexpr uint32_t kDevice = 0x00C0FFEE;
constexpr uint32_t kClient = 0x00001234;

struct Sent {
    std::vector<uint8_t> bytes;
    uint32_t flags;
};

// Stands in for the multicast search. Setting fail makes Send return -1 and record nothing, so the
// size of sent counts successful sends.
class RecordingSearch : public CameraSearchMan::INVRLocalSearch {
public:
    std::vector<Sent> sent;
    bool fail = false;
    bool Start(uint32_t) override { return true; }
    void Stop() override {}
    void Release() override {}
    bool IsRunning() override { return false; }
    uint32_t GetProgress() override { return 0; }
    const NVRRecord* GetRecord(uint32_t) override { return nullptr; }
    int32_t Send(const uint8_t* data, int32_t length, uint32_t, int32_t, uint32_t flags) override
    {
        if (fail)
            return -1;
        // The bytes are copied because the caller's buffer need not outlive the call.
        sent.push_back({std::vector<uint8_t>(data, data + length), flags});
        return length;
    }
};

// Keeps the results in order of arrival, so a test can detect a callback that comes twice as well
// as one that is missing.
struct Owner : INVRIntraMgrSink {
    std::vector<int> logins, connects, closes;
    int offline = 0, restarts = 0;
    void OnConnectResult(int result, CNVRCmdIntra*) override { connects.push_back(result); }
    void OnConnectionClosed(int reason, CNVRCmdIntra*) override { closes.push_back(reason); }
    void OnOffline(CNVRCmdIntra*) override { ++offline; }
    void OnLoginResult(int result, CNVRCmdIntra*) override { logins.push_back(result); }
    void RestartSearch() override { ++restarts; }
};

// The command is a big-endian 16-bit number at offset 2 and the transaction number one at offset
// 6, both inside the 20-byte header.
uint16_t Command(const Sent& s) { return static_cast<uint16_t>(s.bytes[2] << 8 | s.bytes[3]); }
uint16_t Transaction(const Sent& s) { return static_cast<uint16_t>(s.bytes[6] << 8 | s.bytes[7]); }

// Builds a single-segment packet as the NVR would send it: 8 bytes up to the transaction number, 8
// for the device and client numbers, 4 zero bytes, then the payload at offset 20. The transaction
// must be the one of the request being answered, or the endpoint treats the reply as stale.
std::vector<uint8_t> Reply(uint16_t command, uint16_t transaction, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> p = {0xB2, 0, uint8_t(command >> 8), uint8_t(command), 1, 1, uint8_t(transaction >> 8),
                              uint8_t(transaction)};
    for (uint32_t v : {kDevice, kClient})
        for (int shift = 24; shift >= 0; shift -= 8)
            p.push_back(uint8_t(v >> shift));
    p.insert(p.end(), 4, 0);
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// The bytes 0 to 15 in order, a fixed challenge that makes the expected digest a constant.
std::vector<uint8_t> Challenge()
{
    std::vector<uint8_t> bytes;
    for (uint8_t i = 0; i < 16; ++i)
        bytes.push_back(i);
    return bytes;
}

// Holds the objects the endpoint is given pointers to. Members are destroyed in reverse order, so
// endpoint_, declared last, goes before the owner, search, record and clock it may still use.
class Endpoint : public ::testing::Test {
protected:
    Endpoint()
    {
        record_.DeviceID = kDevice;
        record_.ClientID = kClient;
        record_.IP = kNvrIp;
        record_.Port = 8150;
    }
    // Replaces the current endpoint, which makes a reference from an earlier call invalid. Type 0
    // is an NVR found by the search and type 1 one added by address.
    CNVRCmdIntra& Make(uint8_t type = 0)
    {
        endpoint_ = std::make_unique<CNVRCmdIntra>(type, &record_, &search_, &owner_);
        return *endpoint_;
    }
    // Hands a packet straight to the endpoint as multicast data; passing another sender address
    // imitates a different device.
    void Answer(const std::vector<uint8_t>& packet, uint32_t from = kNvrIp)
    {
        endpoint_->OnMCastData(packet.data(), static_cast<uint32_t>(packet.size()), from, 8150, 1);
    }

    platform::VirtualClock clock_;
    NVRRecord record_{};
    RecordingSearch search_;
    Owner owner_;
    std::unique_ptr<CNVRCmdIntra> endpoint_;
};

TEST_F(Endpoint, LoginOverTheGroupSendsTheKnownDigest)
{
    CNVRCmdIntra& nvr = Make();
    ASSERT_TRUE(nvr.Login("1234"));
    ASSERT_EQ(search_.sent.size(), 1u);
    EXPECT_EQ(Command(search_.sent[0]), 1);
    EXPECT_EQ(search_.sent[0].flags, 1u);
    // The user name starts right after the header and is filled with zeros to 20 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&search_.sent[0].bytes[20]), 20), std::string("admin") + std::string(15, '\0'));

    Answer(Reply(2, Transaction(search_.sent[0]), Challenge()));
    ASSERT_EQ(search_.sent.size(), 2u);
    EXPECT_EQ(Command(search_.sent[1]), 3);
    // MD5 of "admin", "1234" and the bytes 0..15, worked out apart from this code.
    const std::string digest(reinterpret_cast<const char*>(&search_.sent[1].bytes[20]), 16);
    EXPECT_EQ(BytesToHex(digest), "55BA57C0F770EC67C823A430281E051D");

    Answer(Reply(4, Transaction(search_.sent[1]), {0, 0, 0, 0}));
    EXPECT_EQ(owner_.logins, std::vector<int>{0});
    EXPECT_TRUE(nvr.IsLoggedIn());
}

// Result 5 covers a nonzero answer and one too short to read, 4 a challenge shorter than 16 bytes,
// and 2 a challenge whose transaction number is no longer current.
TEST_F(Endpoint, LoginFailuresGiveTheirCodes)
{
    const struct {
        const char* name;
        int expected;
        bool staleChallenge;
        std::vector<uint8_t> challenge;
        std::vector<uint8_t> answer;
    } cases[] = {
        {"refused", 5, false, Challenge(), {0, 0, 0, 13}},
        {"unreadable answer", 5, false, Challenge(), {0, 0}},
        {"challenge without data", 4, false, {1, 2, 3}, {}},
        {"stale challenge", 2, true, Challenge(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The search and owner outlive the endpoint of each case, so their records are cleared
        // before the next one starts.
        search_.sent.clear();
        owner_ = Owner{};
        CNVRCmdIntra& nvr = Make();
        ASSERT_TRUE(nvr.Login("1234"));
        const uint16_t number = Transaction(search_.sent[0]);
        if (c.staleChallenge) {
            // A second login overtakes the first; the first one's challenge is stale.
            ASSERT_TRUE(nvr.Login("1234"));
            // Drops the second login's packet, which leaves one entry; the final size check then
            // shows that the stale challenge drew no answer.
            search_.sent.pop_back();
        }
        Answer(Reply(2, number, c.challenge));
        // A bad or stale challenge has already ended the login with a result. The other cases
        // still wait for the answer to command 3.
        if (owner_.logins.empty()) {
            ASSERT_EQ(search_.sent.size(), 2u);
            Answer(Reply(4, Transaction(search_.sent[1]), c.answer));
        }
        EXPECT_EQ(owner_.logins, std::vector<int>{c.expected});
        EXPECT_FALSE(nvr.IsLoggedIn());
        if (c.staleChallenge) {
            EXPECT_EQ(search_.sent.size(), 1u);
        }
    }
}

TEST_F(Endpoint, LoginThatCannotBeSentGivesThree)
{
    search_.fail = true;
    EXPECT_FALSE(Make(0).Login("1234"));
    EXPECT_FALSE(Make(1).Login("1234"));  // added by address, not connected: no path at all
    // Login both returns false and reports 3 to the owner, once for the failing send and once for
    // the endpoint without a path.
    EXPECT_EQ(owner_.logins, (std::vector<int>{3, 3}));
}

// Without the digest of the challenge (a crypto library that cannot make it) nothing is
// answered: any other answer would be taken for a wrong password.
TEST_F(Endpoint, LoginWithoutADigestSendsNoAnswerAndGivesThree)
{
    CNVRCmdIntra& nvr = Make();
    ASSERT_TRUE(nvr.Login("1234"));
    {
        // The inner block limits the failing digests to the moment the challenge is handled.
        const testharness::FailingDigests failing;
        Answer(Reply(2, Transaction(search_.sent[0]), Challenge()));
    }
    EXPECT_EQ(search_.sent.size(), 1u);
    EXPECT_EQ(owner_.logins, std::vector<int>{3});
    EXPECT_FALSE(nvr.IsLoggedIn());
}

TEST_F(Endpoint, LoginThatCannotBeSentClearsTheOneInFlight)
{
    CNVRCmdIntra& nvr = Make();
    ASSERT_TRUE(nvr.Login("1234"));
    const uint16_t first = Transaction(search_.sent[0]);
    search_.fail = true;
    EXPECT_FALSE(nvr.Login("5678"));
    // Sending works again from here, so the single recorded packet below proves that no answer was
    // tried, not that one failed.
    search_.fail = false;
    // The first login's challenge is stale now: nothing is answered with its password.
    Answer(Reply(2, first, Challenge()));
    EXPECT_EQ(search_.sent.size(), 1u);
    // The 3 belongs to the second login, which could not be sent, and the 2 to the first login's
    // late challenge.
    EXPECT_EQ(owner_.logins, (std::vector<int>{3, 2}));
    EXPECT_FALSE(nvr.IsLoggedIn());
}

// An unconnected endpoint of type 0 sends through the group in the modes AUTO, UNIC and MULT and
// refuses mode 3. Type 1 has no group to fall back on and refuses each mode tried.
TEST_F(Endpoint, SendPathsByTypeAndMode)
{
    const uint8_t packet[20] = {0xB2};
    const struct {
        uint8_t type;
        uint8_t mode;
        bool sent;
    } cases[] = {{0, AUTO, true}, {0, UNIC, true}, {0, MULT, true}, {0, 3, false},
                 {1, AUTO, false}, {1, UNIC, false}, {1, MULT, false}};
    for (const auto& c : cases) {
        search_.sent.clear();
        EXPECT_EQ(Make(c.type).SendData(packet, 20, static_cast<NVRSendMode>(c.mode)), c.sent)
            << int(c.type) << " " << int(c.mode);
        EXPECT_EQ(search_.sent.size(), c.sent ? 1u : 0u);
    }
}

// The packet is valid except for a sender address one higher. It must neither be answered nor end
// the login, which stays open with no result.
TEST_F(Endpoint, PacketFromAnotherSenderIsDropped)
{
    CNVRCmdIntra& nvr = Make();
    ASSERT_TRUE(nvr.Login("1234"));
    Answer(Reply(2, Transaction(search_.sent[0]), Challenge()), kNvrIp + 1);
    EXPECT_EQ(search_.sent.size(), 1u);
    EXPECT_TRUE(owner_.logins.empty());
}

TEST_F(Endpoint, PasswordSlot)
{
    CNVRCmdIntra& nvr = Make();
    nvr.SetPassword("admin");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(nvr.GetRecord()->PasswordSlot)), "OBwNFdV/eOY=");
    EXPECT_TRUE(nvr.CheckPassword("admin"));
    EXPECT_FALSE(nvr.CheckPassword("admin2"));
    EXPECT_EQ(nvr.GetPassword(), "admin");

    const std::string forty(40, 'x');
    nvr.SetPassword(forty);
    // Forty bytes still come back whole. One byte more makes a text longer than the slot, and the
    // password then reads back as empty instead of shortened.
    EXPECT_EQ(nvr.GetPassword(), forty);
    nvr.SetPassword(forty + "y");  // over 40 bytes: the slot keeps 60 of 64 characters
    EXPECT_EQ(nvr.GetPassword(), "");

    nvr.SetPassword("");
    const uint8_t zeros[60] = {};
    EXPECT_EQ(std::memcmp(nvr.GetRecord()->PasswordSlot, zeros, 60), 0);
    EXPECT_FALSE(nvr.CheckPassword(""));
}

// Losing the connection reports the close and restarts the search at once, but the NVR counts as
// offline only if 30 seconds pass. One millisecond earlier nothing is reported.
TEST_F(Endpoint, FoundNVRLosingItsConnectionIsOfflineAfterThirtySeconds)
{
    CNVRCmdIntra& nvr = Make(0);
    nvr.OnConnectClosed(1, nullptr);
    EXPECT_EQ(nvr.GetState(), 2);
    EXPECT_EQ(owner_.closes, std::vector<int>{1});
    EXPECT_EQ(owner_.restarts, 1);
    clock_.Advance(29999);
    EXPECT_EQ(owner_.offline, 0);
    clock_.Advance(1);
    EXPECT_EQ(owner_.offline, 1);
    // Another minute brings no second report: the offline timer fires once per loss.
    clock_.Advance(60000);
    EXPECT_EQ(owner_.offline, 1);
}

// Type 1 has no waiting time: OnOffline comes inside the call, without a close report or a
// restarted search.
TEST_F(Endpoint, NVRAddedByAddressIsOfflineAtOnce)
{
    CNVRCmdIntra& nvr = Make(1);
    nvr.OnConnectClosed(1, nullptr);
    EXPECT_EQ(owner_.offline, 1);
    EXPECT_TRUE(owner_.closes.empty());
    EXPECT_EQ(owner_.restarts, 0);
}

}  // namespace
