/*
 * Answers questions about cameras by camera id and passes camera events on to attached sinks. A
 * query looks the id up in cameras_ and asks the item found there; the plain numeric getters share
 * Value for this, so an unknown camera reads as 0. An event comes in through the sink methods and
 * goes to observable_, which broadcasts it, without cameras_ being consulted in the inline relays.
 * Items must be registered before queries can see them. Some results are references or pointers
 * into the manager's own members, so they depend on its lifetime and on later calls.
 */
#pragma once

#include "Camera/CameraManageObservable.h"
#include "Camera/CameraModelRules.h"
#include "Camera/ICameraItem.h"
#include "Camera/ICameraManage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ServerMan {

// A forward declaration is enough because this header only handles a pointer to the class.
class CServerManInst;

// The instance's camera manager: every camera item that reported itself (owned by its server),
// answers about cameras, the model rules, and the camera events.
class CCameraManage final : public ICameraManageEx, public ICameraManageSink {
public:
    explicit CCameraManage(CServerManInst* instance);
    ~CCameraManage() override;

    // Sinks attach to the same object that the event methods below broadcast through. The manager
    // is itself an ICameraManageSink, so never register it here: each broadcast would come back to
    // its own relay and recurse without end.
    void RegisterSink(ICameraManageSink* sink) override { observable_->Attach(sink); }
    bool UnregisterSink(ICameraManageSink* sink) override { return observable_->Detach(sink); }
    std::uint32_t GetCameraCount() const override;
    // The zero test makes id 0 mean "no camera" whatever the map holds.
    bool HasCamera(std::uint32_t cameraId) const override { return cameraId != 0 && cameras_.contains(cameraId); }
    // The getter is handed over as a member pointer and Value does the lookup. A result of 0 can
    // mean an unknown camera or an item that reports 0; call HasCamera where the difference
    // matters.
    std::uint32_t GetCameraRemoteId(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetRemoteId); }
    std::uint32_t FindCamera(std::uint32_t remoteId, std::uint32_t serverId) const override;
    // Server id 0 is the value for a search not tied to one server, so it cannot be used to name a
    // real server.
    std::uint32_t FindCameraAnywhere(std::uint32_t remoteId) const override { return FindCamera(remoteId, 0); }
    std::uint32_t FindCameraByText(const wchar_t* deviceId, std::uint32_t serverId) const override;
    std::uint32_t FindCameraByTextAnywhere(const wchar_t* deviceId) const override { return FindCameraByText(deviceId, 0); }
    std::uint32_t GetCameraServer(std::uint32_t cameraId) const override;
    std::uint32_t GetCameraTopServer(std::uint32_t cameraId) const override;
    std::uint32_t GetCameraGroup(std::uint32_t cameraId) const override;
    std::uint32_t GetNextCamera(std::uint32_t cameraId) const override;
    std::uint32_t GetPrevCamera(std::uint32_t cameraId) const override;
    std::uint32_t GetDSExInfo(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetDSExInfo); }
    std::uint32_t GetMSExInfo(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetMSExInfo); }
    std::uint32_t GetPriExInfo(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetPriExInfo); }
    std::uint32_t GetMSType(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetMSType); }
    std::uint32_t GetMSTypeEx(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetMSTypeEx); }
    std::uint32_t GetDeviceType(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetDeviceType); }
    std::uint32_t GetDeviceSubType(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetDeviceSubType); }
    // Shares its name and parameter with the event below and differs only in const. On a non-const
    // CCameraManage the call picks the event, which returns nothing and broadcasts, so read the
    // value through a const reference.
    std::uint32_t GetCapInfo(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetCapInfo); }
    std::uint32_t GetOnlineInfo(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetOnlineInfo); }
    std::uint32_t GetTypeExtra(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetTypeExtra); }
    std::uint32_t GetVideoParam1(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetVideoParam1); }
    std::uint32_t GetVideoParam2(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetVideoParam2); }
    std::uint32_t GetVideoParam3(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetVideoParam3); }
    std::uint32_t GetVideoParam4(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetVideoParam4); }
    // The same const and non-const pair exists for this name: only a const object reaches this
    // getter.
    std::uint32_t GetVideoMode(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetVideoMode); }
    std::uint32_t GetOnlineState(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetOnlineState); }
    std::uint32_t GetImageVersion1(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetImageVersion1); }
    std::uint32_t GetImageVersion2(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetImageVersion2); }
    std::uint32_t GetImageVersion3(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetImageVersion3); }
    const std::wstring& GetCameraName(std::uint32_t cameraId) const override;
    const std::wstring& GetCameraSerial(std::uint32_t cameraId) const override;
    std::uint32_t GetCameraState(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetState); }
    std::uint32_t GetMediaState(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetMediaState); }
    bool SetQuality(std::uint32_t cameraId, const CameraQuality* quality) override;
    const CameraQuality* GetQuality(std::uint32_t cameraId) const override;
    const CameraQuality* GetRecordQuality(std::uint32_t cameraId) const override;
    bool RequestQuality(std::uint32_t cameraId) override;
    bool RequestRecordQuality(std::uint32_t cameraId) override;
    // The result is a reference, not a copy, and the method is not const. Copy the list if it must
    // survive a later call for another camera.
    const std::vector<std::uint32_t>& GetModelCaps(std::uint32_t cameraId) override;
    std::uint32_t GetStreamClass(std::uint32_t cameraId, std::uint32_t streamKind) const override;
    std::uint32_t GetStreamCaps(std::uint32_t cameraId, std::uint32_t streamKind) const override;
    const std::vector<std::uint32_t>& GetModelFeatures(std::uint32_t cameraId) override;
    std::uint32_t SnapFrameRate(std::uint32_t cameraId, std::uint32_t frameRate) const override;
    std::uint32_t GetRecommendedBitrate(std::uint32_t cameraId, std::uint32_t streamKind,
                                        std::uint32_t frameRate) const override;
    std::uint32_t GetRecommendedBitrateEx(std::uint32_t cameraId, std::uint32_t streamKind,
                                          std::uint32_t frameRate) const override;
    // Overloaded with the event of the same name, and only the third argument tells them apart.
    // Pass nullptr rather than a literal 0 for a missing source, since 0 converts equally well to
    // a pointer and to a number and makes the call ambiguous.
    bool UpdateImage(std::uint32_t cameraId, std::uint32_t mode, const ImageSourceRecord* source) override;
    bool RefreshCamera(std::uint32_t cameraId) override;
    bool IsCommandConnected(std::uint32_t cameraId) const override;
    bool IsMediaConnected(std::uint32_t cameraId) const override;
    // The address getters share the one record endpoint_, so asking for a second address
    // overwrites the first. Copy the result before calling another of them, for example when
    // comparing the A and B addresses.
    const EndpointRecordW* GetCameraAddrA(std::uint32_t cameraId) override;
    const EndpointRecordW* GetCameraAddrB(std::uint32_t cameraId) override;
    const EndpointRecordW* GetMediaAddrA(std::uint32_t cameraId) override;
    const EndpointRecordW* GetMediaAddrB(std::uint32_t cameraId) override;
    std::uint32_t GetConnectMode(std::uint32_t cameraId) const override { return Value(cameraId, &ICameraItem::GetConnectMode); }
    const ServerAddress* GetServerAddress(std::uint32_t cameraId) override;
    const DServerConnParam* GetDServerParam(std::uint32_t cameraId) const override;
    bool GetOnlineResult(std::uint32_t cameraId, std::uint32_t* first, std::uint32_t* second) const override;
    bool QueryDebugInfo(std::uint32_t cameraId) override;
    const std::string& GetDebugInfo(std::uint32_t cameraId) const override;
    void RegisterCameraItem(ICameraItem* item) override;
    // The item is as const as the manager it is asked from, so const queries such as Value cannot
    // change a camera.
    const ICameraItem* GetCameraItem(std::uint32_t cameraId) const override;
    ICameraItem* GetCameraItem(std::uint32_t cameraId) override;

    // The cached record of the address getters; null gives null.
    const EndpointRecordW* ConvertParam(const EndpointRecordA* endpoint);
    // Not part of the interfaces, so callers need the concrete class to reach it.
    bool RenameCamera(std::uint32_t cameraId, const wchar_t* name);

    // The relays below do no lookup: an event for an id absent from cameras_ is still broadcast,
    // while id 0 is dropped by the observable.
    void Append(std::uint32_t cameraId) override { observable_->Append(cameraId); }
    void PreRemove(std::uint32_t cameraId) override { observable_->PreRemove(cameraId); }
    void Rename(std::uint32_t cameraId) override { observable_->Rename(cameraId); }
    void RedebugInfo(std::uint32_t cameraId) override { observable_->RedebugInfo(cameraId); }
    void Move(std::uint32_t cameraId) override { observable_->Move(cameraId); }
    void StateChange(std::uint32_t cameraId) override { observable_->StateChange(cameraId); }
    void MediaStateChange(std::uint32_t cameraId) override { observable_->MediaStateChange(cameraId); }
    void QualityChange(std::uint32_t cameraId) override { observable_->QualityChange(cameraId); }
    void RecordQualityChange(std::uint32_t cameraId) override { observable_->RecordQualityChange(cameraId); }
    void DSExInfoChange(std::uint32_t cameraId) override { observable_->DSExInfoChange(cameraId); }
    void MSExinfoChange(std::uint32_t cameraId) override { observable_->MSExinfoChange(cameraId); }
    void PriExInfoChange(std::uint32_t cameraId) override { observable_->PriExInfoChange(cameraId); }
    // Despite their names, this and the next three are notifications: they fetch nothing and
    // return nothing.
    void GetType(std::uint32_t cameraId) override { observable_->GetType(cameraId); }
    void GetVideoMode(std::uint32_t cameraId) override { observable_->GetVideoMode(cameraId); }
    void GetCapInfo(std::uint32_t cameraId) override { observable_->GetCapInfo(cameraId); }
    void GetImageVersion(std::uint32_t cameraId) override { observable_->GetImageVersion(cameraId); }
    void CommandConn(std::uint32_t cameraId) override { observable_->CommandConn(cameraId); }
    void MediaConn(std::uint32_t cameraId) override { observable_->MediaConn(cameraId); }
    void ConnServerParam(std::uint32_t cameraId) override { observable_->ConnServerParam(cameraId); }
    void ReMSType(std::uint32_t cameraId) override { observable_->ReMSType(cameraId); }
    // Unlike the other events it has no inline body here, so do not assume that it is a plain
    // relay.
    void Remove(std::uint32_t cameraId) override;
    void UpdateImage(std::uint32_t cameraId, std::uint32_t value, std::uint32_t code) override
    {
        observable_->UpdateImage(cameraId, value, code);
    }
    // The alarm is passed on by pointer, so it must stay valid until the broadcast returns. A null
    // alarm reaches no sink.
    void MSDeviceAlarm(std::uint32_t cameraId, const ServerConn::MSDeviceAlarm* alarm) override
    {
        observable_->MSDeviceAlarm(cameraId, alarm);
    }

private:
    // Finds the item and calls the given getter on it. GetCameraState(7), for example, passes
    // ICameraItem::GetState, which runs on item 7, or yields 0 if there is no such item. Only
    // const getters without arguments that return a 32-bit number fit; text, pointer and bool
    // answers need methods of their own.
    std::uint32_t Value(std::uint32_t cameraId, std::uint32_t (ICameraItem::*getter)() const) const
    {
        const ICameraItem* item = GetCameraItem(cameraId);
        return item == nullptr ? 0 : (item->*getter)();
    }
    // Gathers what the model rules need into one record, so that those rules work without access
    // to items or to the manager.
    CameraModel ModelOf(std::uint32_t cameraId) const;

    // A plain pointer that the manager does not own; the instance has to outlive any use of it.
    CServerManInst* instance_;
    std::unique_ptr<CCameraManageObservable> observable_;
    // Holds plain pointers to items owned by their servers. An entry must be gone before its item
    // is destroyed, or the next query would follow a dangling pointer. Iteration runs in ascending
    // camera id.
    std::map<std::uint32_t, ICameraItem*> cameras_;
    // String getters return references, so an answer without an item needs a string that outlives
    // the call; these two live as long as the manager.
    const std::wstring empty_;
    const std::string emptyNarrow_;
    EndpointRecordW endpoint_;
    // Storage for the lists returned by reference. It belongs to the manager and not to a camera,
    // so it has room for one camera's answer at a time.
    std::vector<std::uint32_t> modelCaps_;
    std::vector<std::uint32_t> modelFeatures_;
};

} // namespace ServerMan
