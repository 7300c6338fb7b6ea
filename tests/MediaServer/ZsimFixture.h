#pragma once

// A media-server facade against zsim over real sockets on this process's loopback address,
// with timers on a virtual clock.

#include "IMediaServer.h"
#include "Recorder.h"
#include "ZSimServer.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace ms_test {

class ZsimTest : public ::testing::Test {
public:
    bool WaitUntil(const std::function<bool()>& done) const { return Wait(done); }

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts zsim with the state as the test left it.
    void StartSim();
    // A direct connection to zsim; returns its id.
    int32_t Connect(uint32_t mask = 0, const std::string& user = "admin");
    // Connects and waits until the log-in is done on both ends.
    int32_t Login(uint32_t mask = 0);
    // Opens the camera's media and waits for its log-in.
    bool OpenMedia(int32_t id, uint32_t camera, uint8_t transport = 1);
    bool Wait(const std::function<bool()>& done) const;
    // Streams until the recorder holds `count` frames, moving the clock one stream period a
    // step and waiting each time until the client has taken all that zsim sent.
    bool StreamFrames(size_t count);
    bool WaitFor(const std::string& event) const;
    // Lets what is on its way between the client and zsim arrive and be handled, with what it
    // set off: what has not come by then was never sent.
    void Settle() const;
    // Requests of a command as zsim recorded them.
    std::vector<zsim::ZRecord> Recorded(uint8_t command) const;

    platform::VirtualClock clock_;
    zsim::ZState state_;
    std::unique_ptr<zsim::ZSimServer> sim_;
    uint16_t port_ = 0;
    Recorder rec_;
    IMediaServer* ms_ = nullptr;
    std::string host_;
};

}  // namespace ms_test
