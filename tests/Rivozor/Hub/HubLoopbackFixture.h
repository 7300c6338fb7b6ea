#pragma once

// The hub against the simulated NVR served on this process's own 127.x address, over the
// network library's TCP and UDP, with the local address list confined to that address and the
// hub's waits on a virtual clock.
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "HubEventRecorder.h"
#include "SimNvr.h"
#include "SimNvrRest.h"
#include "SimNvrServer.h"
#include "loopback.h"
#include "platform/net/LocalAddresses.h"
#include "platform/net/Network.h"
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace hubtest {

class HubOnLoopback : public testing::Test {
protected:
    HubOnLoopback()
    {
        NetworkInit();
        NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
        platform::SetLocalIPv4AddressSource([] { return std::vector<uint32_t>{rivozor::test::LoopbackAddressValue(0)}; });
        state.AddTrickyLists();
        server = std::make_unique<nvrsim::SimNvrServer>(nvr);
        hub = std::make_unique<CNVRCommand>();
        recorder = std::make_unique<HubEventRecorder>(*hub);
    }
    ~HubOnLoopback() override
    {
        recorder.reset();
        hub->Stop();
        hub.reset();
        server.reset();
        platform::ProcessEvents(0);
        platform::SetLocalIPv4AddressSource({});
        NetworkSetBindAddress(0);
        NetworkFini();
    }

    // TCP and UDP on one port, as an NVR listens.
    uint16_t StartServer()
    {
        const uint16_t port = server->StartTcp(0);
        EXPECT_NE(port, 0);
        EXPECT_EQ(server->StartUdp(port), port);
        return port;
    }

    // Runs the event loop until done; a connection race waiting on its clock gets virtual time.
    bool Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 40; ++i) {
            if (platform::ProcessEventsUntil(done, 100))
                return true;
            clock.Advance(500);
        }
        return done();
    }

    // Lets what is on its way between the hub and the simulated NVR arrive and be handled.
    void Rest() const
    {
        rivozor::test::Rest(nvrsim::RestWatchOf(server.get(), rivozor::test::LoopbackAddressValue(0)));
    }

    // Adds the simulated NVR by address and logs in with the password as the add dialog does;
    // the endpoint, or null.
    CNVRCmdIntra* AddAndLogIn(uint16_t port, const std::string& password)
    {
        loginPassword = password;
        CNVRCmdIntra* nvr = hub->ConnectByAddress(rivozor::test::LoopbackAddressValue(0), port);
        if (nvr == nullptr)
            return nullptr;
        Settle([&] { return recorder->Count("Auth") > 0 || recorder->Count("Remove") > 0 ||
                            (recorder->Count("Connect") > 0 && recorder->events.back().result != 0); });
        return nvr;
    }

    platform::VirtualClock clock{1000};
    nvrsim::SimNvrState state = nvrsim::SimNvrState::Sample();
    nvrsim::SimNvr nvr{state};
    std::unique_ptr<nvrsim::SimNvrServer> server;
    std::unique_ptr<CNVRCommand> hub;
    std::unique_ptr<HubEventRecorder> recorder;
    std::string loginPassword;

    void SetUp() override
    {
        recorder->onEvent = [this](const HubEvent& e) {
            if (e.name == "Connect" && e.result == 0 && e.intra != nullptr && !loginPassword.empty())
                e.intra->Login(loginPassword);
        };
    }
};

}  // namespace hubtest
