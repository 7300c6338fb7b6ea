/*
 * Describes one server as the manager sees it, with the states and types it can have and the calls
 * that steer or read it. GetState gives a ServerState and GetType a ServerType, both as plain
 * 32-bit numbers. Cameras are named by the application's id, except in FindCameraId, which
 * translates the server's own number into that id.
 */
#pragma once

#include "Server/ServerLoginParam.h"
#include "Server/ServerRecords.h"

#include <cstdint>
#include <string>

namespace ServerMan {

// Server item states (GetState).
enum ServerState : std::uint32_t {
    kServerStateNew = 0,
    kServerStateConnecting = 1,
    // A media server's login results 2 and 3 are used directly as this state and the next, so the
    // numbers must stay equal.
    kServerStateNoAccount = 2,
    kServerStateWrongPassword = 3,
    kServerStateFailed = 4,
    kServerStateLoggedIn = 5,
    kServerStateClosed = 6,
    kServerStateNoConnection = 7,
    kServerStateRefusedByCaller = 8,
    // For a media server listed by a directory server, this covers the item's own state while the
    // directory reports the device offline.
    kServerStateDisabled = 9,
    kServerStateProbeRefused10 = 10,
    kServerStateProbeRefused11 = 11,
    kServerStateResolving = 0xFF01,
    kServerStateUnresolved = 0xFF02,
};

// Server types (GetType).
enum ServerType : std::uint32_t {
    kServerTypeUnknown = 1,
    kServerTypeMedia = 2,
    kServerTypeDirectory = 4,
};

// One server the manager knows: a top-level entry, a media server or a directory server.
class IServerItem {
public:
    virtual ~IServerItem() = default;

    virtual bool Reconnect() = 0;
    virtual bool ClearChildren() = 0;
    virtual bool RefreshCamera(std::uint32_t cameraId) = 0;
    // For a media server, true can also mean that only a new connection was scheduled.
    virtual bool RefreshAllCameras() = 0;
    virtual bool SetPassword(const wchar_t* password) = 0;
    virtual std::uint32_t FindCameraId(std::uint32_t remoteId) const = 0;
    virtual std::uint32_t GetId() const = 0;
    virtual std::int32_t GetSourceId() const = 0;
    virtual const std::wstring& GetAltName() const = 0;
    virtual std::uint32_t GetType() const = 0;
    virtual std::uint32_t GetState() const = 0;
    virtual const ServerLoginParam* GetLoginParam() const = 0;
    virtual bool IsReloading() const = 0;
    virtual void SetName(const wchar_t* name, bool force) = 0;
    virtual const std::wstring& GetName() const = 0;
    virtual bool IsFlag1() const = 0;
    virtual bool TryPort80() const = 0;
    virtual bool IsFlag3() const = 0;
    virtual bool SetAlarmFlag(std::uint32_t flag) = 0;
    virtual std::uint32_t GetAlarmFlag() const = 0;
    // pairs holds two numbers for each entry, so count 3 means 6 numbers.
    virtual bool SetAlarmList(std::uint32_t count, const std::uint32_t* pairs) = 0;
    virtual std::uint32_t GetAlarmCount() const = 0;
    virtual const std::uint32_t* GetAlarmList() const = 0;
    virtual const ServerLoginInfo* GetLoginInfo() const = 0;
    virtual const EndpointRecordA* GetAddrInfoA() = 0;
    virtual const EndpointRecordA* GetAddrInfoB() = 0;
    virtual std::uint32_t GetConnectMode() const = 0;
    // Not const because the media server item fills its address record during the call.
    virtual const ServerAddress* GetAddress() = 0;
    virtual const DServerConnParam* GetDServerParam() const = 0;
    virtual const DServerVerifyInfo* GetReservedValue() const = 0;
    virtual bool AnswerSMSCheck(std::uint32_t value) = 0;
    virtual const DServerLoginOption* GetDSRecord1() const = 0;
    virtual const DServerLoginOption* GetDSRecord2() const = 0;
    virtual bool CommandRequest122() = 0;
    virtual const MSDeviceInfoRecord* GetMSDeviceInfo() const = 0;
    virtual std::uint32_t GetMSServerType() = 0;
    virtual void SetAltName(const wchar_t* name) = 0;
    virtual std::uint32_t GetFlags() const = 0;
    virtual bool IsFlag2() const = 0;
};

} // namespace ServerMan
