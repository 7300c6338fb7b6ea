#pragma once

// A server-manager instance against a simulated directory server (and the media server of the
// zsim fixture) on this process's own 127.x address, with an account "acct" / "pw".

#include "ZsimFixture.h"

#include "DSimServer.h"
#include "loopback.h"

#include "TLib/DeviceId.h"

#include <map>
#include <string>
#include <vector>

namespace rivozor::test {

// A device ID whose number (as the directory server's replies derive it) is known.
inline std::string DeviceIdOf(int index)
{
    // The number is read from the characters at 7, 12, 6, 8, 11 and 9: the index goes into
    // 12, 11, 9 and 8.
    std::string text = "DSCAM000000000X";
    text[12] = static_cast<char>('0' + index % 10);
    text[11] = static_cast<char>('0' + index / 10 % 10);
    text[9] = static_cast<char>('0' + index / 100 % 10);
    text[8] = static_cast<char>('0' + index / 1000 % 10);
    return text;
}

inline std::uint32_t Be32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

class DServerItemTest : public ZsimTest {
protected:
    void SetUp() override
    {
        ZsimTest::SetUp();
        dstate_.accounts["acct"] = "pw";
        dsim_ = std::make_unique<dsim::DSimServer>(dstate_);
        ASSERT_NE(dsim_->Start(0), 0);
    }
    void TearDown() override
    {
        log_.hook = nullptr;
        if (inst_ != nullptr)
            ServerMan::DestroyServerManInst(inst_);
        inst_ = nullptr;
        dsim_.reset();
        ZsimTest::TearDown();
    }

    // Camera i of the account has device ID DeviceIdOf(i), number NumberOf(i), name "Cam i".
    std::uint32_t NumberOf(int index) const { return DeviceIdToNumber(DeviceIdOf(index).c_str()); }
    void AddCameras(int count)
    {
        for (int i = 1; i <= count; ++i)
            dstate_.list67.push_back({"Cam " + std::to_string(i), DeviceIdOf(i)});
    }

    std::uint32_t Add(std::uint32_t flags = 4, const std::wstring& password = L"pw", const std::wstring& user = L"acct")
    {
        const std::string host = LoopbackAddress(0);
        ServerMan::ServerLoginParam param{std::wstring(host.begin(), host.end()), dsim_->Port(), user, password};
        return inst_->GetServerManage()->AddServer(param, 4, flags);
    }
    std::uint32_t AddAndList(std::uint32_t flags = 4)
    {
        std::uint32_t id = Add(flags);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(WaitFor([&] { return log_.Count("CameraList") > 0; }));
        return id;
    }
    // Requests of one command the directory server received, header included.
    std::vector<std::vector<std::uint8_t>> Received(std::uint8_t command) const
    {
        std::vector<std::vector<std::uint8_t>> found;
        for (const auto& message : dstate_.received) {
            if (message.size() >= 8 && message[1] == command)
                found.push_back(message);
        }
        return found;
    }
    // The cameras each status query named, once the queries that arrived name `cameras` in all:
    // the client sends them after the list, so they reach the server a few turns of the loop later.
    std::vector<std::uint32_t> StatusQueryCounts(std::uint32_t cameras)
    {
        std::vector<std::uint32_t> counts;
        WaitFor([&] {
            counts.clear();
            std::uint32_t total = 0;
            for (const auto& message : Received(87)) {
                counts.push_back(Be32(message, 8));
                total += counts.back();
            }
            return total >= cameras;
        });
        return counts;
    }
    std::vector<std::uint32_t> States(std::uint32_t server) const
    {
        std::vector<std::uint32_t> states;
        for (const Event& event : log_.Named("StateChange")) {
            if (event.id == server)
                states.push_back(event.state);
        }
        return states;
    }
    std::uint32_t Camera(std::uint32_t server, int index) const { return CameraOf(server, NumberOf(index)); }
    std::uint32_t GroupNamed(const std::wstring& name) const
    {
        for (std::uint32_t id : log_.Ids("Group.Append")) {
            if (inst_->GetGroupManage()->GetGroupName(id) == name)
                return id;
        }
        return 0;
    }

    dsim::State dstate_;
    std::unique_ptr<dsim::DSimServer> dsim_;
};

} // namespace rivozor::test
