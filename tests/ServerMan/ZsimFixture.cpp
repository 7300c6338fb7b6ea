/*
 * Runs a client instance against a simulated server in one process and steps both through virtual
 * time. Sink callbacks end in EventLog::Add, which keeps them in order of arrival and then calls
 * the optional hook. WaitFor and Advance let pending traffic settle before each move of the clock,
 * so a timeout does not overtake an answer already on its way. Tests usually start with
 * AddAndLoad, then look at the logged events, frames and request records.
 */
#include "ZsimFixture.h"

#include "Server/ServerParserManage.h"
#include "platform/net/Network.h"
#include "platform/windows/event_loop.h"
#include "traffic_wait.h"

#include <algorithm>
#include <chrono>

namespace rivozor::test {

void EventLog::Add(const std::string& name, std::uint32_t id, std::uint32_t state)
{
    // Stored before the hook runs, so a hook that searches the log finds the event it was called
    // for.
    events.push_back({name, id, state});
    if (hook)
        hook(events.back());
}

std::vector<Event> EventLog::Named(const std::string& name) const
{
    std::vector<Event> found;
    for (const Event& event : events) {
        if (event.name == name)
            found.push_back(event);
    }
    return found;
}

std::vector<std::uint32_t> EventLog::Ids(const std::string& name) const
{
    std::vector<std::uint32_t> ids;
    for (const Event& event : Named(name))
        ids.push_back(event.id);
    return ids;
}

void ServerEvents::Server(const char* name, std::uint32_t id)
{
    // The state is asked for inside the callback, because by the time a test reads the log the
    // server may have moved on.
    log.Add(name, id, log.inst->GetServerManage()->GetServerState(id));
}

void MediaEvents::MediaData(std::uint32_t id, const ServerMan::MediaFrame* frame)
{
    // The frame is stored before the event is logged, so a hook for "Media.MediaData" finds its
    // frame at the back of frames.
    log.frames.push_back(*frame);
    log.frames.back().payload = nullptr; // valid only during the call
    log.frames.back().record = nullptr;
    log.Add("Media.MediaData", id);
}

void ZsimTest::SetUp()
{
    // Created first and released last in TearDown, so the clock outlives both the simulated server
    // and the client.
    clock_ = std::make_unique<platform::VirtualClock>(1000);
    NetworkInit();
    NetworkSetBindAddress(LoopbackAddressValue(0));
    state_ = zsim::SampleState(SERVERMSG_FRAMES_DIR);
    zsim_ = std::make_unique<zsim::ZSimServer>(state_);
    ASSERT_NE(zsim_->Start(0), 0);
    inst_ = ServerMan::CreateServerManInstByKey();
    ASSERT_NE(inst_, nullptr);
    // Must be set before the sinks are registered, since ServerEvents::Server goes through this
    // pointer on each callback.
    log_.inst = inst_;
    inst_->GetServerManage()->RegisterSink(&serverEvents_);
    inst_->GetGroupManage()->RegisterSink(&groupEvents_);
    inst_->GetCameraManage()->RegisterSink(&cameraEvents_);
    inst_->GetMediaManage()->RegisterSink(&mediaEvents_);
}

void ZsimTest::TearDown()
{
    // Destroying the instance can still raise events, and a hook may refer to locals of the test
    // body, which has already returned.
    log_.hook = nullptr;
    // TearDown also runs after a failed assertion in SetUp, when there may be no instance yet.
    if (inst_ != nullptr)
        ServerMan::DestroyServerManInst(inst_);
    inst_ = nullptr;
    zsim_.reset();
    platform::ProcessEvents(0);
    NetworkFini();
    clock_.reset();
}

void ZsimTest::Rest()
{
    // A host lookup runs on a worker thread in real time and posts its answer.
    rivozor::test::RestWatch watch;
    watch.heldBack = [] { return static_cast<size_t>(ServerMan::CServerParserManage::RunningWorkers()); };
    watch.heldBackName = "host lookup(s) still running";
    // The qualified name is needed: inside the class, plain Rest would find this member, which
    // takes no argument.
    rivozor::test::Rest(watch);
}

bool ZsimTest::WaitFor(const std::function<bool()>& done, std::uint64_t virtual_limit_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::uint64_t moved = 0;
    while (!done()) {
        // Two limits apply. The virtual one counts only time moved below, so the 20 real seconds
        // are what ends a wait on a lookup that does not finish.
        if (moved >= virtual_limit_ms || std::chrono::steady_clock::now() > deadline)
            return false;
        rivozor::test::Rest();
        if (done())
            return true;
        // A host lookup runs in real time: virtual time waits for it, the condition does not.
        if (ServerMan::CServerParserManage::RunningWorkers() > 0) {
            platform::ProcessEventsUntil(
                [&] { return done() || ServerMan::CServerParserManage::RunningWorkers() == 0; }, 100);
            continue;
        }
        clock_->Advance(10);
        moved += 10;
    }
    return true;
}

void ZsimTest::Advance(std::uint64_t ms)
{
    // The step expression runs again after the body with moved unchanged, so it adds exactly what
    // the clock advanced: 250 ms goes as 100, 100 and 50.
    for (std::uint64_t moved = 0; moved < ms; moved += std::min<std::uint64_t>(100, ms - moved)) {
        Rest();
        clock_->Advance(std::min<std::uint64_t>(100, ms - moved));
        platform::ProcessEvents(0);
    }
}

ServerMan::ServerLoginParam ZsimTest::Login() const
{
    const std::string host = LoopbackAddress(0);
    return {std::wstring(host.begin(), host.end()), zsim_->Port(), L"admin", L"secret"};
}

std::uint32_t ZsimTest::ServerState(std::uint32_t server) const
{
    return inst_->GetServerManage()->GetServerState(server);
}

std::uint32_t ZsimTest::AddAndLoad(std::uint32_t count, const std::uint32_t* filter)
{
    std::uint32_t id = inst_->GetServerManage()->AddServerEx(Login(), 2, 0, count, filter);
    // EXPECT is used because GoogleTest's ASSERT macros cannot return from a function that yields
    // a value; the id is returned even when a check fails.
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(WaitFor([&] { return log_.Count("CameraList") > 0; }));
    return id;
}

std::uint32_t ZsimTest::CameraOf(std::uint32_t server, std::uint32_t number) const
{
    return inst_->GetCameraManage()->FindCamera(number, server);
}

std::vector<zsim::ZRecord> ZsimTest::Records(std::uint8_t command, bool media) const
{
    std::vector<zsim::ZRecord> found;
    for (const zsim::ZRecord& record : state_.records) {
        if (record.command == command && record.media == media)
            found.push_back(record);
    }
    return found;
}

}  // namespace rivozor::test
