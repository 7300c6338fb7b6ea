// Attaching, detaching and broadcasting, also from inside a broadcast and from a modal loop that
// a sink runs while further broadcasts of the same observable arrive.
#include "vobservable.h"

#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

class ITestSink {
public:
    virtual void OnEvent(int value) = 0;

protected:
    ~ITestSink() = default;
};

class Observable : public vobservable<ITestSink> {
public:
    void OnEvent(int value) override
    {
        struct Call : voperator<ITestSink> {
            int value;
            void operator()(ITestSink* sink) override { sink->OnEvent(value); }
        } call;
        call.value = value;
        Broadcast(call);
    }
    size_t Entries() const { return GetSinks().size(); }
    bool Holds(ITestSink* sink) const { return GetSinks().count(sink) != 0; }
};

std::vector<int>* g_calls = nullptr;

struct Sink : ITestSink {
    int id = 0;
    std::function<void()> during;
    void OnEvent(int) override
    {
        g_calls->push_back(id);
        if (during)
            during();
    }
};

// Sinks at ascending addresses: index order is pointer order.
class Observer : public testing::Test {
protected:
    Observer()
    {
        g_calls = &calls;
        for (int i = 0; i < 4; ++i)
            sinks[i].id = i;
    }
    ~Observer() override { g_calls = nullptr; }

    std::array<Sink, 4> sinks;
    Observable observable;
    std::vector<int> calls;
};

TEST_F(Observer, AttachDetachTable)
{
    struct Case {
        const char* name;
        std::function<void(Observable&, std::array<Sink, 4>&)> setup;
        std::vector<int> called;
        size_t entriesBefore;
        size_t entriesAfter;
    };
    const Case cases[] = {
        {"no entries", [](Observable&, auto&) {}, {}, 0, 0},
        {"attached twice: one entry, called once, one detach ends it",
         [](Observable& o, auto& s) {
             o.Advise(&s[1]);
             o.Advise(&s[1]);
         },
         {1}, 1, 1},
        {"pointer order whatever the attach order",
         [](Observable& o, auto& s) {
             o.Advise(&s[3]);
             o.Advise(&s[0]);
             o.Advise(&s[2]);
         },
         {0, 2, 3}, 3, 3},
        {"detaching a sink never attached changes nothing",
         [](Observable& o, auto& s) {
             o.Advise(&s[2]);
             o.Unadvise(&s[1]);
         },
         {2}, 1, 1},
        {"a detached entry stays until the next broadcast",
         [](Observable& o, auto& s) {
             o.Advise(&s[0]);
             o.Advise(&s[1]);
             o.Unadvise(&s[0]);
         },
         {1}, 2, 1},
        {"detached and attached again before the broadcast is called",
         [](Observable& o, auto& s) {
             o.Advise(&s[0]);
             o.Unadvise(&s[0]);
             o.Advise(&s[0]);
         },
         {0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Observable o;
        std::array<Sink, 4> s;
        std::vector<int> got;
        g_calls = &got;
        for (int i = 0; i < 4; ++i)
            s[i].id = i;
        c.setup(o, s);
        EXPECT_EQ(o.Entries(), c.entriesBefore);
        o.OnEvent(1);
        EXPECT_EQ(got, c.called);
        EXPECT_EQ(o.Entries(), c.entriesAfter);
        g_calls = &calls;
    }
}

TEST_F(Observer, ChangesDuringTheWalk)
{
    for (auto& s : sinks)
        observable.Advise(&s);
    // 0 detaches itself; 1 detaches 2 (not yet reached) and attaches 0 again (already passed).
    sinks[0].during = [&] { observable.Unadvise(&sinks[0]); };
    sinks[1].during = [&] {
        observable.Unadvise(&sinks[2]);
        observable.Advise(&sinks[0]);
    };
    observable.OnEvent(1);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(observable.Holds(&sinks[0]));
    EXPECT_FALSE(observable.Holds(&sinks[2]));
    calls.clear();
    sinks[0].during = sinks[1].during = nullptr;
    observable.OnEvent(2);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 3}));
}

TEST_F(Observer, SinkAttachedDuringTheWalkIsCalledOnlyWhenAhead)
{
    observable.Advise(&sinks[1]);
    sinks[1].during = [&] {
        observable.Advise(&sinks[0]);  // behind: from the next broadcast on
        observable.Advise(&sinks[3]);  // ahead: this broadcast
    };
    observable.OnEvent(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(Observer, DestroyingCallsNobody)
{
    {
        Observable o;
        o.Advise(&sinks[0]);
        o.Advise(&sinks[1]);
    }
    EXPECT_TRUE(calls.empty());
}

// A sink runs a modal loop; inside it the same observable broadcasts again (as replies arriving
// meanwhile do), and sinks, the one whose call is running included, detach. The outer walk goes
// on past entries that the inner walk found detached, without touching freed memory.
TEST_F(Observer, ModalLoopInsideACallWithNestedBroadcastsAndDetaches)
{
    for (auto& s : sinks)
        observable.Advise(&s);
    bool innerDone = false;
    sinks[1].during = [&] {
        sinks[1].during = nullptr;
        platform::PostToUiThread([&] {
            observable.Unadvise(&sinks[1]);
            observable.Unadvise(&sinks[2]);
            observable.OnEvent(2);  // the reply that arrived during the loop
            innerDone = true;
        });
        ASSERT_TRUE(platform::ProcessEventsUntil([&] { return innerDone; }, 5000));
    };
    observable.OnEvent(1);
    // Outer: 0, 1 (loop: inner 0, 3), then 2 is detached and 3 called.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 0, 3, 3}));
    EXPECT_EQ(observable.Entries(), 2u);
    EXPECT_FALSE(observable.Holds(&sinks[1]));
    EXPECT_FALSE(observable.Holds(&sinks[2]));
}

TEST_F(Observer, EntryDetachedInANestedWalkAndAttachedAgainKeepsItsPlace)
{
    for (auto& s : sinks)
        observable.Advise(&s);
    sinks[0].during = [&] {
        sinks[0].during = nullptr;
        observable.Unadvise(&sinks[2]);
        observable.OnEvent(2);  // nested: reaches 2 detached
        observable.Advise(&sinks[2]);
    };
    observable.OnEvent(1);
    EXPECT_EQ(calls, (std::vector<int>{0, 0, 1, 3, 1, 2, 3}));
    EXPECT_TRUE(observable.Holds(&sinks[2]));
}

}  // namespace
