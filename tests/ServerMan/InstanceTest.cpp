/*
 * Tests one instance inside the process, with no media server answering it. The fixture creates
 * the instance, puts server 100 into its tree and owns the camera and group items, while the
 * instance is handed raw pointers to them. The sort tests append siblings out of order, call the
 * sort methods and read the sequence back along the tree's next links. The handler test calls an
 * item's reply methods directly and checks its getters and a counting sink. Items have to leave
 * the instance before they are freed, and be freed before the instance is destroyed.
 */
#include "Camera/CameraItemNormal.h"
#include "ServerConn/CameraCommands.h"
#include "Group/GroupItem.h"
#include "IServerManInst.h"
#include "ServerManInst.h"
#include "Server/IServerItem.h"
#include "ServerManTree.h"

#include "platform/net/Network.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ServerMan {
namespace {

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory returns the interface, but the tree and the registration calls used here
        // belong to the class.
        inst_ = dynamic_cast<CServerManInst*>(CreateServerManInstByKey());
        ASSERT_NE(inst_, nullptr);
        // Parent 0 makes server 100 a top-level server. It is only a tree node: no server item is
        // registered for it.
        inst_->GetServerManTree()->AppendServer(kServer, 0);
    }
    void TearDown() override
    {
        // The instance was given raw pointers, so each item is removed from it before the vectors
        // free the items.
        for (auto& camera : cameras_)
            inst_->CameraRemove(camera->GetId());
        for (auto& group : groups_)
            inst_->GroupRemove(group->GetId());
        cameras_.clear();
        groups_.clear();
        EXPECT_TRUE(DestroyServerManInst(inst_));
    }
    std::uint32_t Camera(std::uint32_t id, const wchar_t* name, std::uint32_t group = 0)
    {
        // The vector stores pointers, so when it grows the items stay where they are and the
        // address registered below remains valid.
        cameras_.push_back(std::make_unique<CCameraItemNormal>(id, id, 0, name, L"", inst_, nullptr, nullptr));
        // Group 0 means no group: the camera then hangs directly under server 100.
        if (group != 0)
            inst_->GetServerManTree()->AppendCameraToGroup(id, group);
        else
            inst_->GetServerManTree()->AppendCameraToServer(id, kServer);
        inst_->RegisterCameraItem(cameras_.back().get());
        return id;
    }
    std::uint32_t Group(std::uint32_t id, std::uint32_t type, std::uint32_t number, const wchar_t* name)
    {
        groups_.push_back(std::make_unique<CGroupItem>(id, id, type, number, name, inst_));
        inst_->GetServerManTree()->AppendGroupToServer(id, kServer);
        inst_->RegisterGroupItem(groups_.back().get());
        return id;
    }
    // Follows the next links from the given camera until id 0 ends the list, so a first id of 0
    // gives an empty order.
    std::vector<std::uint32_t> CameraOrder(std::uint32_t first) const
    {
        std::vector<std::uint32_t> order;
        for (std::uint32_t id = first; id != 0; id = inst_->GetServerManTree()->GetNextCamera(id))
            order.push_back(id);
        return order;
    }
    std::vector<std::uint32_t> GroupOrder() const
    {
        std::vector<std::uint32_t> order;
        for (std::uint32_t id = inst_->GetServerManTree()->GetFirstGroup(kServer); id != 0;
             id = inst_->GetServerManTree()->GetNextGroup(id))
            order.push_back(id);
        return order;
    }

    static constexpr std::uint32_t kServer = 100;
    CServerManInst* inst_ = nullptr;
    std::vector<std::unique_ptr<CCameraItemNormal>> cameras_;
    std::vector<std::unique_ptr<CGroupItem>> groups_;
};

// An instance made by key counts for itself: the 55 passed for the camera is ignored and the first
// camera gets 1. One made by id hands a nonzero argument back as the id, and uses its counter when
// the argument is 0.
TEST(Instance, FirstIdsAreOneAndCountersAreIndependent)
{
    IServerManInst* inst = CreateServerManInstByKey();
    EXPECT_EQ(inst->NewServerId(0), 1u);
    EXPECT_EQ(inst->NewServerId(0), 2u);
    EXPECT_EQ(inst->NewGroupId(0), 1u);
    EXPECT_EQ(inst->NewCameraId(55), 1u);
    EXPECT_TRUE(DestroyServerManInst(inst));

    IServerManInst* byId = CreateServerManInstByID();
    EXPECT_EQ(byId->NewCameraId(55), 55u);
    EXPECT_EQ(byId->NewServerId(0), 1u);
    EXPECT_TRUE(DestroyServerManInst(byId));
    EXPECT_FALSE(DestroyServerManInst(nullptr));
}

TEST_F(InstanceTest, CamerasSortByUtf8NameThenId)
{
    Camera(1, L"b");
    Camera(2, L"c");
    Camera(3, L"a");
    Camera(5, L"same");
    Camera(4, L"same");
    Camera(6, L"\u00e9"); // two bytes from 0xC3: after every ASCII letter
    std::uint32_t first = inst_->GetServerManTree()->GetFirstCamera(kServer);
    // The siblings start as 1, 2, 3, 5, 4, 6. Sorting 3 brings "a" to the front, and sorting 4
    // puts it before 5, because equal names fall back to the lower id. The result tells whether
    // the camera moved.
    EXPECT_TRUE(inst_->SortCamera(3));
    EXPECT_TRUE(inst_->SortCamera(4));
    EXPECT_FALSE(inst_->SortCamera(6)); // already after all its siblings
    EXPECT_FALSE(inst_->SortCamera(1)); // already in place
    first = inst_->GetServerManTree()->GetFirstCamera(kServer);
    EXPECT_EQ(CameraOrder(first), (std::vector<std::uint32_t>{3, 1, 2, 4, 5, 6}));

    // A new name is sorted by it, not by the key of the old one.
    inst_->GetCameraItem(3)->SetName(L"zz", true);
    // "zz" begins with 0x7A, which is above "same" and below 0xC3, so camera 3 lands between 5 and
    // 6.
    EXPECT_TRUE(inst_->SortCamera(3));
    EXPECT_EQ(CameraOrder(inst_->GetServerManTree()->GetFirstCamera(kServer)),
              (std::vector<std::uint32_t>{1, 2, 4, 5, 3, 6}));
    EXPECT_FALSE(inst_->SortCamera(999));
}

// Type decides first, but not by its numeric value: type 3 is expected before type 2, and type 7
// comes last although its number 1 is the lowest. Groups 2 and 4 agree in type and number, so "two
// a" goes before "two b".
TEST_F(InstanceTest, GroupsSortByTypeThenNumberThenName)
{
    Group(1, 7, 1, L"other");
    Group(2, 2, 9, L"two b");
    Group(3, 3, 5, L"three");
    Group(4, 2, 9, L"two a");
    for (std::uint32_t id : {3u, 4u, 2u})
        inst_->SortGroup(id);
    EXPECT_EQ(GroupOrder(), (std::vector<std::uint32_t>{3, 4, 2, 1}));
}

TEST_F(InstanceTest, TopLevelServersKeepTheirCreationOrder)
{
    inst_->GetServerManTree()->AppendServer(101, 0);
    // 101 already stands after 100, so nothing moves and the answer is false.
    EXPECT_FALSE(inst_->SortServer(101));
    inst_->GetServerManTree()->AppendServer(99, 0); // an older id placed last goes to the front
    EXPECT_TRUE(inst_->SortServer(99));
    EXPECT_EQ(inst_->GetServerManTree()->GetFirstChildServer(0), 99u);
}

TEST_F(InstanceTest, AddServerRefusesOtherTypesAndMarksWhatItAdds)
{
    IServerManage* servers = inst_->GetServerManage();
    ServerLoginParam login{L"127.0.0.1", 1, L"u", L"p"};
    // A refused type gives id 0 and leaves the server count unchanged.
    EXPECT_EQ(servers->AddServer(login, 3, 0), 0u);
    EXPECT_EQ(servers->GetServerCount(), 1u); // only the tree's own test server
    std::uint32_t id = servers->AddServer(login, 2, 0);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(servers->GetSourceId(id), -1);
    EXPECT_EQ(inst_->GetServerItem(id)->GetFlags() & 8, 8u);
    EXPECT_EQ(servers->GetTopServer(id), 0u);
    EXPECT_TRUE(servers->GetServerName(12345).empty());
    EXPECT_EQ(servers->GetServerAddrA(12345), nullptr);
    // Id 0 names no single server: the call takes out the one added above and still answers true
    // when repeated. Removing that server by its own id afterwards fails.
    EXPECT_TRUE(servers->RemoveServer(0));
    EXPECT_FALSE(servers->HasServer(id));
    EXPECT_TRUE(servers->RemoveServer(0));
    EXPECT_FALSE(servers->RemoveServer(id));
}

} // namespace
} // namespace ServerMan

namespace ServerMan {
namespace {

// The sink interface needs all these overrides, but only the events the test checks are recorded.
// A name that was never raised reads as 0, since the map creates missing entries with that value.
struct CameraCounts : ICameraManageSink {
    std::map<std::string, int> counts;
    std::vector<std::uint32_t> updateCodes;
    void Append(std::uint32_t) override {}
    void PreRemove(std::uint32_t) override {}
    void Remove(std::uint32_t) override {}
    void Rename(std::uint32_t) override { ++counts["Rename"]; }
    void RedebugInfo(std::uint32_t) override {}
    void Move(std::uint32_t) override {}
    void StateChange(std::uint32_t) override {}
    void MediaStateChange(std::uint32_t) override {}
    void QualityChange(std::uint32_t) override { ++counts["QualityChange"]; }
    void RecordQualityChange(std::uint32_t) override { ++counts["RecordQualityChange"]; }
    void DSExInfoChange(std::uint32_t) override {}
    void MSExinfoChange(std::uint32_t) override {}
    void PriExInfoChange(std::uint32_t) override {}
    void GetType(std::uint32_t) override { ++counts["GetType"]; }
    void GetVideoMode(std::uint32_t) override {}
    void GetCapInfo(std::uint32_t) override { ++counts["GetCapInfo"]; }
    void GetImageVersion(std::uint32_t) override {}
    void UpdateImage(std::uint32_t, std::uint32_t, std::uint32_t code) override { updateCodes.push_back(code); }
    void CommandConn(std::uint32_t) override {}
    void MediaConn(std::uint32_t) override {}
    void ConnServerParam(std::uint32_t) override {}
    void ReMSType(std::uint32_t) override {}
    void MSDeviceAlarm(std::uint32_t, const ServerConn::MSDeviceAlarm*) override {}
};

// A camera without a command connection: its handlers and the requests that need none.
TEST_F(InstanceTest, CameraItemHandlersWithoutAConnection)
{
    CameraCounts counts;
    inst_->GetCameraManage()->RegisterSink(&counts);
    Camera(1, L"n");
    auto* item = dynamic_cast<CCameraItem*>(inst_->GetCameraItem(1));

    item->SetName(L"m", true);
    item->SetName(L"n", false); // a forced name stays
    item->SetName(L"m", false); // the same name reports nothing
    EXPECT_EQ(item->GetName(), L"m");
    EXPECT_EQ(counts.counts["Rename"], 1);

    CameraQuality quality{10, 1, 30};
    EXPECT_TRUE(item->SetQuality(&quality)); // stored, nothing to send
    EXPECT_TRUE(item->RequestQuality());
    EXPECT_FALSE(item->PresetControl(1, 150, 250));
    EXPECT_FALSE(item->QueryMailInfo());
    // Starts the counts afresh, so the quality calls above cannot show up in the checks of the
    // capability reply.
    counts.counts.clear();

    MSCapabilityRecord capability;
    capability.subType = 4; // only the sub type changes: the qualities stay
    capability.flags[0] = 1;
    capability.flags[2] = 1; // byte 2 gives no bit
    capability.flags[19] = 1;
    item->OnCapabilityReply(capability);
    EXPECT_EQ(counts.counts["GetType"], 1);
    EXPECT_EQ(counts.counts["QualityChange"], 0);
    // Byte 0 gives bit 0 and byte 19 gives bit 21, together 0x200001. The same reply sent again
    // changes nothing, so neither count rises.
    EXPECT_EQ(item->GetCapInfo(), 1u | (1u << 21));
    item->OnCapabilityReply(capability);
    EXPECT_EQ(counts.counts["GetType"], 1);
    EXPECT_EQ(counts.counts["GetCapInfo"], 1);

    ServerConn::CameraCommandRecord online;
    online.code = 0x80000200;
    // The pair 9, 8 is refused and leaves no result to fetch; the pair 8, 9 is stored and returned
    // in that order.
    online.params = {0, 9, 8, 0, 0}; // fourth word below the third
    item->OnOnlineCommandReply(online);
    std::uint32_t first = 0, second = 0;
    EXPECT_FALSE(item->GetOnlineResult(&first, &second));
    online.params = {0, 8, 9, 0, 0};
    item->OnOnlineCommandReply(online);
    EXPECT_TRUE(item->GetOnlineResult(&first, &second));
    EXPECT_EQ(first, 8u);
    EXPECT_EQ(second, 9u);

    online.code = 0x80002000;
    // With bit 3 set, only bit 8 is dropped: 0x1FFF becomes 0x1EFF. 0x1FF7 lacks bit 3, and then
    // just the lowest three bits remain, which gives 7.
    online.params = {0x1FFF, 0, 0, 0, 0};
    item->OnOnlineCommandReply(online);
    EXPECT_EQ(item->GetOnlineInfo(), 0x1EFFu);
    online.params = {0x1FF7, 0, 0, 0, 0};
    item->OnOnlineCommandReply(online);
    EXPECT_EQ(item->GetOnlineInfo(), 7u);

    // The reply codes are translated before the sink sees them: 0 stays 0, 112 becomes 2, 118
    // becomes 8 and 119 becomes 1.
    for (std::uint32_t code : {0u, 112u, 118u, 119u})
        item->OnUpdateImageReply(5, code);
    EXPECT_EQ(counts.updateCodes, (std::vector<std::uint32_t>{0, 2, 8, 1}));

    // Index 3 is the highest accepted; 4 and negative values give null.
    EXPECT_NE(item->GetInfoBlock(3), nullptr);
    EXPECT_EQ(item->GetInfoBlock(4), nullptr);
    EXPECT_EQ(item->GetInfoBlock(-1), nullptr);
    // The sink is a local, while the fixture removes the camera only after this body has ended, so
    // it has to be taken off here.
    inst_->GetCameraManage()->UnregisterSink(&counts);
}

} // namespace
} // namespace ServerMan
