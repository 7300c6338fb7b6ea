/*
 * Describes the recorder-wide commands as plain structures and couples them to the generic request
 * and reply templates through format classes. A request format supplies static Size, Write and
 * Keep functions, a reply format a static Read, so no format object is needed. Variable-length
 * parts are raw pointers that own nothing, and each format names a Storage type with room for
 * those parts. Commands without a body, or with a bare result, reuse the common types. Aliases
 * with equal template arguments are one type: the name and password requests, for instance, cannot
 * be told apart by overloading.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"

// The NVR as a whole: system information, server settings, name, administrator
// password, live figures and the shutdown/reboot/reset command.

using SynCfgRequest = EmptyRequest;
using GetSysInfoRequest = EmptyRequest;
using GetSysDyInfoRequest = EmptyRequest;
using SetNVRNameRequest = FixedField<60>;     // UTF-8 name, zero-padded
using ModifyAdminPWDRequest = FixedField<60>; // Base64 of the new password, zero-padded

// Alignment pads Key, so an item normally takes 8 bytes in memory rather than 5. Handle the two
// fields one by one instead of copying the structure as packed bytes.
struct SysInfoItem {
    uint8_t Key;
    uint32_t Value;
};

// Copying this structure copies only the Items pointer, so the array of Count items must outlive
// every copy that still points to it.
struct SetSysInfoRequest {
    uint32_t Count;
    const SysInfoItem* Items;
};

// These maxima size the storage arrays below. A text of full length leaves no room for a
// terminating zero, so it has to be read by its length, not as a C string.
inline constexpr uint8_t kDSVRAccountMax = 20;
inline constexpr uint8_t kDSVRPasswordMax = 60;

struct SetDSVRInfoRequest {
    uint32_t Address;
    uint8_t AccountLength;
    const uint8_t* Account;
    uint8_t PasswordLength;
    const uint8_t* Password;
};

// Codes of SysCmdRequest::Command.
enum : uint32_t {
    // The values are explicit and skip 3, so a new command needs its own number rather than a
    // place in the list.
    kSysCmdShutdown = 1,
    kSysCmdReboot = 2,
    kSysCmdFactoryReset = 4,
};

struct SysCmdRequest {
    uint32_t Command;
    uint32_t DataLength;
    const uint8_t* Data;
};

using SynCfgReply = ResultReply;
using SetSysInfoReply = ResultReply;
using SetDSVRInfoReply = ResultReply;
using SetNVRNameReply = ResultReply;
using ModifyAdminPWDReply = ResultReply;
using SysCmdReply = ResultReply;

// Reply 51; everything after the result is zero unless the result is 0.
struct NVRSystemInfo {
    uint32_t Result;
    uint8_t Name[60];
    uint8_t Serial[20];
    uint32_t UserLimit;
    uint32_t CameraLimit;
    uint32_t MediaPort;
    uint32_t MobilePort;
    uint32_t FeatureWord;
    uint32_t DSVRSwitch;
    uint32_t DSVRAddress;
    // The length belongs to the pointer after it; both must change together, as nothing else marks
    // where the text ends.
    uint8_t AccountLength;
    const uint8_t* Account;
    uint8_t PasswordLength;
    const uint8_t* Password;
    uint32_t DSVRState;
    uint16_t ServerFeatures;
    uint32_t CameraCapacity;
    uint32_t CamerasInUse;
    uint32_t BitRateLimit;
    uint8_t DeviceCode[15];  // 8 received bytes, then zeros: a 15-byte text
    uint8_t HasOnvif;
    uint32_t OnvifCapacity;
    uint32_t OnvifInUse;
    uint32_t Capabilities;
    uint32_t AnalysisCameras;
    uint8_t HasForwarding;
    uint32_t ForwardAddress1;
    uint32_t ForwardPort1;
    uint32_t ForwardAddress2;
    uint32_t ForwardPort2;
};

// Bits of NVRSystemInfo::Capabilities.
enum : uint32_t {
    // Each value is one bit, so several can be set at once: 0x14 is kCapVideoAnalysis (0x4) with
    // kCapAnalysisServer (0x10). Test with &, not ==.
    kCapCameraSettings = 0x1,
    kCapVideoAnalysis = 0x4,
    kCapAnalysisServer = 0x10,
    kCapPeopleCounting = 0x20,
    kCapHotLine = 0x40,
    kCapFaceLine = 0x80,
    kCapIntrusion = 0x100,
    kCapLostLine = 0x200,
};

struct NetInterfaceFigure {
    uint8_t Kind;
    // For example, 0x03E80064 holds 0x03E8 = 1000 in total and 0x0064 = 100 in use.
    uint32_t Bandwidth;  // high 16 bits total, low 16 bits in use
};

// Reply 99.
struct NVRSystemFigures {
    uint32_t Result;
    uint16_t CpuLoad;
    uint32_t Memory;
    uint32_t InterfaceCount;
    const NetInterfaceFigure* Interfaces;
    uint32_t DiskTotal;
    uint32_t DiskFree;
    uint32_t HasUptime;
    uint32_t Uptime;
    uint32_t HasVersion;
    // Leaves out the zero byte: a 5-byte version has length 5 but occupies 6 bytes.
    uint32_t VersionLength;
    const uint8_t* Version;  // VersionLength bytes and a zero byte
    uint32_t HasTemperatures;
    uint8_t BoardTemperature;
    uint8_t CpuTemperature;
    uint8_t DiskTemperature;
};

struct SetSysInfoRequestFormat {
    using Request = SetSysInfoRequest;
    using Storage = std::vector<SysInfoItem>;
    // The optional result lets a request without a usable size be told from one whose size is 0.
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct DSVRTextStorage {
    std::array<uint8_t, kDSVRAccountMax> account;
    std::array<uint8_t, kDSVRPasswordMax> password;
};

struct SetDSVRInfoRequestFormat {
    using Request = SetDSVRInfoRequest;
    using Storage = DSVRTextStorage;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct SysCmdRequestFormat {
    using Request = SysCmdRequest;
    using Storage = std::vector<uint8_t>;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct SystemInfoStorage {
    std::array<uint8_t, kDSVRAccountMax> account;
    std::array<uint8_t, kDSVRPasswordMax> password;
};

struct GetSysInfoReplyFormat {
    using Reply = NVRSystemInfo;
    using Storage = SystemInfoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

// Growing a vector can move its elements, so a pointer for the reply may be taken only once the
// vector has its final size.
struct SystemFiguresStorage {
    std::vector<NetInterfaceFigure> interfaces;
    std::vector<uint8_t> version;
};

struct GetSysDyInfoReplyFormat {
    using Reply = NVRSystemFigures;
    using Storage = SystemFiguresStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

using CNVRCmdFunc_SynCfg = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_SynCfg_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetSysInfo = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetSysInfo_Res = CNVRCmdFunc_Reply<GetSysInfoReplyFormat>;
using CNVRCmdFunc_SetSysInfo = CNVRCmdFunc_Request<SetSysInfoRequestFormat>;
using CNVRCmdFunc_SetSysInfo_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_SetDSVRInfo = CNVRCmdFunc_Request<SetDSVRInfoRequestFormat>;
using CNVRCmdFunc_SetDSVRInfo_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_SetNVRName = CNVRCmdFunc_Request<FixedRequestFormat<60>>;
using CNVRCmdFunc_SetNVRName_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_ModifyAdminPWD = CNVRCmdFunc_Request<FixedRequestFormat<60>>;
using CNVRCmdFunc_ModifyAdminPWD_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetSysDyInfo = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetSysDyInfo_Res = CNVRCmdFunc_Reply<GetSysDyInfoReplyFormat>;
using CNVRCmdFunc_SysCmd = CNVRCmdFunc_Request<SysCmdRequestFormat>;
using CNVRCmdFunc_SysCmd_Res = CNVRCmdFunc_ResultReply;
