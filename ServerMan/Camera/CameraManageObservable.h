/*
 * Fans each camera event out to the attached sinks. Every method first drops camera id 0, then
 * gives Broadcast the matching ICameraManageSink member and the unchanged arguments. Attaching,
 * detaching and the broadcast loop come from the base template, and this class keeps no state of
 * its own.
 */
#pragma once

#include "Camera/ICameraManageSink.h"
#include "IServerManObservable.h"

namespace ServerMan {

class CCameraManageObservable final : public IServerManObservable<ICameraManageSink> {
public:
    // Append(5), for example, makes Broadcast call Append(5) on the sinks, while Append(0) returns
    // before any sink is reached.
    void Append(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::Append, cameraId);
    }
    void PreRemove(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        // The member pointer alone decides which event the sinks see. Most events share one
        // signature, so naming the wrong member here would still compile and silently send another
        // event.
        Broadcast(&ICameraManageSink::PreRemove, cameraId);
    }
    void Remove(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::Remove, cameraId);
    }
    void Rename(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::Rename, cameraId);
    }
    void RedebugInfo(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::RedebugInfo, cameraId);
    }
    void Move(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::Move, cameraId);
    }
    void StateChange(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::StateChange, cameraId);
    }
    void MediaStateChange(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::MediaStateChange, cameraId);
    }
    void QualityChange(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::QualityChange, cameraId);
    }
    void RecordQualityChange(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::RecordQualityChange, cameraId);
    }
    void DSExInfoChange(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::DSExInfoChange, cameraId);
    }
    // The lower-case "info" is part of the sink's method name. A rename has to be made in the sink
    // interface too, or override stops the build.
    void MSExinfoChange(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::MSExinfoChange, cameraId);
    }
    void PriExInfoChange(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::PriExInfoChange, cameraId);
    }
    // Announces something about the camera's type and returns no value; a sink that wants the
    // value has to query for it.
    void GetType(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::GetType, cameraId);
    }
    void GetVideoMode(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::GetVideoMode, cameraId);
    }
    void GetCapInfo(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::GetCapInfo, cameraId);
    }
    void GetImageVersion(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::GetImageVersion, cameraId);
    }
    // Only the camera id is checked. A value or code of 0 is passed on as it is.
    void UpdateImage(std::uint32_t cameraId, std::uint32_t value, std::uint32_t code) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::UpdateImage, cameraId, value, code);
    }
    void CommandConn(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::CommandConn, cameraId);
    }
    void MediaConn(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::MediaConn, cameraId);
    }
    void ConnServerParam(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::ConnServerParam, cameraId);
    }
    void ReMSType(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        Broadcast(&ICameraManageSink::ReMSType, cameraId);
    }
    void MSDeviceAlarm(std::uint32_t cameraId, const ServerConn::MSDeviceAlarm* alarm) override
    {
        // A null alarm is dropped as well, so sinks reached from here may read the alarm without
        // testing it. The pointer is handed on without a copy, so a sink that needs the data later
        // must take its own.
        if (cameraId == 0 || alarm == nullptr)
            return;
        Broadcast(&ICameraManageSink::MSDeviceAlarm, cameraId, alarm);
    }
};

} // namespace ServerMan
