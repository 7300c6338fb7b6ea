/*
 * Checks the media connections that a logged-in client opens per camera: their log-in, transport,
 * requests, frame delivery and the ways they end. A test logs in first, then opens a camera's
 * media connection, and only then can send requests for that camera. The simulator records
 * requests and acknowledgements in state_, while rec_ collects the client's events and frames.
 * Knobs that would also disturb the command log-in are either limited to media connections or set
 * after Login.
 */
#include "ZsimFixture.h"

#include "SimBytes.h"
#include "full_tcp_port.h"
#include "loopback.h"
#include "platform/windows/event_loop.h"

using namespace ms_test;

using MediaServerMedia = ZsimTest;

TEST_F(MediaServerMedia, CameraMediaLogsInWithItsKeyAndDeliversFrames)
{
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(OpenMedia(id, 2));
    const auto logins = Recorded(1);
    // The first log-in is the command connection's and the second is the media connection's, which
    // carries the camera number as its key.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_TRUE(logins[1].media);
    EXPECT_EQ(logins[1].cameraKey, 2u);
    MSMediaOpenRecord open{1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 2, open, 0));
    ASSERT_TRUE(WaitFor("OnMediaOpen 1 2 0"));
    ASSERT_TRUE(StreamFrames(7));
    // MPEG-4 without and with the extension block, H.264 at two sizes, MPEG-4 at two more
    // time resolutions, H.264 behind an access unit delimiter.
    const std::pair<int32_t, int32_t> sizes[] = {{352, 288}, {352, 288}, {640, 480}, {1920, 1080},
                                                 {352, 288}, {352, 288}, {640, 368}};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec_.frames[i].camera, 2u);
        EXPECT_EQ(rec_.frames[i].width, sizes[i].first);
        EXPECT_EQ(rec_.frames[i].height, sizes[i].second);
    }
    const ServerConn::ConnectionEndpoint* endpoint = ms_->GetMedia()->GetMediaEndpoint(id, 2);
    ASSERT_NE(endpoint, nullptr);
    EXPECT_EQ(endpoint->transport, 1u);
    // Camera 3 has no endpoint, because a media connection belongs to the one camera it was opened
    // for.
    EXPECT_EQ(ms_->GetMedia()->GetMediaEndpoint(id, 3), nullptr);
}

TEST_F(MediaServerMedia, UdpIsPreferredWhenAskedFor)
{
    StartSim();
    const int32_t id = Login();
    // The last argument is the preferred transport, 2 for UDP and 1 for TCP. Each camera keeps its
    // own choice, and the command connection stays on TCP.
    ASSERT_TRUE(OpenMedia(id, 1, 2));
    ASSERT_TRUE(OpenMedia(id, 2, 1));
    EXPECT_EQ(ms_->GetMedia()->GetMediaEndpoint(id, 1)->transport, 2u);
    EXPECT_EQ(ms_->GetMedia()->GetMediaEndpoint(id, 2)->transport, 1u);
    EXPECT_EQ(ms_->GetCommand()->GetCommandEndpoint(id)->transport, 1u);
}

// Maps the server's status to the client's result, which can differ between live and playback:
// status 35 gives 102 for live but 33 for playback. Statuses 14 and 29 both end as 33.
TEST_F(MediaServerMedia, OpenResultsOfLiveAndPlayback)
{
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(OpenMedia(id, 1));
    const struct Case {
        uint16_t status;
        int32_t live;
        int32_t playback;
    } cases[] = {{0, 0, 0},      {4, 96, 96},   {17, 101, 101}, {18, 100, 100}, {31, 98, 98},
                 {32, 97, 97},   {33, 99, 99},  {35, 102, 33},  {14, 33, 33},   {29, 33, 33}};
    MSMediaOpenRecord open{2, 0, 0, 0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        state_.openStatus = c.status;
        // Rows can expect the same text, such as "OnMediaOpen 1 1 33" for both 14 and 29, so an
        // event left from an earlier row could satisfy the wait.
        rec_.events.clear();
        ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 1, open, 0));
        EXPECT_TRUE(WaitFor("OnMediaOpen 1 1 " + std::to_string(c.live)));
        ASSERT_TRUE(ms_->GetMedia()->RequestPlaybackOpen(id, 1, open, MSPositionRecord{5, 6}, 0));
        EXPECT_TRUE(WaitFor("OnPlaybackOpen 1 1 " + std::to_string(c.playback)));
        // Closing is accepted and answered with 0 even when both openings of the row failed.
        ASSERT_TRUE(ms_->GetMedia()->RequestMediaClose(id, 1));
        EXPECT_TRUE(WaitFor("OnMediaClosed 1 1 0"));
    }
}

TEST_F(MediaServerMedia, RequestsGoOnTheCamerasMediaConnection)
{
    StartSim();
    const int32_t id = Login();
    IMSMedia* m = ms_->GetMedia();
    EXPECT_FALSE(m->Request54(id, 3));  // no media connection yet
    ASSERT_TRUE(OpenMedia(id, 3));
    MSMediaOpenRecord open{1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(m->RequestMediaOpen(id, 3, open, 0));
    ASSERT_TRUE(m->RequestMediaOpenAlt(id, 3, open, 0));
    ASSERT_TRUE(m->Request54(id, 3));
    ASSERT_TRUE(m->Request60(id, 3, 4));
    ASSERT_TRUE(m->Request62(id, 3, 0x01020304));
    ASSERT_TRUE(m->Request69(id, 3, 1));
    // Request 62 is answered by reply 63, so its arrival means the earlier requests were handled
    // as well. Request 69 is checked by its record instead, in the next wait.
    ASSERT_TRUE(WaitFor("OnReply63 1 3 0"));
    ASSERT_TRUE(Wait([&] { return !Recorded(69).empty(); }));
    const auto opens = Recorded(50);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_TRUE(opens[0].media);
    // Both ways of opening must put the same bytes on the wire.
    EXPECT_EQ(opens[0].body, opens[1].body);
    EXPECT_EQ(Recorded(60)[0].body, std::vector<uint8_t>{4});
    EXPECT_EQ(Recorded(62)[0].body, (std::vector<uint8_t>{1, 2, 3, 4}));
    // The flag with the opening's real-time flag: mode 0, sent as 1.
    EXPECT_EQ(Recorded(69)[0].body, std::vector<uint8_t>{1});
    // No wait is needed: these replies belong to requests sent before 62, whose reply has already
    // been seen.
    EXPECT_TRUE(rec_.Has("OnReply55 1 3 0"));
    EXPECT_TRUE(rec_.Has("OnReply61 1 3 0"));
}

TEST_F(MediaServerMedia, MediaRequestBodies)
{
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(OpenMedia(id, 3));
    IMSMedia* m = ms_->GetMedia();
    // Builds an expected body from 32-bit words, so a row like {7, 8} becomes eight bytes. Request
    // 68 carries a single byte and is written out directly.
    const auto words = [](std::initializer_list<uint32_t> values) {
        nvrsim::SimWriter w;
        for (uint32_t v : values)
            w.Dword(v);
        return w.Data();
    };
    const struct Case {
        const char* name;
        std::function<bool()> send;
        uint8_t command;
        std::vector<uint8_t> body;
        // Left empty when the row has no event to wait for; such a row is checked by its recorded
        // request alone.
        std::string event;
    } cases[] = {
        {"reset buffer", [&] { return m->RequestResetBuffer(id, 3, 4096); }, 48, words({4096}), "OnResetBuffer 1 3 4096 0"},
        {"close", [&] { return m->RequestMediaClose(id, 3); }, 52, {}, "OnMediaClosed 1 3 0"},
        {"pause", [&] { return m->Request54(id, 3); }, 54, {}, "OnReply55 1 3 0"},
        {"resume", [&] { return m->Request56(id, 3); }, 56, {}, "OnReply57 1 3 0"},
        {"step", [&] { return m->Request66(id, 3); }, 66, {}, "OnReply67 1 3 0"},
        {"switch", [&] { return m->Request58(id, 3, 1); }, 58, words({1}), "OnReply59 1 3 0"},
        {"option", [&] { return m->Request110(id, 3, 0); }, 110, words({0}), "OnReply111 1 3 0"},
        {"source", [&] { return m->Request108(id, 3, 2); }, 108, words({2}), "OnReply109 1 3 0"},
        {"98", [&] { return m->Request98(id, 3, MSValuePairRecord{7, 8}); }, 98, words({7, 8}), "OnReply99 1 3 0"},
        {"68", [&] { return m->Request68(id, 3, 5); }, 68, {5}, ""},
    };
    // The order of rows matters little to the connection: the second row closes the media, yet the
    // later requests still go out on the same media connection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before sending, so that only a request made by this row can end the wait.
        const size_t before = Recorded(c.command).size();
        ASSERT_TRUE(c.send());
        ASSERT_TRUE(Wait([&] { return Recorded(c.command).size() > before; }));
        EXPECT_TRUE(Recorded(c.command).back().media);
        EXPECT_EQ(Recorded(c.command).back().body, c.body);
        if (!c.event.empty()) {
            EXPECT_TRUE(WaitFor(c.event));
        }
    }
}

TEST_F(MediaServerMedia, SegmentedFrameListsOutOfOrderAndRepeated)
{
    state_.knobs.shuffleSegments = true;
    // A small payload splits larger frames over several segments, which gives the shuffling
    // something to reorder.
    state_.segmentPayload = 700;
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(OpenMedia(id, 2));
    // Matches the 4 in the opening below. With state 1 and the same opening, the next test gets no
    // frames at all.
    rec_.mediaState = 4;
    MSMediaOpenRecord open{4, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 2, open, 0));
    ASSERT_TRUE(WaitFor("OnMediaOpen 1 2 0"));
    ASSERT_TRUE(StreamFrames(8));
    EXPECT_EQ(rec_.frames[2].width, 640);
    EXPECT_EQ(rec_.frames[3].height, 1080);
    ASSERT_FALSE(state_.acks.empty());
    EXPECT_EQ(state_.ackFaults, 0u);
    // Every segment sent was acknowledged, repeated ones twice: the last frame's acknowledgements
    // may still be on their way when its last segment completes it.
    Wait([&] { return state_.acks.size() >= size_t(state_.mediaSent); });
    // The result of the wait is not tested because this line reports both counts when they differ.
    // It also fails on too many acknowledgements, which the wait would let through.
    EXPECT_EQ(state_.acks.size(), size_t(state_.mediaSent));
}

TEST_F(MediaServerMedia, SegmentsWhileTheStreamTakesSingleFramesAreDropped)
{
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(OpenMedia(id, 2));
    rec_.mediaState = 1;
    MSMediaOpenRecord open{4, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 2, open, 0));
    ASSERT_TRUE(WaitFor("OnMediaOpen 1 2 0"));
    // Steps the stream by hand, since no frame will arrive that could be waited for.
    for (int i = 0; i < 5; ++i) {
        clock_.Advance(state_.streamPeriodMs);
        Settle();
    }
    // Shows that the server did send. Otherwise the two checks below would pass on an idle stream.
    // Dropped segments are not acknowledged either.
    EXPECT_GT(state_.mediaSent, 0u);
    EXPECT_TRUE(rec_.frames.empty());
    EXPECT_TRUE(state_.acks.empty());
}

TEST_F(MediaServerMedia, AFloodOfFarAheadSegmentsIsNotKept)
{
    state_.knobs.floodSegments = 5000;
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(OpenMedia(id, 2));
    rec_.mediaState = 5;
    MSMediaOpenRecord open{5, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 2, open, 0));
    // Each segment of the flood is still answered, so the wait ends at 5000 acknowledgements. What
    // must not move is the position they report.
    ASSERT_TRUE(Wait([&] { return state_.acks.size() >= 5000; }));
    EXPECT_EQ(state_.ackFaults, 0u);
    EXPECT_EQ(state_.acks.back().acknowledged, 0xFFFFFFFFu);  // nothing in order yet
}

TEST_F(MediaServerMedia, ACloseBeforeTheMediaLogInGives7)
{
    state_.knobs.closeAfterCommand = 1;
    // The command connection also logs in with command 1, so without this limit it would be closed
    // too and Login could not succeed.
    state_.knobs.closeMediaOnly = true;
    StartSim();
    const int32_t id = Login();
    // Returns true because the opening has begun; the failure comes later, as an event with result
    // 7.
    ASSERT_TRUE(ms_->GetMedia()->OpenMediaConnection(id, 2, 1, 1));
    ASSERT_TRUE(WaitFor("OnMediaConnect 1 2 7"));
    EXPECT_FALSE(ms_->GetMedia()->RequestMediaClose(id, 2));
}

TEST_F(MediaServerMedia, AMediaLogInWithoutAnswerFailsAfterAMinute)
{
    StartSim();
    const int32_t id = Login();
    // Set after Login, which needs its answers from the server.
    state_.knobs.silent = true;
    ASSERT_TRUE(ms_->GetMedia()->OpenMediaConnection(id, 2, 1, 1));
    // Record two is the media log-in. Advancing the clock before it arrived could run out the time
    // for connecting instead, which ends with result 1 rather than 4.
    ASSERT_TRUE(Wait([&] { return Recorded(1).size() == 2; }));
    clock_.Advance(61000);
    EXPECT_TRUE(WaitFor("OnMediaConnect 1 2 4"));
}

TEST_F(MediaServerMedia, ClosingAndLosingTheMediaConnection)
{
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(OpenMedia(id, 2));
    ASSERT_TRUE(ms_->GetMedia()->CloseMediaConnection(id, 2));
    EXPECT_FALSE(ms_->GetMedia()->CloseMediaConnection(id, 2));
    // No close was requested explicitly, so this 52 comes from CloseMediaConnection itself.
    ASSERT_TRUE(Wait([&] { return !Recorded(52).empty(); }));
    ASSERT_TRUE(OpenMedia(id, 3));
    // Now the server ends the connection, right after request 54. The client reports this with
    // OnMediaClose and refuses further requests for the camera.
    state_.knobs.closeAfterCommand = 54;
    state_.knobs.closeMediaOnly = true;
    ASSERT_TRUE(ms_->GetMedia()->Request54(id, 3));
    EXPECT_TRUE(WaitFor("OnMediaClose 1 3 0"));
    EXPECT_FALSE(ms_->GetMedia()->Request54(id, 3));
}

TEST_F(MediaServerMedia, AnOpeningThatNeverConnectsFailsAfterAMinute)
{
    StartSim();
    const int32_t id = Login();
    // Done after Login, which needs the listener, and before the next line, which takes over its
    // port. A full port leaves the attempt pending, neither accepted nor refused, so only the time
    // limit can end it.
    sim_->CloseTcpListener();
    const rivozor::test::FullTcpPort full(rivozor::test::LoopbackAddressValue(0), port_);
    ASSERT_TRUE(full.Full());
    ASSERT_TRUE(ms_->GetMedia()->OpenMediaConnection(id, 2, 1, 1));
    // Runs 59 steps of one second, handling events after each, and nothing may be reported yet.
    // The advance after the loop makes it 60 and brings result 1.
    for (int second = 1; second < 60; ++second) {
        clock_.Advance(1000);
        platform::ProcessEvents();
    }
    EXPECT_EQ(rec_.Count("OnMediaConnect"), 0u);
    clock_.Advance(1000);
    EXPECT_TRUE(WaitFor("OnMediaConnect 1 2 1"));
    EXPECT_FALSE(ms_->GetMedia()->RequestMediaOpen(id, 2, MSMediaOpenRecord{}, 0));
}

TEST_F(MediaServerMedia, ClosingInsideAnEventStopsAtOnce)
{
    state_.knobs.shuffleSegments = true;
    state_.segmentPayload = 700;
    StartSim();
    const int32_t id = Login();
    ASSERT_TRUE(OpenMedia(id, 2));
    rec_.mediaState = 4;
    ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 2, MSMediaOpenRecord{4, 0, 0, 0, 0, 0, 0}, 0));
    ASSERT_TRUE(WaitFor("OnMediaOpen 1 2 0"));
    // The first frame list closes the camera's media from inside its first frame.
    rec_.onEvent = [&](const std::string& event) {
        // Closes while the client is still delivering the list, so the client must not go on using
        // that media connection once the event returns.
        if (event == "OnMediaData 1 2")
            ms_->GetMedia()->CloseMediaConnection(id, 2);
    };
    clock_.Advance(state_.streamPeriodMs);
    ASSERT_TRUE(Wait([&] { return !rec_.frames.empty(); }));
    // Gives any further frames of the list time to arrive, so that a count of 1 proves delivery
    // stopped.
    Settle();
    EXPECT_EQ(rec_.frames.size(), 1u);
    EXPECT_FALSE(ms_->GetMedia()->RequestMediaClose(id, 2));

    // A reply's event disconnects the whole connection.
    rec_.onEvent = [&](const std::string& event) {
        // Tests only the start of the text, because the event's values follow its name. This
        // handler replaces the one above.
        if (event.rfind("OnCameraList", 0) == 0)
            ms_->GetCommand()->Disconnect(id);
    };
    ASSERT_TRUE(ms_->GetCommand()->RequestCameraList(id));
    ASSERT_TRUE(WaitFor("OnCameraList 1 0 2 3"));
    // The event is still recorded in full, but the connection is gone: requests fail and the
    // version reads 0xFFFF, as for an unknown id.
    EXPECT_FALSE(ms_->GetCommand()->RequestCameraList(id));
    EXPECT_EQ(ms_->GetCommand()->GetProtocolVersion(id), 0xFFFF);
}
