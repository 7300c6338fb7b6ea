/*
 * Answers connection questions from the media-server item, so cameras of one item share its
 * address and parameters, and handles media changes by closing the stream.
 */
#include "Camera/CameraItemNormal.h"

#include "Server/MediaServerItem.h"

namespace ServerMan {

CCameraItemNormal::CCameraItemNormal(std::uint32_t id, std::uint32_t remoteId, std::uint32_t deviceType,
                                     const wchar_t* name, const wchar_t* serial, CServerManInst* owner,
                                     IMediaServer* server, CMediaServerItem* item)
    : CCameraItem(id, remoteId, deviceType, name, serial, owner), server_(server), item_(item)
{
}

std::uint32_t CCameraItemNormal::GetConnectMode() const { return item_->GetConnectMode(); }
const ServerAddress* CCameraItemNormal::GetServerAddress() { return item_->GetAddress(); }
const DServerConnParam* CCameraItemNormal::GetDServerParam() const { return item_->GetDServerParam(); }

bool CCameraItemNormal::SetMediaParam(std::uint32_t kind)
{
    // Closes before storing, so the old stream ends under its own kind. Nothing is reopened here.
    CloseMedia();
    StoreMediaKind(kind);
    return true;
}

bool CCameraItemNormal::ReleaseMedia()
{
    CloseMedia();
    return true;
}

} // namespace ServerMan
