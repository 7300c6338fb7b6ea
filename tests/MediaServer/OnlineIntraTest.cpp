/*
 * Drives the camera command and intra command parts of the media server facade against a simulated
 * server, in both directions. For what goes out, a test sends a command and reads back the request
 * the simulator recorded. For what comes in, it plants a raw answer in the simulator, sends a
 * request to trigger it and waits for the event line in the recorder. Where silence is expected,
 * the test first waits for the request or event that could cause a stray line, then settles, and
 * only then checks that nothing was added.
 */
#include "ZsimFixture.h"

#include "SimBytes.h"

#include <functional>

using namespace ms_test;
using nvrsim::SimReader;
using nvrsim::SimWriter;

using MediaServerOnline = ZsimTest;

namespace {

// The six words of the camera command inside a recorded request 32.
std::vector<uint32_t> CommandWords(const zsim::ZRecord& record)
{
    // The reader moves forward through the body, so the two fields ahead of the command have to be
    // consumed first, or the six words would come out shifted by two.
    SimReader r(record.body);
    r.Dword();  // camera
    r.Dword();  // length
    std::vector<uint32_t> words;
    for (int i = 0; i < 6; ++i)
        words.push_back(r.Dword());
    return words;
}

// Builds a raw result answer around a code. The third header byte counts what follows the four
// header bytes: 24 is the code plus five parameters, 6 x 4. It is fixed, so callers pass exactly
// five parameters to keep the frame consistent.
std::vector<uint8_t> ResultFrame(uint32_t code, std::initializer_list<uint32_t> params)
{
    SimWriter w;
    w.Byte(0x50).Byte(2).Byte(24).Byte(0).Dword(code);
    for (uint32_t p : params)
        w.Dword(p);
    return w.Data();
}

}  // namespace

TEST_F(MediaServerOnline, CameraCommandsOnTheWire)
{
    StartSim();
    const int32_t id = Login();
    IMSOnlineCmd* o = ms_->GetOnlineCmd();
    // Only the low byte of 0x107 shows in the expected word 0xC0030007, and the name goes out as
    // 0x44434241, with its first letter in the lowest byte.
    MSPresetRecord preset{0x107, L"ABCD"};
    MSPtzPosition position{10, 20, 30, 5};
    // The 720 is sent twice, as 359 (720 / 2 - 1) in the second word and as is in the top half of
    // the third. There 0x85 arrives as 5, without its top bit, above the 3.
    MSQualityCode quality{720, 3, 0x85};
    const MSControlDORecord output{5, 9};
    // The senders capture the records by reference, so these must keep their values until the loop
    // is done. In the first speed case 150 is expected as 100, a cap on that argument, with 30 in
    // the byte above it.
    const struct Case {
        const char* name;
        std::function<bool()> send;
        std::vector<uint32_t> words;
    } cases[] = {
        {"speed", [&] { return o->SendPtzSpeed(id, 2, 1, 150, 30); }, {16, (0x400Cu << 16) | (30 << 8) | 100, 0, 0, 0, 0}},
        {"speed op 11", [&] { return o->SendPtzSpeed(id, 2, 11, 1, 2); }, {16, (2u << 8) | 1, 0, 0, 0, 0}},
        {"preset 20", [&] { return o->SendPtzPreset(id, 2, 20, &preset); }, {16, 0xC0030007, 0x44434241, 0, 0, 0}},
        {"preset 17", [&] { return o->SendPtzPreset(id, 2, 17, nullptr); }, {16, 0x20050000, 0, 0, 0, 0}},
        {"control", [&] { return o->SendPtzControl(id, 2, 1, &position); }, {16, 0x30080005, 10, 20, 30, 0}},
        {"quality", [&] { return o->SendQuality(id, 2, &quality); }, {0x10000, 359, (720u << 16) | (5 << 9) | (3 << 2), 0, 0, 0}},
        {"capability", [&] { return o->QueryCapability(id, 2); }, {32, 0, 1, 0, 0, 0}},
        {"switch 257", [&] { return o->SetOnline257(id, 2, 1); }, {257, 3, 1, 0, 0, 0}},
        {"digital out", [&] { return o->SetControlDO(id, 2, &output); }, {0x80000040, 1, 1, 9, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the record at index 0 is the one this case sent.
        state_.records.clear();
        ASSERT_TRUE(c.send());
        ASSERT_TRUE(Wait([&] { return !state_.records.empty(); }));
        EXPECT_EQ(state_.records[0].command, 32);
        EXPECT_EQ(CommandWords(state_.records[0]), c.words);
    }
    // From here on the calls have to be refused by their return value: unknown operations, a
    // missing preset record and values out of range.
    EXPECT_FALSE(o->SendPtzSpeed(id, 2, 16, 1, 1));
    EXPECT_FALSE(o->SendPtzSpeed(id, 2, 0, 1, 1));
    EXPECT_FALSE(o->SendPtzPreset(id, 2, 20, nullptr));
    EXPECT_FALSE(o->SendPtzPreset(id, 2, 22, &preset));
    EXPECT_FALSE(o->SetOnline257(id, 2, 2));
    EXPECT_FALSE(o->SendOnline1(id, 2, 4, 0));
    // Changed only after the table has run, because the control case above sends this same record
    // with validity 5.
    position.validity = 8;
    EXPECT_FALSE(o->SendPtzControl(id, 2, 1, &position));
    // No login in this test returned this id.
    EXPECT_FALSE(o->QueryCapability(id + 1, 2));
}

TEST_F(MediaServerOnline, ResultsDispatchedByCode)
{
    StartSim();
    const int32_t id = Login();
    IMSOnlineCmd* o = ms_->GetOnlineCmd();
    // An event line holds the connection id, the camera, the result and what the callback adds.
    // The position word 0x30080000 has no validity bits, so it gives 52 and no record, while
    // 0x30080003 is accepted. In the preset list word 0x08040002 the top byte is the maximum, 8,
    // and the low byte the count, 2; 0x01040002 announces 2 entries with a maximum of 1 and fails
    // with 51.
    const struct Case {
        const char* name;
        std::vector<uint8_t> answer;
        std::string event;
    } cases[] = {
        {"capability f=5", ResultFrame(64, {0, 0x05, 0, 0, 0}), "OnCapability 1 2 0"},
        {"PTZ position without validity", ResultFrame(16, {0x30080000, 1, 2, 3, 0}), "OnGetPTZOPos 1 2 52 0"},
        {"PTZ position", ResultFrame(16, {0x30080003, 1, 2, 3, 0}), "OnGetPTZOPos 1 2 0 1"},
        {"switch 257", ResultFrame(257, {2, 1, 0, 0, 0}), "OnOnline257 1 2 0 1"},
        {"switch 257 odd value", ResultFrame(257, {2, 7, 0, 0, 0}), "OnOnline257 1 2 54 0"},
        {"switch 257 odd kind", ResultFrame(257, {1, 0, 0, 0, 0}), "OnOnline257 1 2 53 0"},
        {"auto scan", ResultFrame(0x80000020, {1, 0, 0, 0, 0}), "OnQueryAutoScan 1 2 0 1"},
        {"digital out", ResultFrame(0x80000040, {0, 1, 9, 0, 0}), "OnGetControlDO 1 2 0 1"},
        {"digital out odd", ResultFrame(0x80000040, {0, 4, 9, 0, 0}), "OnGetControlDO 1 2 57 0"},
        {"40000", ResultFrame(0x40000, {16, 1, 0, 0, 0}), "OnOnline40000 1 2 49"},
        {"video mode", ResultFrame(8192, {1, 2, 3, 0, 0}), "OnGetVideoMode 1 2 0 1"},
        {"short result", SimWriter().Byte(0x50).Byte(2).Byte(8).Byte(0).Dword(64).Dword(0).Data(),
         "OnOnlineFailed 1 2 49"},
        {"cut header", SimWriter().Byte(0x50).Byte(2).Byte(24).Byte(0).Dword(64).Data(), "OnOnlineHeaderFailed 1 2 49"},
        {"preset list",
         SimWriter().Byte(0x50).Byte(15).Byte(20).Byte(0).Dword(0x08040002).Dword(1).Chars("Door").Dword(2).Chars("Yard").Data(),
         "OnGetPreset 1 2 0 8 2"},
        {"preset list over its maximum",
         SimWriter().Byte(0x50).Byte(15).Byte(4).Byte(0).Dword(0x01040002).Data(), "OnGetPreset 1 2 51 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec_.events.clear();
        state_.onlineAnswers[32] = c.answer;
        // The same query triggers every answer: the code inside the answer, not the request,
        // decides which event is raised.
        ASSERT_TRUE(o->QueryCapability(id, 2));
        EXPECT_TRUE(WaitFor(c.event)) << (rec_.events.empty() ? "" : rec_.events.front());
    }
    // These values were left by the first case, whose 0x05 has bits 0 and 2 set, yet flags[2] is
    // on and flags[0] is off.
    ASSERT_FALSE(rec_.capabilities.empty());
    EXPECT_EQ(rec_.capabilities[0].deviceType, 0x40000000u);
    EXPECT_EQ(rec_.capabilities[0].flags[2], 1);
    EXPECT_EQ(rec_.capabilities[0].flags[0], 0);
    ASSERT_EQ(rec_.presets.size(), 2u);
    EXPECT_EQ(rec_.presets[1].name, L"Yard");

    // Cleared so that the wait below cannot be met by the earlier record. With 0x01 alone the
    // device type changes and flags[0] is on.
    rec_.capabilities.clear();
    state_.onlineAnswers[32] = ResultFrame(64, {0, 0x01, 0, 0, 0});
    ASSERT_TRUE(o->QueryCapability(id, 2));
    ASSERT_TRUE(Wait([&] { return !rec_.capabilities.empty(); }));
    EXPECT_EQ(rec_.capabilities[0].deviceType, 0x80000000u);
    EXPECT_EQ(rec_.capabilities[0].flags[0], 1);

    // A code without a callback of its own is told just once, as a command; 74565 is 0x12345 in
    // decimal.
    rec_.events.clear();
    state_.onlineAnswers[32] = ResultFrame(0x12345, {1, 2, 3, 4, 5});
    ASSERT_TRUE(o->QueryCapability(id, 2));
    ASSERT_TRUE(WaitFor("OnOnlineCommand 1 2 74565"));
    Settle();
    EXPECT_EQ(rec_.events, std::vector<std::string>{"OnOnlineCommand 1 2 74565"});
}

using MediaServerIntra = ZsimTest;

// The caller destroys the facade from inside its events, as a server item going away does: the
// rest of the running event, and everything after, stays silent, and nothing freed is touched.
TEST_F(MediaServerOnline, DestroyingTheFacadeInsideItsOwnEventsIsSafeAndSilencesIt)
{
    const struct Case {
        const char* event;
        std::function<bool(IMediaServer*, int32_t)> afterLogin;  // null: the event comes on its own
    } cases[] = {
        {"OnConnect 1 0", nullptr},
        {"OnLogin 1 0", nullptr},
        {"OnMediaConnect 1 2 0", [](IMediaServer* ms, int32_t id) { return ms->GetMedia()->OpenMediaConnection(id, 2, 1, 1); }},
        // The result is told twice, by its kind and as a command: destroyed at the first.
        {"OnCapability 1 2 0", [](IMediaServer* ms, int32_t id) { return ms->GetOnlineCmd()->QueryCapability(id, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        state_.onlineAnswers[32] = ResultFrame(64, {0, 0x05, 0, 0, 0});
        StartSim();
        // Replaced by a new facade so that ids start over, as the expected lines and the check on
        // the id need 1 in each round.
        DestroyMediaServer(ms_);
        ms_ = CreateMediaServer(&rec_, &rec_, &rec_, &rec_);
        rec_.events.clear();
        size_t told = 0;
        rec_.onEvent = [&](const std::string& line) {
            // The null test keeps the handler from destroying the facade a second time.
            if (line != c.event || ms_ == nullptr)
                return;
            EXPECT_TRUE(DestroyMediaServer(ms_));
            ms_ = nullptr;
            // The recorder stores a line before it calls the handler, so this count already
            // includes the event that triggered the destruction.
            told = rec_.events.size();
        };
        const int32_t id = Connect();
        ASSERT_EQ(id, 1);
        if (c.afterLogin) {
            ASSERT_TRUE(WaitFor("OnServerOption 1 0 1"));
            ASSERT_TRUE(c.afterLogin(ms_, id));
        }
        ASSERT_TRUE(Wait([&] { return ms_ == nullptr; }));
        Settle();
        EXPECT_EQ(rec_.events.size(), told);
        // The handler refers to locals of this round, so it is removed before they go out of
        // scope.
        rec_.onEvent = nullptr;
        sim_.reset();
        // Leaves a facade for the next round to destroy.
        ms_ = CreateMediaServer(&rec_, &rec_, &rec_, &rec_);
    }
}

TEST_F(MediaServerIntra, CameraTravelsLeastSignificantByteFirst)
{
    StartSim();
    const int32_t id = Login();
    IMSIntraCmd* intra = ms_->GetIntraCmd();
    ASSERT_TRUE(intra->GetMailInfo(id, 1));
    ASSERT_TRUE(WaitFor("OnGetMailInfo 1 1 0 1"));
    const auto sent = Recorded(121);
    ASSERT_EQ(sent.size(), 1u);
    SimReader r(sent[0].body);
    // Six bytes come before the sixteen-byte intra header, whose last four bytes are the camera.
    r.Take(6);
    const std::vector<uint8_t> header = r.Take(16);
    EXPECT_EQ(header[0], 0x90);
    EXPECT_EQ(header[1], 25);
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 12, header.end()), (std::vector<uint8_t>{1, 0, 0, 0}));

    ASSERT_TRUE(intra->GetTMALInfo(id, 1));
    EXPECT_TRUE(WaitFor("OnCtlTMALInfo 1 1 0 1"));
    ASSERT_TRUE(intra->GetNTPInfo(id, 1));
    EXPECT_TRUE(WaitFor("OnGetNTPInfo 1 1 0 1"));

    // A mail record cut short.
    state_.intraAnswers[25] =
        SimWriter().Byte(0x90).Byte(153).Word(0).Dword(26).Bytes({1, 0, 0, 0}).Dword(0).Fixed("x", 10).Data();
    // The length 26 agrees with the 16 header bytes plus 10 of data, so it is the record that ends
    // too early, not the frame: result 128 and no record.
    ASSERT_TRUE(intra->GetMailInfo(id, 1));
    EXPECT_TRUE(WaitFor("OnGetMailInfo 1 1 128 0"));
}

TEST_F(MediaServerIntra, RepliesForAnotherCameraAreDropped)
{
    StartSim();
    const int32_t id = Login();
    IMSIntraCmd* intra = ms_->GetIntraCmd();
    // The length 44 is the 16 header bytes plus 28 bytes of zeros.
    auto answer = [](std::vector<uint8_t> target) {
        SimWriter w;
        w.Byte(0x90).Byte(228).Word(0).Dword(44).Bytes(target).Dword(0).Bytes(std::vector<uint8_t>(28, 0));
        return w.Data();
    };
    // Read with the lowest byte first this target is 0x01000000, not camera 1, so the reply has to
    // be ignored.
    state_.intraAnswers[116] = answer({0, 0, 0, 1});
    ASSERT_TRUE(intra->GetTMALInfo(id, 1));
    ASSERT_TRUE(Wait([&] { return Recorded(121).size() == 1; }));
    Settle();
    EXPECT_EQ(rec_.Count("OnCtlTMALInfo"), 0u);
    // Target 0 is accepted for whichever camera was asked, and the event carries the 7 of the
    // request.
    state_.intraAnswers[116] = answer({0, 0, 0, 0});
    ASSERT_TRUE(intra->GetTMALInfo(id, 7));
    EXPECT_TRUE(WaitFor("OnCtlTMALInfo 1 7 0 1"));
    // A reply with 200 in place of 228 raises no event, so the count stays at 1 after the third
    // request.
    state_.intraAnswers[116] = SimWriter().Byte(0x90).Byte(200).Word(0).Dword(16).Dword(0).Dword(0).Data();
    ASSERT_TRUE(intra->GetTMALInfo(id, 7));
    ASSERT_TRUE(Wait([&] { return Recorded(121).size() == 3; }));
    Settle();
    EXPECT_EQ(rec_.Count("OnCtlTMALInfo"), 1u);
}
