/*
 * Checks the command side of the facade against zsim in both directions: the bytes a request puts
 * on the wire, and the event that a reply or an unasked message becomes. Each test starts zsim and
 * logs in before it sends anything. Outgoing bodies are read back from state_.records, incoming
 * results from the lines and vectors of rec_. Replies arrive later than the call that asked for
 * them, so a test waits for its line or record before it looks.
 */
#include "ZsimFixture.h"

#include "SimBytes.h"

#include <string>

using namespace ms_test;
using nvrsim::SimWriter;

using MediaServerRequests = ZsimTest;

namespace {

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    SimWriter w;
    for (uint32_t v : words)
        w.Dword(v);
    return w.Data();
}

}  // namespace

TEST_F(MediaServerRequests, BodiesAsTheServerReceivesThem)
{
    StartSim();
    const int32_t id = Login();
    IMSCommand* c = ms_->GetCommand();
    const uint32_t cameras[] = {1, 3};
    const ServerConn::MSPair pairs[] = {{5, 6}};
    // Arguments and body can differ in order: RequestRecMinu(id, 3, 7, 5, 1) travels as 3, 1, 7,
    // 5, with the last argument second, and hour -2 travels as 0. Lists lead with their count, so
    // cameras 1 and 3 become 2, 1, 3 and an empty list is the single word 0.
    const struct Case {
        const char* name;
        std::function<bool()> send;
        uint8_t command;
        std::vector<uint8_t> body;
    } cases[] = {
        {"minutes, hour 0", [&] { return c->RequestRecMinu(id, 3, 7, 0, 1); }, 22, Words({3, 1, 7, 0})},
        {"minutes, hour 5", [&] { return c->RequestRecMinu(id, 3, 7, 5, 1); }, 22, Words({3, 1, 7, 5})},
        {"minutes, hour -2", [&] { return c->RequestRecMinu(id, 3, 7, -2, 1); }, 22, Words({3, 1, 7, 0})},
        {"hours", [&] { return c->RequestRecHour(id, 3, 7, 1); }, 20, Words({3, 7, 1})},
        {"days", [&] { return c->RequestRecDate(id, 2); }, 33, Words({2})},
        {"recorded times", [&] { return c->RequestRecTime(id, 2, cameras); }, 18, Words({2, 1, 3})},
        {"quality", [&] { return c->RequestQuality(id, 2); }, 24, Words({2})},
        {"device", [&] { return c->RequestMSDeviceInfo(id); }, 122, Words({1})},
        {"camera flags", [&] { return c->RequestMSExInfo(id, 2, cameras); }, 104, Words({2, 1, 3})},
        {"no camera flags", [&] { return c->RequestMSExInfo(id, 0, cameras); }, 104, Words({0})},
        {"record quality", [&] { return c->RequestRecordQuality(id, 4); }, 100, Words({4})},
        {"debug", [&] { return c->RequestRedebugInfo(id, 4); }, 128, Words({4})},
        {"106", [&] { return c->Request106(id, 9); }, 106, Words({9})},
        {"102", [&] { return c->Request102(id, 1); }, 102, {1}},
        {"pairs", [&] { return c->Request43(id, 1, pairs); }, 43, Words({1, 5, 6})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The log-in's own requests are recorded too, so the list is emptied to make records[0]
        // the request of this row.
        state_.records.clear();
        ASSERT_TRUE(k.send());
        // A failed wait ends the test here, before records[0] is read from an empty list.
        ASSERT_TRUE(Wait([&] { return !state_.records.empty(); }));
        EXPECT_EQ(state_.records[0].command, k.command);
        EXPECT_EQ(state_.records[0].body, k.body);
    }
}

TEST_F(MediaServerRequests, APresetScheduleOfAnotherOperationSendsNothing)
{
    StartSim();
    const int32_t id = Login();
    ServerConn::MSPresetSchedule schedule;
    schedule.operation = 2;
    EXPECT_FALSE(ms_->GetCommand()->RequestPresetSchedule(id, 4, schedule));
    schedule.operation = 1;
    EXPECT_TRUE(ms_->GetCommand()->RequestPresetSchedule(id, 4, schedule));
    ASSERT_TRUE(WaitFor("OnPresetSchedule 1 4 0 1"));
    // The answered request left after the refused one, so a request for operation 2 would already
    // show as a second entry.
    EXPECT_EQ(Recorded(41).size(), 1u);
    // Login gave id 1, so 9 names no connection and the call fails although the schedule is now
    // one that can be sent.
    EXPECT_FALSE(ms_->GetCommand()->RequestPresetSchedule(9, 4, schedule));
}

TEST_F(MediaServerRequests, CameraListInSegmentsBecomesThreeArrays)
{
    // The list comes in three pieces, yet one event is to report it, with counts for the whole: 2
    // groups and 3 cameras.
    state_.cameraListSegments = 3;
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(ms_->GetCommand()->RequestCameraList(id));
    ASSERT_TRUE(WaitFor("OnCameraList 1 0 2 3"));
    ASSERT_EQ(rec_.groups.size(), 2u);
    EXPECT_EQ(rec_.groups[1].name, L"Hall \u5927\u5385");
    EXPECT_EQ(rec_.groups[1].group, 2u);
    EXPECT_EQ(rec_.groups[1].parent, 1u);
    EXPECT_EQ(rec_.groups[1].value, 8u);
    ASSERT_EQ(rec_.cameras.size(), 3u);
    EXPECT_EQ(rec_.cameras[1].name, L"\u95e8\u53e3 camera");
    EXPECT_EQ(rec_.cameras[1].camera, 2u);
    EXPECT_EQ(rec_.cameras[1].group, 2u);
    EXPECT_EQ(rec_.cameras[1].serial, "SN-0002");
    EXPECT_EQ(rec_.extras[2].camera, 3u);
    EXPECT_EQ(rec_.extras[2].value, 8u);
    EXPECT_EQ(rec_.extras[2].byte1, 7u);
    EXPECT_EQ(rec_.extras[2].byte2, 8u);
    EXPECT_EQ(rec_.extras[2].value2, 9u);
}

TEST_F(MediaServerRequests, Status29GivesOneEventWithResult2)
{
    state_.knobs.statuses[16] = 29;
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(ms_->GetCommand()->RequestCameraList(id));
    ASSERT_TRUE(WaitFor("OnCameraList 1 2 0 0"));
    // WaitFor returns at the first event, so a second one could still be on its way; Settle lets
    // it arrive before the count.
    Settle();
    EXPECT_EQ(rec_.Count("OnCameraList"), 1u);
}

TEST_F(MediaServerRequests, RepliesAndTheirResults)
{
    StartSim();
    const int32_t id = Login();
    IMSCommand* c = ms_->GetCommand();
    const uint32_t cameras[] = {5};
    MSImageSourceRecord source{"fw", "127.0.0.9", 21, "u", "p", "file"};
    // What a status becomes depends on the command: 3 gives result 25 for command 102 and 48 for
    // 106, where 44 gives result 0. For command 39, statuses 45 and 52 also give result 0, with
    // steps 112 and 118, which are no fixed offset from the status, while 2 and 48 give results 1
    // and 27 with zeros after them.
    const struct Case {
        const char* name;
        uint8_t command;
        uint16_t status;  // 0: as zsim answers
        std::function<bool()> send;
        std::string event;
    } cases[] = {
        {"quality", 24, 0, [&] { return c->RequestQuality(id, 2); }, "OnQuality 1 0 2 1"},
        {"quality busy", 24, 29, [&] { return c->RequestQuality(id, 2); }, "OnQuality 1 2 0 0"},
        {"quality refused", 24, 7, [&] { return c->RequestQuality(id, 2); }, "OnQuality 1 18 0 0"},
        {"record quality", 100, 0, [&] { return c->RequestRecordQuality(id, 3); }, "OnRecordQuality 1 0 3 1"},
        {"record times", 18, 0, [&] { return c->RequestRecTime(id, 1, cameras); }, "OnRecTime 1 0 1 1"},
        {"days", 33, 0, [&] { return c->RequestRecDate(id, 2); }, "OnRecDate 1 0 2 2 1"},
        {"hours", 20, 0, [&] { return c->RequestRecHour(id, 2, 9, 1); }, "OnRecHour 1 0 2 9 1"},
        {"minutes", 22, 0, [&] { return c->RequestRecMinu(id, 2, 9, 4, 1); }, "OnRecMinu 1 0 2 9 4 1"},
        {"reply 103", 102, 0, [&] { return c->Request102(id, 1); }, "OnReply103 1 0"},
        {"reply 103 refused", 102, 3, [&] { return c->Request102(id, 1); }, "OnReply103 1 25"},
        {"reply 107 status 44", 106, 44, [&] { return c->Request106(id, 1); }, "OnReply107 1 0"},
        {"reply 107 refused", 106, 3, [&] { return c->Request106(id, 1); }, "OnReply107 1 48"},
        {"device info", 122, 0, [&] { return c->RequestMSDeviceInfo(id); }, "OnMSDeviceInfo 1 0 1"},
        {"debug info", 128, 0, [&] { return c->RequestRedebugInfo(id, 3); }, "OnRedebugInfo 1 0 3 1"},
        {"pairs", 43, 0, [&] { return c->Request43(id, 0, nullptr); }, "OnReply44 1 0 0 0"},
        {"image step 0", 39, 0, [&] { return c->RequestUpdateImage(id, 1, 2, source); }, "OnUpdateImage 1 0 8 7 0"},
        {"image step 45", 39, 45, [&] { return c->RequestUpdateImage(id, 1, 2, source); },
         "OnUpdateImage 1 0 8 7 112"},
        {"image step 52", 39, 52, [&] { return c->RequestUpdateImage(id, 1, 2, source); },
         "OnUpdateImage 1 0 8 7 118"},
        {"image status 2", 39, 2, [&] { return c->RequestUpdateImage(id, 1, 2, source); },
         "OnUpdateImage 1 1 0 0 0"},
        {"image status 48", 39, 48, [&] { return c->RequestUpdateImage(id, 1, 2, source); },
         "OnUpdateImage 1 27 0 0 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // WaitFor also accepts lines already written, so an old line must not answer for this row.
        rec_.events.clear();
        // A status set for one row would otherwise hold for later rows of the same command,
        // including those with 0 that want zsim's own answer.
        state_.knobs.statuses.clear();
        if (k.status != 0)
            state_.knobs.statuses[k.command] = k.status;
        ASSERT_TRUE(k.send());
        EXPECT_TRUE(WaitFor(k.event)) << (rec_.events.empty() ? "" : rec_.events.back());
    }
}

TEST_F(MediaServerRequests, CameraFlagsFromTheBitsWord)
{
    StartSim();
    const int32_t id = Login();
    const uint32_t cameras[] = {4};
    ASSERT_TRUE(ms_->GetCommand()->RequestMSExInfo(id, 1, cameras));
    ASSERT_TRUE(WaitFor("OnMSExInfo 1 0 1"));
    ASSERT_EQ(rec_.flags.size(), 1u);
    EXPECT_EQ(rec_.flags[0].camera, 4u);
    // zsim sets bits 0, 3, 4, 18 and 19.
    const std::array<uint8_t, 12> expected = {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1};
    // A flag's place is not its bit number: five bits give five ones, at 0, 4, 5, 10 and 11. Flag
    // 3 stays 0 though bit 3 is set, and bits 18 and 19 lie beyond the twelve flags.
    EXPECT_EQ(rec_.flags[0].flags, expected);
}

TEST_F(MediaServerRequests, MessagesTheServerSendsUnasked)
{
    StartSim();
    Login();
    SimWriter alarm;
    alarm.Dword(1).Dword(2).Dword(3).Dword(4).Dword(5).Fixed("door", 128);
    SimWriter log;
    log.Dword(1).Dword(2).Dword(3).Dword(4).Dword(5).Dword(4).Fixed("memo", 256);
    sim_->Push(35, SimWriter().Dword(9).Fixed("notice", 64).Data());
    sim_->Push(118, Words({3, 4}));
    sim_->Push(124, alarm.Data());
    sim_->Push(179, log.Data());
    sim_->Push(179, Words({1, 2}));  // cut: dropped
    // The last whole message is waited for; the three pushed ahead of it have then been handled
    // and need no wait of their own.
    ASSERT_TRUE(WaitFor("OnLogAlarm 1 1"));
    EXPECT_TRUE(rec_.Has("OnReply35 1 1"));
    EXPECT_TRUE(rec_.Has("OnAnalyzeResult 1 1"));
    EXPECT_TRUE(rec_.Has("OnMSDeviceAlarm 1 0 1"));
    // The cut message was pushed last and may still be under way, so a count of 1 proves something
    // only after Settle.
    Settle();
    EXPECT_EQ(rec_.Count("OnLogAlarm"), 1u);
}

TEST_F(MediaServerRequests, TheImageSourceTravelsWithItsAddressAsANumber)
{
    StartSim();
    const int32_t id = Login();
    MSImageSourceRecord source{"fw", "127.0.0.9", 21, "u", "p", "file"};
    ASSERT_TRUE(ms_->GetCommand()->RequestUpdateImage(id, 5, 2, source));
    ASSERT_TRUE(Wait([&] { return !Recorded(39).empty(); }));
    // Recorded returns a new vector each time, so the body is copied out of that temporary and
    // lives as long as the reader.
    const std::vector<uint8_t> body = Recorded(39)[0].body;
    nvrsim::SimReader r(body);
    // The reads must follow the order of the fields. Mode 2 comes before camera 5, the reverse of
    // the call's arguments.
    EXPECT_EQ(r.Dword(), 2u);  // mode
    EXPECT_EQ(r.Dword(), 5u);  // camera
    EXPECT_EQ(r.Fixed(20), "fw");
    EXPECT_EQ(r.Dword(), 0x7F000009u);
    EXPECT_EQ(r.Word(), 21);
    EXPECT_EQ(r.Fixed(32), "u");
    EXPECT_EQ(r.Fixed(32), "p");
    EXPECT_EQ(r.Fixed(128), "file");
    EXPECT_EQ(r.Left(), 0u);
}
