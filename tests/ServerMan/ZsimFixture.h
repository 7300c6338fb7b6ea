#pragma once

// A server-manager instance against a simulated media server on this process's own 127.x
// address, on a virtual clock, with sinks that record every event in one ordered log.

#include "IServerManInst.h"
#include "loopback.h"

#include "ZSimServer.h"
#include "ZSimSample.h"

#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rivozor::test {

// The big-endian word at `at` of a request body the simulator recorded; all ones past its end.
inline std::uint32_t Word(const std::vector<std::uint8_t>& body, std::size_t at)
{
    if (body.size() < at + 4)
        return 0xFFFFFFFF;
    return std::uint32_t(body[at]) << 24 | std::uint32_t(body[at + 1]) << 16 | std::uint32_t(body[at + 2]) << 8 | body[at + 3];
}

struct Event {
    std::string name;
    std::uint32_t id = 0;
    std::uint32_t state = 0; // for server events: the server's state when the event arrived
};

struct EventLog {
    ServerMan::IServerManInst* inst = nullptr;
    std::vector<Event> events;
    std::vector<ServerMan::MediaFrame> frames;
    // Called for every event, after it is logged.
    std::function<void(const Event&)> hook;

    void Add(const std::string& name, std::uint32_t id, std::uint32_t state = 0);
    std::vector<Event> Named(const std::string& name) const;
    std::size_t Count(const std::string& name) const { return Named(name).size(); }
    std::vector<std::uint32_t> Ids(const std::string& name) const;
};

struct ServerEvents : ServerMan::IServerManageSink {
    EventLog& log;
    explicit ServerEvents(EventLog& l) : log(l) {}
    void Server(const char* name, std::uint32_t id);
    void SubLogin(std::uint32_t id) override { Server("SubLogin", id); }
    void SubPreLogout(std::uint32_t id) override { Server("SubPreLogout", id); }
    void SubLogout(std::uint32_t id) override { Server("SubLogout", id); }
    void SubMove(std::uint32_t id) override { Server("SubMove", id); }
    void StateChange(std::uint32_t id) override { Server("StateChange", id); }
    void TypeChange(std::uint32_t id) override { Server("TypeChange", id); }
    void Rename(std::uint32_t id) override { Server("Rename", id); }
    void CameraList(std::uint32_t id) override { Server("CameraList", id); }
    void NeedSMSCheck(std::uint32_t id) override { Server("NeedSMSCheck", id); }
    void Reparam(std::uint32_t id) override { Server("Reparam", id); }
    void ReUserType(std::uint32_t id) override { Server("ReUserType", id); }
    void RePrivilige(std::uint32_t id) override { Server("RePrivilige", id); }
    void AnalyzeResult(std::uint32_t id, const ServerMan::AnalyzeResultRecord*) override { Server("AnalyzeResult", id); }
    void MSDeviceInfo(std::uint32_t id) override { Server("MSDeviceInfo", id); }
    void MSServerType(std::uint32_t id) override { Server("MSServerType", id); }
    void MSDeviceAlarm(std::uint32_t id, const ServerConn::MSDeviceAlarm*) override { Server("MSDeviceAlarm", id); }
};

struct GroupEvents : ServerMan::IGroupManageSink {
    EventLog& log;
    explicit GroupEvents(EventLog& l) : log(l) {}
    void Append(std::uint32_t id) override { log.Add("Group.Append", id); }
    void PreRemove(std::uint32_t id) override { log.Add("Group.PreRemove", id); }
    void Remove(std::uint32_t id) override { log.Add("Group.Remove", id); }
    void Rename(std::uint32_t id) override { log.Add("Group.Rename", id); }
    void Move(std::uint32_t id) override { log.Add("Group.Move", id); }
    void Type(std::uint32_t id) override { log.Add("Group.Type", id); }
};

struct CameraEvents : ServerMan::ICameraManageSink {
    EventLog& log;
    explicit CameraEvents(EventLog& l) : log(l) {}
    void Append(std::uint32_t id) override { log.Add("Camera.Append", id); }
    void PreRemove(std::uint32_t id) override { log.Add("Camera.PreRemove", id); }
    void Remove(std::uint32_t id) override { log.Add("Camera.Remove", id); }
    void Rename(std::uint32_t id) override { log.Add("Camera.Rename", id); }
    void RedebugInfo(std::uint32_t id) override { log.Add("Camera.RedebugInfo", id); }
    void Move(std::uint32_t id) override { log.Add("Camera.Move", id); }
    void StateChange(std::uint32_t id) override { log.Add("Camera.StateChange", id); }
    void MediaStateChange(std::uint32_t id) override { log.Add("Camera.MediaStateChange", id); }
    void QualityChange(std::uint32_t id) override { log.Add("Camera.QualityChange", id); }
    void RecordQualityChange(std::uint32_t id) override { log.Add("Camera.RecordQualityChange", id); }
    void DSExInfoChange(std::uint32_t id) override { log.Add("Camera.DSExInfoChange", id); }
    void MSExinfoChange(std::uint32_t id) override { log.Add("Camera.MSExinfoChange", id); }
    void PriExInfoChange(std::uint32_t id) override { log.Add("Camera.PriExInfoChange", id); }
    void GetType(std::uint32_t id) override { log.Add("Camera.GetType", id); }
    void GetVideoMode(std::uint32_t id) override { log.Add("Camera.GetVideoMode", id); }
    void GetCapInfo(std::uint32_t id) override { log.Add("Camera.GetCapInfo", id); }
    void GetImageVersion(std::uint32_t id) override { log.Add("Camera.GetImageVersion", id); }
    void UpdateImage(std::uint32_t id, std::uint32_t, std::uint32_t) override { log.Add("Camera.UpdateImage", id); }
    void CommandConn(std::uint32_t id) override { log.Add("Camera.CommandConn", id); }
    void MediaConn(std::uint32_t id) override { log.Add("Camera.MediaConn", id); }
    void ConnServerParam(std::uint32_t id) override { log.Add("Camera.ConnServerParam", id); }
    void ReMSType(std::uint32_t id) override { log.Add("Camera.ReMSType", id); }
    void MSDeviceAlarm(std::uint32_t id, const ServerConn::MSDeviceAlarm*) override { log.Add("Camera.MSDeviceAlarm", id); }
};

struct MediaEvents : ServerMan::IMediaManageSink {
    EventLog& log;
    explicit MediaEvents(EventLog& l) : log(l) {}
    void ResetBuffer(std::uint32_t id) override { log.Add("Media.ResetBuffer", id); }
    void MediaData(std::uint32_t id, const ServerMan::MediaFrame* frame) override;
};

class ZsimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets what is on its way between the client and zsim arrive and be handled, with what it
    // set off, and the host lookups end.
    static void Rest();
    // Runs the event loop until done, moving virtual time on in small steps, each at rest;
    // answers done().
    bool WaitFor(const std::function<bool()>& done, std::uint64_t virtual_limit_ms = 10000);
    // Moves virtual time by ms in small steps, each at rest, and dispatches what the last one
    // set off.
    void Advance(std::uint64_t ms);

    ServerMan::ServerLoginParam Login() const;
    std::uint32_t ServerState(std::uint32_t server) const;
    // Adds the simulated server as a media server and waits until its camera list arrived.
    std::uint32_t AddAndLoad(std::uint32_t count = 0, const std::uint32_t* filter = nullptr);
    // The id of camera `number` of the server, 0 when there is none.
    std::uint32_t CameraOf(std::uint32_t server, std::uint32_t number) const;
    std::vector<zsim::ZRecord> Records(std::uint8_t command, bool media = false) const;

    std::unique_ptr<platform::VirtualClock> clock_;
    zsim::ZState state_;
    std::unique_ptr<zsim::ZSimServer> zsim_;
    ServerMan::IServerManInst* inst_ = nullptr;
    EventLog log_;
    ServerEvents serverEvents_{log_};
    GroupEvents groupEvents_{log_};
    CameraEvents cameraEvents_{log_};
    MediaEvents mediaEvents_{log_};
};

}  // namespace rivozor::test
