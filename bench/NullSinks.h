/*
 * Gives benchmarks two ready bases whose callbacks do nothing, one for server events and one for
 * camera events. A counting sink derives from one of them and overrides just the events it
 * measures, so the rest cost an empty virtual call. Neither base holds state, and the record
 * pointers passed in are not read.
 */
#pragma once
// Server-manager sinks that ignore every event, for benchmarks that count only a few of them.

#include "IServerManInst.h"

#include <cstdint>

// Every method is marked override, so a changed signature in the interface stops the build here
// instead of leaving a callback that is no longer called.
struct NullServerSink : ServerMan::IServerManageSink {
    void SubLogin(std::uint32_t) override {}
    void SubPreLogout(std::uint32_t) override {}
    void SubLogout(std::uint32_t) override {}
    void SubMove(std::uint32_t) override {}
    void StateChange(std::uint32_t) override {}
    void TypeChange(std::uint32_t) override {}
    void Rename(std::uint32_t) override {}
    void CameraList(std::uint32_t) override {}
    void NeedSMSCheck(std::uint32_t) override {}
    void Reparam(std::uint32_t) override {}
    void ReUserType(std::uint32_t) override {}
    void RePrivilige(std::uint32_t) override {}
    void AnalyzeResult(std::uint32_t, const ServerMan::AnalyzeResultRecord*) override {}
    void MSDeviceInfo(std::uint32_t) override {}
    void MSServerType(std::uint32_t) override {}
    void MSDeviceAlarm(std::uint32_t, const ServerConn::MSDeviceAlarm*) override {}
};

// Some callbacks, such as Rename and StateChange, have the same signature as in NullServerSink. A
// sink derived from both that overrides one of these receives both kinds of event in the same
// method.
struct NullCameraSink : ServerMan::ICameraManageSink {
    void Append(std::uint32_t) override {}
    void PreRemove(std::uint32_t) override {}
    void Remove(std::uint32_t) override {}
    void Rename(std::uint32_t) override {}
    void RedebugInfo(std::uint32_t) override {}
    void Move(std::uint32_t) override {}
    void StateChange(std::uint32_t) override {}
    void MediaStateChange(std::uint32_t) override {}
    void QualityChange(std::uint32_t) override {}
    void RecordQualityChange(std::uint32_t) override {}
    void DSExInfoChange(std::uint32_t) override {}
    void MSExinfoChange(std::uint32_t) override {}
    void PriExInfoChange(std::uint32_t) override {}
    void GetType(std::uint32_t) override {}
    void GetVideoMode(std::uint32_t) override {}
    void GetCapInfo(std::uint32_t) override {}
    void GetImageVersion(std::uint32_t) override {}
    void UpdateImage(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void CommandConn(std::uint32_t) override {}
    void MediaConn(std::uint32_t) override {}
    void ConnServerParam(std::uint32_t) override {}
    void ReMSType(std::uint32_t) override {}
    void MSDeviceAlarm(std::uint32_t, const ServerConn::MSDeviceAlarm*) override {}
};
