/*
 * Declares the two ends of the camera channel and the plain records that travel between them. A
 * caller issues requests on IMSOnlineCmd, naming a connection id and a camera, and gets an
 * immediate bool; decoded answers arrive separately on IMSOnlineCmdSink with the same two keys.
 * ICameraCommandSink sits one step earlier and carries undecoded bytes. The records start zeroed,
 * so a default-built one has no stray values.
 */
#pragma once

// The on-line command channel: camera commands (six 32-bit words) relayed by the media server
// to a camera, and the decoded results of reply 32.

#include "CameraCommands.h"

#include <array>
#include <cstdint>
#include <string>

// Raw reply-32 bodies from a connection to the channel that parses them.
class ICameraCommandSink {
public:
    virtual void OnCameraCommandReply(int32_t id, uint32_t camera, const uint8_t* data, uint32_t length) = 0;

protected:
    // Protected and not virtual: a holder of this interface can call it but cannot delete through
    // it, so the lifetime stays with the implementing class. The other sink below follows the same
    // rule.
    ~ICameraCommandSink() = default;
};

struct MSPresetRecord {
    uint32_t number = 0;
    std::wstring name;
};

struct MSPtzPosition {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    // A default-built position has none of these bits set although its coordinates read 0, so a
    // coordinate of 0 is not by itself a sign that it was filled in.
    uint32_t validity = 0;  // bits 0 to 2
};

struct MSQualityCode {
    uint16_t value = 0;
    uint8_t firstCode = 0;
    uint8_t secondCode = 0;
};

// The values amount to 5 bytes, but alignment normally puts padding after the first field. Fill or
// send it field by field, not as a block copied to or from a message.
struct MSControlDORecord {
    uint8_t on = 0;
    uint32_t value = 0;
};

// The camera's capabilities from a code-64 result: flag bytes 0 to 19, then three words.
struct MSCapabilityRecord {
    std::array<uint8_t, 20> flags{};
    uint32_t subType = 0;
    uint32_t deviceType = 0;
    uint32_t typeExtra = 0;
};

// 13 bytes from a code-8192 result.
struct MSVideoModeRecord {
    std::array<uint8_t, 13> bytes{};
};

struct MSImageVersionRecord {
    std::array<uint32_t, 3> values{};
};

struct MSSDRecordStatusRecord {
    std::array<uint32_t, 2> values{};
};

// All handlers are pure virtual, so adding one here obliges each implementing class to define it
// before it can be instantiated.
class IMSOnlineCmdSink {
public:
    virtual void OnOnline40000(int32_t id, uint32_t camera, int32_t result) = 0;
    virtual void OnCapability(int32_t id, uint32_t camera, int32_t result, const MSCapabilityRecord* record) = 0;
    virtual void OnGetVideoMode(int32_t id, uint32_t camera, int32_t result, const MSVideoModeRecord* record) = 0;
    virtual void OnOnline257(int32_t id, uint32_t camera, int32_t result, uint32_t value) = 0;
    virtual void OnQueryAutoScan(int32_t id, uint32_t camera, int32_t result, uint32_t value) = 0;
    virtual void OnGetControlDO(int32_t id, uint32_t camera, int32_t result, const MSControlDORecord* record) = 0;
    virtual void OnGetImageVersion(int32_t id, uint32_t camera, int32_t result,
                                   const MSImageVersionRecord* record) = 0;
    virtual void OnGetSDRecordStatus(int32_t id, uint32_t camera, int32_t result,
                                     const MSSDRecordStatusRecord* record) = 0;
    // The entries come as a bare pointer, so count, not maximum, is what bounds a walk over them.
    // Each entry holds its name by value; copying an entry copies its text too.
    virtual void OnGetPreset(int32_t id, uint32_t camera, int32_t result, uint32_t maximum, uint32_t count,
                             const MSPresetRecord* entries) = 0;
    virtual void OnGetPTZOPos(int32_t id, uint32_t camera, int32_t result, const MSPtzPosition* record) = 0;
    // The id names a connection, not a request. Neither this event nor the next says which request
    // failed, so a receiver with several outstanding for one camera cannot tell them apart from
    // the arguments.
    virtual void OnOnlineFailed(int32_t id, uint32_t camera, int32_t result) = 0;
    virtual void OnOnlineHeaderFailed(int32_t id, uint32_t camera, int32_t result) = 0;
    virtual void OnOnlineCommand(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord* record) = 0;

protected:
    ~IMSOnlineCmdSink() = default;
};

class IMSOnlineCmd {
public:
    virtual bool SendOnline1(int32_t id, uint32_t camera, uint32_t kind, uint32_t value) = 0;
    virtual bool SendPtzSpeed(int32_t id, uint32_t camera, uint32_t op, uint32_t a, uint32_t b) = 0;
    virtual bool SendPtzPreset(int32_t id, uint32_t camera, uint32_t op, const MSPresetRecord* preset) = 0;
    virtual bool SendPtzControl(int32_t id, uint32_t camera, uint32_t kind, const MSPtzPosition* position) = 0;
    virtual bool SendQuality(int32_t id, uint32_t camera, const MSQualityCode* quality) = 0;
    virtual bool QueryCapability(int32_t id, uint32_t camera) = 0;
    virtual bool SendOnline400000(int32_t id, uint32_t camera) = 0;
    virtual bool QueryOnline257(int32_t id, uint32_t camera) = 0;
    virtual bool SetOnline257(int32_t id, uint32_t camera, uint32_t value) = 0;
    virtual bool QueryAutoScan(int32_t id, uint32_t camera) = 0;
    virtual bool GetControlDO(int32_t id, uint32_t camera) = 0;
    virtual bool SetControlDO(int32_t id, uint32_t camera, const MSControlDORecord* record) = 0;
    virtual bool GetImageVersion(int32_t id, uint32_t camera) = 0;
    virtual bool GetSDRecordStatus(int32_t id, uint32_t camera) = 0;
    virtual bool SetSDRecordStatus(int32_t id, uint32_t camera) = 0;
    // Takes the same record type that OnOnlineCommand delivers, so one structure serves both
    // directions.
    virtual bool SendOnlineCommand(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord* record) = 0;
    virtual ~IMSOnlineCmd() = default;
    // May be null, since the facade accepts a null sink; test it before calling through it.
    virtual IMSOnlineCmdSink* GetSink() = 0;
};
