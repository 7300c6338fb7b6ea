#pragma once

#include "Camera/CameraItem.h"
#include "Server/ConnDServerParamHelper.h"

namespace ServerMan {

class CDServerItem2;
class CDServerItemHelper;

// A camera registered on a directory server. Its media server is not fixed: the directory
// server's helper links it to one of the media-server connections it made for the account.
class CCameraItemDServer2 final : public CCameraItem {
public:
    CCameraItemDServer2(std::uint32_t id, std::uint32_t remoteId, std::uint32_t deviceType, const wchar_t* name,
                        const wchar_t* serial, CServerManInst* owner, CDServerItemHelper* helper,
                        CDServerItem2* item);
    ~CCameraItemDServer2() override;

    bool RefreshCamera() override;
    std::uint32_t GetConnectMode() const override { return 2; }
    const ServerAddress* GetServerAddress() override { return nullptr; }
    const DServerConnParam* GetDServerParam() const override { return param_.Get(); }
    bool SetMediaParam(std::uint32_t kind) override;
    bool ReleaseMedia() override;
    std::uint32_t GetMediaKind() const override;
    const IMediaServer* GetMediaServer() const override { return server_; }
    IMediaServer* GetMediaServer() override { return server_; }

    // Linking to a media-server connection of the helper; answers as StoreParam.
    bool AttachDServerLink(std::uint8_t kind, IMediaServer* server, const DServerConnParam* param);
    void DetachDServerLink();

private:
    // Keeps the record and reports CameraConnServerParam on a change; false when null was given
    // and nothing was held.
    bool StoreParam(const DServerConnParam* param);

    CDServerItemHelper* helper_;
    CDServerItem2* item_;
    IMediaServer* server_ = nullptr;
    CConnDServerParamHelper param_;
    std::uint32_t linkKind_ = 0;
};

} // namespace ServerMan
