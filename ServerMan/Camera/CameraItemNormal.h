/*
 * Declares the camera type whose server is fixed at construction, which is why it needs no attach
 * or detach step and can return its stored media kind unchanged.
 */
#pragma once

#include "Camera/CameraItem.h"

namespace ServerMan {

class CMediaServerItem;

// A camera of a media server reached directly: its requests go through that server's client.
class CCameraItemNormal final : public CCameraItem {
public:
    CCameraItemNormal(std::uint32_t id, std::uint32_t remoteId, std::uint32_t deviceType, const wchar_t* name,
                      const wchar_t* serial, CServerManInst* owner, IMediaServer* server, CMediaServerItem* item);

    // Hides whatever the base class has stored, so callers always see 0 for this type.
    std::uint32_t GetDSExInfo() const override { return 0; }
    std::uint32_t GetConnectMode() const override;
    const ServerAddress* GetServerAddress() override;
    const DServerConnParam* GetDServerParam() const override;
    bool SetMediaParam(std::uint32_t kind) override;
    bool ReleaseMedia() override;
    std::uint32_t GetMediaKind() const override { return GetMediaParam(); }
    const IMediaServer* GetMediaServer() const override { return server_; }
    IMediaServer* GetMediaServer() override { return server_; }

private:
    // Neither pointer is owned, and both must outlive the camera.
    IMediaServer* server_;
    CMediaServerItem* item_;
};

} // namespace ServerMan
