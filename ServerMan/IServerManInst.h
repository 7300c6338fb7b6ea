#pragma once

// The server manager's entry points: an instance, its seven managers and its tree.

#include "Alarm/IAlarmManage.h"
#include "Camera/ICameraManage.h"
#include "Group/IGroupManage.h"
#include "IServerManTree.h"
#include "Media/IMediaManage.h"
#include "OnlineCmd/IIntraCmdManage.h"
#include "OnlineCmd/IOnlineCmdManage.h"
#include "Server/IServerManage.h"

#include <cstdint>

namespace ServerMan {

class IServerItem;
class IGroupItem;
class ICameraItem;

// One independent server manager. Everything it hands out stays valid until it is destroyed;
// it is created, called, called back and destroyed on one thread, which runs the event loop.
class IServerManInst {
public:
    virtual IServerManageEx* GetServerManage() = 0;
    virtual IGroupManageEx* GetGroupManage() = 0;
    virtual ICameraManageEx* GetCameraManage() = 0;
    virtual IMediaManageEx* GetMediaManage() = 0;
    virtual IOnlineCmdManageEx* GetOnlineCmdManage() = 0;
    virtual IIntraCmdManageEx* GetIntraCmdManage() = 0;
    virtual IAlarmManageEx* GetAlarmManage() = 0;
    virtual IServerManTree* GetServerManTree() = 0;
    virtual const IServerItem* GetServerItem(std::uint32_t serverId) const = 0;
    virtual IServerItem* GetServerItem(std::uint32_t serverId) = 0;
    virtual const IGroupItem* GetGroupItem(std::uint32_t groupId) const = 0;
    virtual IGroupItem* GetGroupItem(std::uint32_t groupId) = 0;
    virtual const ICameraItem* GetCameraItem(std::uint32_t cameraId) const = 0;
    virtual ICameraItem* GetCameraItem(std::uint32_t cameraId) = 0;
    virtual std::uint32_t NewServerId(int hint) = 0;
    virtual std::uint32_t NewGroupId(int hint) = 0;
    virtual std::uint32_t NewCameraId(std::uint32_t remoteId) = 0;
    // Move one item to its sorted place among its siblings; true when it moved.
    virtual bool SortCamera(std::uint32_t cameraId) = 0;
    virtual bool SortGroup(std::uint32_t groupId) = 0;
    virtual bool SortServer(std::uint32_t serverId) = 0;
    virtual ~IServerManInst() = default;
};

class IServerManInstEx : public IServerManInst {};

// An instance whose server, group and camera ids are numbered from 1; null when it cannot be made.
IServerManInst* CreateServerManInstByKey();
// The same, but a camera's id is its number on its server.
IServerManInst* CreateServerManInstByID();
// Removes the instance's servers (with their groups and cameras) and destroys it; false, and
// nothing done, when the pointer is not an instance.
bool DestroyServerManInst(IServerManInst* instance);

} // namespace ServerMan
