/*
 * Gives access to cameras by id. Registered items are kept in a map, and calls for one camera are
 * looked up there and passed on, with false, null or an empty text as the answer for an unknown
 * id. Questions of order, group and server go to the instance's tree instead, so the map and the
 * tree must be kept in step by the caller. Model questions are answered from a small description
 * built from the item on each call.
 */
#include "Camera/CameraManage.h"

#include "Server/EndpointRecordCopy.h"
#include "Server/IServerItem.h"
#include "Server/ServerManage.h"
#include "ServerManInst.h"
#include "ServerManTree.h"

#include "ServerConn/AddressHelpers.h"
#include "TLib/CodePages.h"

namespace ServerMan {

CCameraManage::CCameraManage(CServerManInst* instance)
    : instance_(instance), observable_(std::make_unique<CCameraManageObservable>())
{
}

CCameraManage::~CCameraManage()
{
    // The observable goes first, so it is gone before the map is emptied. Clearing the map does
    // not delete the cameras, as it holds plain pointers.
    observable_.reset();
    cameras_.clear();
}

// Counts the cameras in the tree, not the registered items, so the two can differ while a camera
// is being added or removed.
std::uint32_t CCameraManage::GetCameraCount() const { return instance_->Tree().GetCameraCount(); }

ICameraItem* CCameraManage::GetCameraItem(std::uint32_t cameraId)
{
    auto found = cameras_.find(cameraId);
    return found == cameras_.end() ? nullptr : found->second;
}

const ICameraItem* CCameraManage::GetCameraItem(std::uint32_t cameraId) const
{
    auto found = cameras_.find(cameraId);
    return found == cameras_.end() ? nullptr : found->second;
}

// Searches depth first: the given server's own cameras, then each child server with everything
// below it. The first match wins, and 0 means none was found.
std::uint32_t CCameraManage::FindCamera(std::uint32_t remoteId, std::uint32_t serverId) const
{
    // Zero is the "no camera" value, so it must not be looked up as a real remote id.
    if (remoteId == 0)
        return 0;
    // Server 0 has no item of its own, so the search goes straight to the children the tree lists
    // under 0. A server id without an item is not an end either: its children are still searched.
    if (serverId != 0) {
        const IServerItem* server = instance_->GetServerItem(serverId);
        if (server != nullptr) {
            std::uint32_t found = server->FindCameraId(remoteId);
            if (found != 0)
                return found;
        }
    }
    const CServerManTree& tree = instance_->Tree();
    for (std::uint32_t child = tree.GetFirstChildServer(serverId); child != 0; child = tree.GetNextServer(child)) {
        std::uint32_t found = FindCamera(remoteId, child);
        if (found != 0)
            return found;
    }
    return 0;
}

std::uint32_t CCameraManage::FindCameraByText(const wchar_t* deviceId, std::uint32_t serverId) const
{
    if (deviceId == nullptr)
        return 0;
    std::uint32_t number = ServerConn::GetDeviceIdNumber(ToString(deviceId).c_str());
    // A text that gives number 0 ends here, without a walk through the servers.
    return number == 0 ? 0 : FindCamera(number, serverId);
}

std::uint32_t CCameraManage::GetCameraServer(std::uint32_t cameraId) const { return instance_->Tree().GetCameraServer(cameraId); }

std::uint32_t CCameraManage::GetCameraTopServer(std::uint32_t cameraId) const
{
    std::uint32_t server = instance_->Tree().GetCameraServer(cameraId);
    if (server == 0)
        return 0;
    // A root of 0 is taken to mean that the server has none above it, so the server itself is the
    // answer. With server 5 and root 0 the result is 5; with root 2 it is 2.
    std::uint32_t root = instance_->Tree().GetRootServer(server);
    return root != 0 ? root : server;
}

std::uint32_t CCameraManage::GetCameraGroup(std::uint32_t cameraId) const { return instance_->Tree().GetCameraGroup(cameraId); }
std::uint32_t CCameraManage::GetNextCamera(std::uint32_t cameraId) const { return instance_->Tree().GetNextCamera(cameraId); }
std::uint32_t CCameraManage::GetPrevCamera(std::uint32_t cameraId) const { return instance_->Tree().GetPrevCamera(cameraId); }

const std::wstring& CCameraManage::GetCameraName(std::uint32_t cameraId) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    // The result is a reference, so an unknown camera needs a string that outlives the call. The
    // member empty_ serves for that.
    return item == nullptr ? empty_ : item->GetName();
}

const std::wstring& CCameraManage::GetCameraSerial(std::uint32_t cameraId) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? empty_ : item->GetSerial();
}

bool CCameraManage::SetQuality(std::uint32_t cameraId, const CameraQuality* quality)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->SetQuality(quality);
}

const CameraQuality* CCameraManage::GetQuality(std::uint32_t cameraId) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? nullptr : item->GetQuality();
}

const CameraQuality* CCameraManage::GetRecordQuality(std::uint32_t cameraId) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? nullptr : item->GetRecordQuality();
}

bool CCameraManage::RequestQuality(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->RequestQuality();
}

bool CCameraManage::RequestRecordQuality(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->RequestRecordQuality();
}

// An unknown id gives a default-constructed model, not an error, so the model functions below
// still return an answer for it.
CameraModel CCameraManage::ModelOf(std::uint32_t cameraId) const
{
    CameraModel model;
    const ICameraItem* item = GetCameraItem(cameraId);
    if (item != nullptr) {
        model.deviceType = item->GetDeviceType();
        model.deviceSubType = item->GetDeviceSubType();
        model.videoParam1 = item->GetVideoParam1();
        model.serial = ToString(item->GetSerial());
    }
    return model;
}

const std::vector<std::uint32_t>& CCameraManage::GetModelCaps(std::uint32_t cameraId)
{
    // The result is kept in a member because a reference is returned. The next call, for this or
    // another camera, overwrites it, so copy the list to keep it.
    modelCaps_ = ModelStreamKinds(ModelOf(cameraId));
    return modelCaps_;
}

std::uint32_t CCameraManage::GetStreamClass(std::uint32_t cameraId, std::uint32_t streamKind) const
{
    return ModelStreamClass(ModelOf(cameraId), streamKind);
}

std::uint32_t CCameraManage::GetStreamCaps(std::uint32_t cameraId, std::uint32_t streamKind) const
{
    return ModelResolutionCode(ModelOf(cameraId), streamKind);
}

const std::vector<std::uint32_t>& CCameraManage::GetModelFeatures(std::uint32_t cameraId)
{
    // Uses its own member, so asking for features leaves a list obtained from GetModelCaps intact.
    modelFeatures_ = ModelFrameRates(ModelOf(cameraId));
    return modelFeatures_;
}

std::uint32_t CCameraManage::SnapFrameRate(std::uint32_t cameraId, std::uint32_t frameRate) const
{
    return ModelSnapFrameRate(ModelOf(cameraId), frameRate);
}

std::uint32_t CCameraManage::GetRecommendedBitrate(std::uint32_t cameraId, std::uint32_t streamKind,
                                                   std::uint32_t frameRate) const
{
    return ModelRecommendedBitrate(ModelOf(cameraId), streamKind, frameRate);
}

std::uint32_t CCameraManage::GetRecommendedBitrateEx(std::uint32_t cameraId, std::uint32_t streamKind,
                                                     std::uint32_t frameRate) const
{
    return ModelRecommendedBitrateEx(ModelOf(cameraId), streamKind, frameRate);
}

bool CCameraManage::UpdateImage(std::uint32_t cameraId, std::uint32_t mode, const ImageSourceRecord* source)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->UpdateImage(mode, source);
}

bool CCameraManage::RefreshCamera(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->RefreshCamera();
}

bool CCameraManage::IsCommandConnected(std::uint32_t cameraId) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->IsCommandConnected();
}

bool CCameraManage::IsMediaConnected(std::uint32_t cameraId) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->IsMediaConnected();
}

const EndpointRecordW* CCameraManage::ConvertParam(const EndpointRecordA* endpoint)
{
    // The four address getters share the single endpoint_ record. A caller that needs two
    // addresses must copy the first before asking for the second.
    return CopyEndpointRecord(endpoint, endpoint_);
}

const EndpointRecordW* CCameraManage::GetCameraAddrA(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? nullptr : ConvertParam(item->GetAddrInfoA());
}

const EndpointRecordW* CCameraManage::GetCameraAddrB(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? nullptr : ConvertParam(item->GetAddrInfoB());
}

const EndpointRecordW* CCameraManage::GetMediaAddrA(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? nullptr : ConvertParam(item->GetMediaAddrA());
}

const EndpointRecordW* CCameraManage::GetMediaAddrB(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? nullptr : ConvertParam(item->GetMediaAddrB());
}

const ServerAddress* CCameraManage::GetServerAddress(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? nullptr : item->GetServerAddress();
}

const DServerConnParam* CCameraManage::GetDServerParam(std::uint32_t cameraId) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    return item == nullptr ? nullptr : item->GetDServerParam();
}

bool CCameraManage::GetOnlineResult(std::uint32_t cameraId, std::uint32_t* first, std::uint32_t* second) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->GetOnlineResult(first, second);
}

bool CCameraManage::QueryDebugInfo(std::uint32_t cameraId)
{
    ICameraItem* item = GetCameraItem(cameraId);
    return item != nullptr && item->QueryDebugInfo();
}

const std::string& CCameraManage::GetDebugInfo(std::uint32_t cameraId) const
{
    const ICameraItem* item = GetCameraItem(cameraId);
    // Debug text is narrow, so it needs an empty string of its own type beside empty_.
    return item == nullptr ? emptyNarrow_ : item->GetDebugInfo();
}

void CCameraManage::RegisterCameraItem(ICameraItem* item)
{
    if (item == nullptr)
        return;
    // The map is filled before the observable is told, so a lookup made from there already finds
    // the camera. Registering an id twice replaces the pointer, does not delete the earlier item,
    // and calls Append again. The caller keeps ownership and must call Remove before deleting the
    // item.
    cameras_[item->GetId()] = item;
    observable_->Append(item->GetId());
}

bool CCameraManage::RenameCamera(std::uint32_t cameraId, const wchar_t* name)
{
    ICameraItem* item = GetCameraItem(cameraId);
    if (item == nullptr)
        return false;
    // SetName returns nothing, so the true below only says that the camera exists.
    item->SetName(name, true);
    return true;
}

void CCameraManage::Remove(std::uint32_t cameraId)
{
    // Erasing an unknown id does nothing, but the observable is told all the same. For a known id,
    // lookups already fail when it hears of the removal. The item itself is not deleted.
    cameras_.erase(cameraId);
    observable_->Remove(cameraId);
}

} // namespace ServerMan
