/*
 * Declares the camera manager, which answers questions about cameras and passes requests on, with
 * the camera named by its id. The application registers a sink, learns ids from its events or from
 * the Find calls, and uses them in the other calls. ICameraManageEx adds the way in for camera
 * items and access to the items themselves, for operations that have no call by id here, such as
 * playback and PTZ. Several results are references or pointers into storage the caller does not
 * own, so their lifetime matters.
 */
#pragma once

#include "Camera/CameraRecords.h"
#include "Camera/ICameraManageSink.h"
#include "Server/ServerRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ServerMan {

// ICameraManageEx uses items by pointer only, so code that calls into an item must include
// ICameraItem.h itself.
class ICameraItem;

// The camera manager as the application uses it. An unknown id answers 0, false, null or an
// empty text and changes nothing.
class ICameraManage {
public:
    // The sink stays the caller's: its destructor is protected, so it cannot be deleted through
    // this pointer. Keep it alive until it has been unregistered.
    virtual void RegisterSink(ICameraManageSink* sink) = 0;
    virtual bool UnregisterSink(ICameraManageSink* sink) = 0;
    virtual std::uint32_t GetCameraCount() const = 0;
    virtual bool HasCamera(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetCameraRemoteId(std::uint32_t cameraId) const = 0;
    // Camera ids are never 0, so a result of 0 clearly means that nothing was found.
    virtual std::uint32_t FindCamera(std::uint32_t remoteId, std::uint32_t serverId) const = 0;
    // Without a server id a single camera is still returned, so if two servers use the same remote
    // id, the result can name just one of them.
    virtual std::uint32_t FindCameraAnywhere(std::uint32_t remoteId) const = 0;
    virtual std::uint32_t FindCameraByText(const wchar_t* deviceId, std::uint32_t serverId) const = 0;
    virtual std::uint32_t FindCameraByTextAnywhere(const wchar_t* deviceId) const = 0;
    virtual std::uint32_t GetCameraServer(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetCameraTopServer(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetCameraGroup(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetNextCamera(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetPrevCamera(std::uint32_t cameraId) const = 0;
    // For the numeric getters 0 may be a real value or the answer for an unknown id; HasCamera
    // tells the two apart.
    virtual std::uint32_t GetDSExInfo(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetMSExInfo(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetPriExInfo(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetMSType(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetMSTypeEx(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetDeviceType(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetDeviceSubType(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetCapInfo(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetOnlineInfo(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetTypeExtra(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetVideoParam1(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetVideoParam2(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetVideoParam3(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetVideoParam4(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetVideoMode(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetOnlineState(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetImageVersion1(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetImageVersion2(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetImageVersion3(std::uint32_t cameraId) const = 0;
    // An unknown id yields a reference to an empty text, so the result can be used without a
    // check.
    virtual const std::wstring& GetCameraName(std::uint32_t cameraId) const = 0;
    virtual const std::wstring& GetCameraSerial(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetCameraState(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetMediaState(std::uint32_t cameraId) const = 0;
    // False covers an unknown id as well as a camera without a command connection.
    virtual bool SetQuality(std::uint32_t cameraId, const CameraQuality* quality) = 0;
    // Null marks an unknown id, which a record could not show, since a fresh CameraQuality also
    // holds zeros.
    virtual const CameraQuality* GetQuality(std::uint32_t cameraId) const = 0;
    virtual const CameraQuality* GetRecordQuality(std::uint32_t cameraId) const = 0;
    virtual bool RequestQuality(std::uint32_t cameraId) = 0;
    virtual bool RequestRecordQuality(std::uint32_t cameraId) = 0;
    // The model rules; the lists are kept until the next call of the same operation.
    virtual const std::vector<std::uint32_t>& GetModelCaps(std::uint32_t cameraId) = 0;
    virtual std::uint32_t GetStreamClass(std::uint32_t cameraId, std::uint32_t streamKind) const = 0;
    virtual std::uint32_t GetStreamCaps(std::uint32_t cameraId, std::uint32_t streamKind) const = 0;
    // Kept apart from the GetModelCaps list, so both can be held together; asking again for a
    // second camera replaces the list of the first.
    virtual const std::vector<std::uint32_t>& GetModelFeatures(std::uint32_t cameraId) = 0;
    // Works out a value and sends nothing; the rate reaches the camera through SetQuality.
    virtual std::uint32_t SnapFrameRate(std::uint32_t cameraId, std::uint32_t frameRate) const = 0;
    virtual std::uint32_t GetRecommendedBitrate(std::uint32_t cameraId, std::uint32_t streamKind,
                                                std::uint32_t frameRate) const = 0;
    virtual std::uint32_t GetRecommendedBitrateEx(std::uint32_t cameraId, std::uint32_t streamKind,
                                                  std::uint32_t frameRate) const = 0;
    virtual bool UpdateImage(std::uint32_t cameraId, std::uint32_t mode, const ImageSourceRecord* source) = 0;
    virtual bool RefreshCamera(std::uint32_t cameraId) = 0;
    virtual bool IsCommandConnected(std::uint32_t cameraId) const = 0;
    virtual bool IsMediaConnected(std::uint32_t cameraId) const = 0;
    // The four share one record, valid until the next call of any of them.
    virtual const EndpointRecordW* GetCameraAddrA(std::uint32_t cameraId) = 0;
    // Example: after GetCameraAddrA(1) and then GetMediaAddrB(2), both pointers show the second
    // result, so copy the first record before the second call.
    virtual const EndpointRecordW* GetCameraAddrB(std::uint32_t cameraId) = 0;
    virtual const EndpointRecordW* GetMediaAddrA(std::uint32_t cameraId) = 0;
    virtual const EndpointRecordW* GetMediaAddrB(std::uint32_t cameraId) = 0;
    virtual std::uint32_t GetConnectMode(std::uint32_t cameraId) const = 0;
    virtual const ServerAddress* GetServerAddress(std::uint32_t cameraId) = 0;
    virtual const DServerConnParam* GetDServerParam(std::uint32_t cameraId) const = 0;
    // Check the bool before reading the two values, as an unknown id answers false.
    virtual bool GetOnlineResult(std::uint32_t cameraId, std::uint32_t* first, std::uint32_t* second) const = 0;
    virtual bool QueryDebugInfo(std::uint32_t cameraId) = 0;
    virtual const std::string& GetDebugInfo(std::uint32_t cameraId) const = 0;
    virtual ~ICameraManage() = default;
};

// The manager as seen by the code that creates cameras; the application's view stays free of item
// pointers.
class ICameraManageEx : public ICameraManage {
public:
    // Takes a plain pointer, so the call by itself hands over no ownership.
    virtual void RegisterCameraItem(ICameraItem* item) = 0;
    virtual const ICameraItem* GetCameraItem(std::uint32_t cameraId) const = 0;
    // The non-const overload is the one to use for requests, as those change the item.
    virtual ICameraItem* GetCameraItem(std::uint32_t cameraId) = 0;
};

} // namespace ServerMan
