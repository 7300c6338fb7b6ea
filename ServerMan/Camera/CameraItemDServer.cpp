/*
 * Lets a camera use a media-server link that comes and goes. SetMediaParam gives up the current
 * media and asks the helper again, AttachDServerLink takes in the link, and DetachDServerLink
 * undoes it. Both pass their parameters through StoreParam, which reports changes.
 */
#include "Camera/CameraItemDServer.h"

#include "IServerManInstImpSink.h"
#include "Server/DServerItem.h"
#include "Server/DServerItemHelper.h"

#include "TLib/CodePages.h"

namespace ServerMan {

CCameraItemDServer2::CCameraItemDServer2(std::uint32_t id, std::uint32_t remoteId, std::uint32_t deviceType,
                                         const wchar_t* name, const wchar_t* serial, CServerManInst* owner,
                                         CDServerItemHelper* helper, CDServerItem2* item)
    : CCameraItem(id, remoteId, deviceType, name, serial, owner), helper_(helper), item_(item)
{
}

CCameraItemDServer2::~CCameraItemDServer2()
{
    helper_ = nullptr;
    item_ = nullptr;
    server_ = nullptr;
}

bool CCameraItemDServer2::RefreshCamera()
{
    CCameraItem::RefreshCamera();
    if (GetSerial().empty())
        return false;
    return item_->QueryCameraStatus(ToString(GetSerial()));
}

bool CCameraItemDServer2::SetMediaParam(std::uint32_t kind)
{
    // Must come first: it closes the media under the old kind and releases the helper's hold
    // before a new request is made.
    ReleaseMedia();
    StoreMediaKind(kind);
    helper_->RequestMedia(this);
    return true;
}

bool CCameraItemDServer2::ReleaseMedia()
{
    CloseMedia();
    SetCameraState(0);
    helper_->ReleaseMedia(GetRemoteId());
    return true;
}

std::uint32_t CCameraItemDServer2::GetMediaKind() const
{
    // A stored 2 stands for the linked kind: after an attach with kind byte 5 it yields 8, while a
    // stored 16 stays 16.
    return GetMediaParam() == 2 ? linkKind_ : GetMediaParam();
}

bool CCameraItemDServer2::AttachDServerLink(std::uint8_t kind, IMediaServer* server, const DServerConnParam* param)
{
    DetachDServerLink();
    server_ = server;
    switch (kind) {
    case 0: linkKind_ = 17; break;
    case 1: linkKind_ = 2; break;
    case 2: linkKind_ = 5; break;
    case 3: linkKind_ = 4; break;
    case 5: linkKind_ = 8; break;
    default: linkKind_ = 0; break;
    }
    return StoreParam(param);
}

void CCameraItemDServer2::DetachDServerLink()
{
    // Runs while server_ is still set, so link-down handling can still reach the server.
    if (IsCommandConnected())
        CommandLinkDown(0);
    server_ = nullptr;
    linkKind_ = 0;
    StoreParam(nullptr);
}

bool CCameraItemDServer2::StoreParam(const DServerConnParam* param)
{
    if (param == nullptr) {
        // Nothing was held, so a repeated detach sends no second report.
        if (param_.Get() == nullptr)
            return false;
        param_.Clear();
        Report().CameraConnServerParam(GetId());
        return true;
    }
    if (param_.Equals(param))
        return true;
    param_.Assign(param);
    Report().CameraConnServerParam(GetId());
    return true;
}

} // namespace ServerMan
