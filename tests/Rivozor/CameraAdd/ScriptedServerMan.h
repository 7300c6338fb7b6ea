/*
 * Stands in for the server manager so that a test can decide which state the page sees. The page
 * registers its sink and adds a server, which is recorded; the test then calls Play, which stores
 * a state and notifies the sink, and the page can read that state back through GetServerState. All
 * of this runs on one state and one fixed server id, so it models a single server at a time.
 */
#pragma once
// A server manager that plays server states the simulated directory server cannot bring about
// (a host name being resolved or not resolved: the account page always logs in by address) and
// records how the page added its server. Everything else answers empty.

#include "IServerManInst.h"

#include <cstdint>
#include <string>
#include <vector>

namespace accounttest {

// Holds its own copy of the login parameters, so a test can look at them after the page's call has
// returned.
struct AddedServer {
    ServerMan::ServerLoginParam param;
    uint32_t type = 0;
    uint32_t flags = 0;
};

// Only the sink, adding, removing and the state have behaviour. The other methods return false, 0,
// null or an empty text so that the interface is complete.
class ScriptedServerManage final : public ServerMan::IServerManageEx {
public:
    // Not owned, and null until RegisterSink is called. UnregisterSink does not clear it, so
    // whatever it points to must still exist whenever Play is called.
    ServerMan::IServerManageSink* sink = nullptr;
    // In order of the calls, one entry for each AddServer, so its size tells how often the page
    // tried.
    std::vector<AddedServer> added;
    std::vector<uint32_t> removed;
    // Returned for any server id. Play sets it, and AddServer puts it back to 0.
    uint32_t state = 0;

    // Puts the server into the state and tells the page.
    void Play(uint32_t serverState) {
        // Stored before the sink is told, because the sink may ask for the state from within
        // StateChange and must get the new one.
        state = serverState;
        // 1 is the id that AddServer hands out. Without a sink the state is stored all the same,
        // and no one is told.
        if (sink != nullptr) sink->StateChange(1);
    }

    // Keeps one sink: a later registration replaces the earlier one, and null switches the
    // notification off.
    void RegisterSink(ServerMan::IServerManageSink* s) override { sink = s; }
    bool UnregisterSink(ServerMan::IServerManageSink*) override { return false; }
    bool SetParserUrl(const wchar_t*) override { return false; }
    // Returns a reference, so there has to be a member to refer to; a temporary text would be gone
    // by the time the caller reads it.
    const std::wstring& GetParserUrl() const override { return empty_; }
    // Not recorded: a server added this way or through AddServerAuto gets 0 and does not appear in
    // added.
    uint32_t AddServerEx(const ServerMan::ServerLoginParam&, uint32_t, uint32_t, uint32_t, const uint32_t*) override { return 0; }
    uint32_t AddServer(const ServerMan::ServerLoginParam& param, uint32_t type, uint32_t flags) override {
        added.push_back({param, type, flags});
        // A new server starts over at 0, so a state played for an earlier attempt does not carry
        // over to it.
        state = 0;
        // The same id each time, even for a second server, so that it matches the one Play
        // announces.
        return 1;
    }
    uint32_t AddServerAuto(const ServerMan::ServerLoginParam&, uint32_t) override { return 0; }
    // Notes the id and reports success for any id, known or not. The state and the list of added
    // servers stay as they are.
    bool RemoveServer(uint32_t id) override {
        removed.push_back(id);
        return true;
    }
    bool IsServerFlag1(uint32_t) const override { return false; }
    bool TryPort80(uint32_t) const override { return false; }
    bool Reconnect(uint32_t) override { return false; }
    bool RefreshCamera(uint32_t, uint32_t) override { return false; }
    bool RefreshAllCameras(uint32_t) override { return false; }
    bool SetPassword(uint32_t, const wchar_t*) override { return false; }
    // Stays 0 even after AddServer, and HasServer stays false: the page has to work with the id it
    // was given, as it cannot find the server by walking the list.
    uint32_t GetServerCount() const override { return 0; }
    bool HasServer(uint32_t) const override { return false; }
    int32_t GetSourceId(uint32_t) const override { return 0; }
    const std::wstring& GetAltName(uint32_t) const override { return empty_; }
    uint32_t GetParentServer(uint32_t) const override { return 0; }
    uint32_t GetTopServer(uint32_t) const override { return 0; }
    uint32_t GetFirstChildServer(uint32_t) const override { return 0; }
    uint32_t GetNextServer(uint32_t) const override { return 0; }
    uint32_t GetPrevServer(uint32_t) const override { return 0; }
    uint32_t GetFirstGroup(uint32_t) const override { return 0; }
    uint32_t GetFirstCamera(uint32_t) const override { return 0; }
    uint32_t GetServerType(uint32_t) const override { return 0; }
    // Ignores the id, so asking about a server that was never added gives the played state too.
    uint32_t GetServerState(uint32_t) const override { return state; }
    const ServerMan::ServerLoginParam* GetLoginParam(uint32_t) const override { return nullptr; }
    bool IsReloading(uint32_t) const override { return false; }
    bool RenameServer(uint32_t, const wchar_t*) override { return false; }
    const std::wstring& GetServerName(uint32_t) const override { return empty_; }
    const ServerMan::ServerLoginInfo* GetLoginInfo(uint32_t) const override { return nullptr; }
    const ServerMan::EndpointRecordW* GetServerAddrA(uint32_t) override { return nullptr; }
    const ServerMan::EndpointRecordW* GetServerAddrB(uint32_t) override { return nullptr; }
    uint32_t GetConnectMode(uint32_t) const override { return 0; }
    const ServerMan::ServerAddress* GetServerAddress(uint32_t) override { return nullptr; }
    const ServerMan::DServerConnParam* GetDServerParam(uint32_t) const override { return nullptr; }
    const ServerMan::DServerVerifyInfo* GetReservedValue(uint32_t) const override { return nullptr; }
    bool AnswerSMSCheck(uint32_t, uint32_t) override { return false; }
    const ServerMan::DServerLoginOption* GetDSRecord1(uint32_t) const override { return nullptr; }
    const ServerMan::DServerLoginOption* GetDSRecord2(uint32_t) const override { return nullptr; }
    bool CommandRequest122(uint32_t) override { return false; }
    const ServerMan::MSDeviceInfoRecord* GetMSDeviceInfo(uint32_t) const override { return nullptr; }
    uint32_t GetMSServerType(uint32_t) override { return 0; }
    void RegisterServerItem(ServerMan::IServerItem*) override {}
    const ServerMan::IServerItem* GetServerItem(uint32_t) const override { return nullptr; }
    ServerMan::IServerItem* GetServerItem(uint32_t) override { return nullptr; }

private:
    // Shared by all methods that return a text by reference; it stays empty.
    std::wstring empty_;
};

// The entry object a page receives. It offers the scripted server manager and nothing else: the
// other managers and items are null and new ids are 0, so it suits only pages that get by with
// servers alone.
class ScriptedServerMan final : public ServerMan::IServerManInst {
public:
    // Public so that the test can call Play and read the recorded calls directly.
    ScriptedServerManage manage;

    // Points into this object, so it must outlive every page that keeps the pointer.
    ServerMan::IServerManageEx* GetServerManage() override { return &manage; }
    ServerMan::IGroupManageEx* GetGroupManage() override { return nullptr; }
    ServerMan::ICameraManageEx* GetCameraManage() override { return nullptr; }
    ServerMan::IMediaManageEx* GetMediaManage() override { return nullptr; }
    ServerMan::IOnlineCmdManageEx* GetOnlineCmdManage() override { return nullptr; }
    ServerMan::IIntraCmdManageEx* GetIntraCmdManage() override { return nullptr; }
    ServerMan::IAlarmManageEx* GetAlarmManage() override { return nullptr; }
    ServerMan::IServerManTree* GetServerManTree() override { return nullptr; }
    const ServerMan::IServerItem* GetServerItem(uint32_t) const override { return nullptr; }
    ServerMan::IServerItem* GetServerItem(uint32_t) override { return nullptr; }
    const ServerMan::IGroupItem* GetGroupItem(uint32_t) const override { return nullptr; }
    ServerMan::IGroupItem* GetGroupItem(uint32_t) override { return nullptr; }
    const ServerMan::ICameraItem* GetCameraItem(uint32_t) const override { return nullptr; }
    ServerMan::ICameraItem* GetCameraItem(uint32_t) override { return nullptr; }
    uint32_t NewServerId(int) override { return 0; }
    uint32_t NewGroupId(int) override { return 0; }
    uint32_t NewCameraId(uint32_t) override { return 0; }
    bool SortCamera(uint32_t) override { return false; }
    bool SortGroup(uint32_t) override { return false; }
    bool SortServer(uint32_t) override { return false; }
};

}  // namespace accounttest
