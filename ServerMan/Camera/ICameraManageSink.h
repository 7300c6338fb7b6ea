/*
 * Declares the callbacks by which the application follows its cameras. Apart from UpdateImage and
 * MSDeviceAlarm they carry just the camera id, so a receiver reads the new state back through
 * ICameraManage. They are pure virtual, so a concrete sink has to implement the full set.
 */
#pragma once

#include "Server/ServerRecords.h"

#include <cstdint>

namespace ServerMan {

// The application's camera events, each naming the camera by its id (never 0).
class ICameraManageSink {
public:
    virtual void Append(std::uint32_t cameraId) = 0;
    // Comes apart from Remove so that a receiver can let go of the camera beforehand.
    virtual void PreRemove(std::uint32_t cameraId) = 0;
    virtual void Remove(std::uint32_t cameraId) = 0;
    virtual void Rename(std::uint32_t cameraId) = 0;
    virtual void RedebugInfo(std::uint32_t cameraId) = 0;
    virtual void Move(std::uint32_t cameraId) = 0;
    virtual void StateChange(std::uint32_t cameraId) = 0;
    virtual void MediaStateChange(std::uint32_t cameraId) = 0;
    virtual void QualityChange(std::uint32_t cameraId) = 0;
    virtual void RecordQualityChange(std::uint32_t cameraId) = 0;
    virtual void DSExInfoChange(std::uint32_t cameraId) = 0;
    virtual void MSExinfoChange(std::uint32_t cameraId) = 0;
    virtual void PriExInfoChange(std::uint32_t cameraId) = 0;
    virtual void GetType(std::uint32_t cameraId) = 0;
    virtual void GetVideoMode(std::uint32_t cameraId) = 0;
    virtual void GetCapInfo(std::uint32_t cameraId) = 0;
    virtual void GetImageVersion(std::uint32_t cameraId) = 0;
    virtual void UpdateImage(std::uint32_t cameraId, std::uint32_t value, std::uint32_t code) = 0;
    virtual void CommandConn(std::uint32_t cameraId) = 0;
    virtual void MediaConn(std::uint32_t cameraId) = 0;
    virtual void ConnServerParam(std::uint32_t cameraId) = 0;
    virtual void ReMSType(std::uint32_t cameraId) = 0;
    // The alarm record lives only for the call; copy what is needed later.
    virtual void MSDeviceAlarm(std::uint32_t cameraId, const ServerConn::MSDeviceAlarm* alarm) = 0;

protected:
    // Protected and not virtual: a sink cannot be deleted through this interface, so its lifetime
    // stays with the implementer.
    ~ICameraManageSink() = default;
};

} // namespace ServerMan
