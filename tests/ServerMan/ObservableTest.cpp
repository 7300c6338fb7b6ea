/*
 * Checks how the observables pass events to their attached sinks: in which order, how often, and
 * which calls they drop. Sinks record what reaches them, and each test compares that record with
 * the expected one. The server tests share one global log, which the fixture empties before each
 * test, so the order between different sinks can be checked too. The alarm and media tests keep
 * their records inside the sink. Detaching is tested both between broadcasts and from within a
 * callback.
 */
#include "Alarm/AlarmManageObservable.h"
#include "Media/MediaManageObservable.h"
#include "Media/MediaPlaybackObservable.h"
#include "Server/ServerManageObservable.h"

#include "ServerConn/MSRecordReplies.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ServerMan {
namespace {

// Shared by the three fixture sinks, so entries of different sinks stay in call order; a list per
// sink would lose that order.
std::vector<std::string> g_calls;

// Logs four events as "name.Event" and ignores the rest, so an ignored event leaves no trace in
// g_calls. The onState hook lets a test run code in the middle of a StateChange broadcast.
struct ServerSink : IServerManageSink {
    std::string name;
    std::function<void()> onState;
    void SubLogin(std::uint32_t) override { g_calls.push_back(name + ".SubLogin"); }
    void SubPreLogout(std::uint32_t) override {}
    void SubLogout(std::uint32_t) override {}
    void SubMove(std::uint32_t) override {}
    void StateChange(std::uint32_t) override
    {
        // Logged before the hook runs, so whatever a nested broadcast logs comes after this entry.
        g_calls.push_back(name + ".StateChange");
        if (onState)
            onState();
    }
    void TypeChange(std::uint32_t) override {}
    void Rename(std::uint32_t) override { g_calls.push_back(name + ".Rename"); }
    void CameraList(std::uint32_t) override {}
    void NeedSMSCheck(std::uint32_t) override {}
    void Reparam(std::uint32_t) override {}
    void ReUserType(std::uint32_t) override {}
    void RePrivilige(std::uint32_t) override {}
    void AnalyzeResult(std::uint32_t, const AnalyzeResultRecord*) override { g_calls.push_back(name + ".AnalyzeResult"); }
    void MSDeviceInfo(std::uint32_t) override {}
    void MSServerType(std::uint32_t) override {}
    void MSDeviceAlarm(std::uint32_t, const ServerConn::MSDeviceAlarm*) override {}
};

class ObservableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        for (std::size_t i = 0; i < sinks.size(); ++i)
            sinks[i].name = std::string(1, static_cast<char>('a' + i));
    }
    std::array<ServerSink, 3> sinks; // an array: their addresses ascend a, b, c
    // Declared after the sinks, so it is destroyed before them and never outlives a sink it may
    // still point to.
    CServerManageObservable observable;
};

TEST_F(ObservableTest, SinksAreCalledInAddressOrderWhateverTheAttachOrder)
{
    observable.Attach(&sinks[2]);
    observable.Attach(&sinks[0]);
    observable.Attach(&sinks[1]);
    observable.SubLogin(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.SubLogin", "b.SubLogin", "c.SubLogin"}));
}

TEST_F(ObservableTest, DoubleAttachKeepsOneEntryAndDetachStaysTrueUntilABroadcastErasesIt)
{
    observable.Attach(&sinks[0]);
    observable.Attach(&sinks[0]);
    observable.SubLogin(1);
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_TRUE(observable.Detach(&sinks[0]));
    // The second Detach is still true because the entry stays in the list until a broadcast passes
    // over it. The SubLogin below calls nobody, which keeps the count at 1, but it erases the
    // entry, and from then on Detach returns false.
    EXPECT_TRUE(observable.Detach(&sinks[0]));
    observable.SubLogin(1);
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_FALSE(observable.Detach(&sinks[0]));
    EXPECT_FALSE(observable.Detach(&sinks[1]));
    EXPECT_FALSE(observable.Detach(nullptr));
}

TEST_F(ObservableTest, ASinkThatDetachesItselfIsNotCalledAgain)
{
    for (auto& sink : sinks)
        observable.Attach(&sink);
    // Runs inside b's own callback, while the broadcast stands on b's entry. The walk must still
    // go on to c.
    sinks[1].onState = [this] { observable.Detach(&sinks[1]); };
    observable.StateChange(1);
    observable.StateChange(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.StateChange", "b.StateChange", "c.StateChange", "a.StateChange",
                                                 "c.StateChange"}));
    EXPECT_FALSE(observable.Detach(&sinks[1]));
}

// The inner walk passes the entry the outer walk stands on; ASan sees any use after erasure.
TEST_F(ObservableTest, NestedBroadcastAfterASelfDetachKeepsTheOuterWalkValid)
{
    for (auto& sink : sinks)
        observable.Attach(&sink);
    // The order expected is a.StateChange, b.StateChange, then from inside b's hook a.Rename and
    // c.Rename, and last c.StateChange from the outer walk. The Rename skips b, which is already
    // detached.
    sinks[1].onState = [this] {
        observable.Detach(&sinks[1]);
        observable.Rename(1);
    };
    observable.StateChange(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.StateChange", "b.StateChange", "a.Rename", "c.Rename",
                                                 "c.StateChange"}));
    observable.StateChange(1);
    EXPECT_FALSE(observable.Detach(&sinks[1]));
}

TEST_F(ObservableTest, GuardsDropIdZeroAndNullRecords)
{
    observable.Attach(&sinks[0]);
    observable.SubLogin(0);
    // The id is valid here and the record is null; two lines below it is the other way round.
    // Either one alone is enough to drop the event.
    observable.AnalyzeResult(1, nullptr);
    AnalyzeResultRecord result;
    observable.AnalyzeResult(0, &result);
    EXPECT_TRUE(g_calls.empty());
    observable.AnalyzeResult(1, &result);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.AnalyzeResult"}));
}

struct AlarmSink : IAlarmManageSink {
    int alarms = 0;
    int logs = 0;
    void AlarmEvent(std::uint32_t, const ServerConn::MSLogAlarm*) override { ++alarms; }
    void LogItem(std::uint32_t, const ServerConn::MSLogItem*) override { ++logs; }
};

TEST(AlarmObservable, LogItemReachesTheSinksEvenWithIdZero)
{
    CAlarmManageObservable observable;
    AlarmSink sink;
    observable.Attach(&sink);
    ServerConn::MSLogItem item;
    ServerConn::MSLogAlarm alarm;
    // LogItem has no guard on the id or the record, so both calls count and logs becomes 2.
    // AlarmEvent does drop id 0, so only the call with id 3 counts.
    observable.LogItem(0, &item);
    observable.LogItem(0, nullptr);
    observable.AlarmEvent(0, &alarm);
    observable.AlarmEvent(3, &alarm);
    EXPECT_EQ(sink.logs, 2);
    EXPECT_EQ(sink.alarms, 1);
}

// One object serves two observables through two interfaces, so the playback and frame events land
// in a single ordered list.
struct PlaybackSink : IMediaPlaybackSink, IMediaManageSink {
    std::vector<std::string> calls;
    void GetRecTime(std::uint32_t, const PackedTime*, const PackedTime*) override { calls.push_back("time"); }
    void GetRecDate(std::uint32_t, const std::uint32_t*, std::uint32_t) override { calls.push_back("date"); }
    void GetRecHour(std::uint32_t, std::uint32_t, const std::uint8_t*) override { calls.push_back("hour"); }
    void GetRecMinu(std::uint32_t, std::uint32_t, std::uint32_t hour, const std::uint8_t*) override
    {
        // The hour goes into the text so that the test can tell hour 0 was delivered as such.
        calls.push_back("minute " + std::to_string(hour));
    }
    void Finish(std::uint32_t) override { calls.push_back("finish"); }
    void ResetBuffer(std::uint32_t) override { calls.push_back("reset"); }
    void MediaData(std::uint32_t, const MediaFrame*) override { calls.push_back("frame"); }
};

TEST(MediaObservables, GuardsOfTheRecordAndFrameEvents)
{
    CMediaPlaybackObservable playback;
    CMediaManageObservable media;
    PlaybackSink sink;
    playback.Attach(&sink);
    media.Attach(&sink);
    std::uint32_t days[] = {20240305};
    std::uint8_t flags[60] = {};
    playback.GetRecMinu(1, 20240305, 0, flags); // hour 0 is still delivered
    // A count of 0 and a null list are each dropped; only the third call, with one day, adds
    // "date".
    playback.GetRecDate(1, days, 0);
    playback.GetRecDate(1, nullptr, 1);
    playback.GetRecDate(1, days, 1);
    media.MediaData(1, nullptr);
    MediaFrame frame;
    media.MediaData(0, &frame);
    media.MediaData(1, &frame);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"minute 0", "date", "frame"}));
}

} // namespace
} // namespace ServerMan
