/*
 * Encodes the requests that change system settings, set the DSVR account or carry a system
 * command, and decodes the replies with fixed and running system information. Requests are sized,
 * written field by field and kept in storage of their own. The replies have a fixed part followed
 * by optional groups, which are read only if enough bytes remain. Has flags tell a missing group
 * from one whose values are 0.
 */
#include "SystemCodecs.h"

#include <algorithm>
#include <cstring>

#include "ListBytes.h"
#include "NVRCmdHeader.h"
#include "buffer_exception.h"

namespace {

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

// The copy is skipped for length 0, where the source may be null. The result is the buffer even
// then, unlike ReadOptionalText, which gives null for an empty text.
const uint8_t* KeepBytes(const uint8_t* source, uint8_t length, uint8_t* buffer) {
    if (length != 0) std::memcpy(buffer, source, length);
    return buffer;
}

// A short text of reply 51; null pointer when empty, as the pages expect.
const uint8_t* ReadOptionalText(PayloadReader& r, uint8_t& length, uint8_t* buffer, uint32_t capacity) {
    length = r.ShortText(buffer, capacity);
    return length == 0 ? nullptr : buffer;
}

}  // namespace

std::optional<uint32_t> SetSysInfoRequestFormat::Size(const Request& request) {
    // An item is a key byte and a 32-bit value, so three items need 4 + 15 = 19 bytes.
    const auto items = ListBytes(request.Count, 5);
    if (!items) return std::nullopt;
    return 4 + *items;
}

void SetSysInfoRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.Count);
    for (uint32_t i = 0; i < request.Count; ++i) w.U8(request.Items[i].Key).U32(request.Items[i].Value);
}

void SetSysInfoRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept.Count = request.Count;
    if (request.Count != 0) storage.assign(request.Items, request.Items + request.Count);
    // The test looks at the storage, not at Count, so storage has to be empty when Keep is called.
    kept.Items = storage.empty() ? nullptr : storage.data();
}

std::optional<uint32_t> SetDSVRInfoRequestFormat::Size(const Request& request) {
    if (request.AccountLength > kDSVRAccountMax || request.PasswordLength > kDSVRPasswordMax) return std::nullopt;
    // The fixed 6 bytes are the address and the two length bytes. An account of 8 and a password
    // of 6 make 20.
    return 6u + request.AccountLength + request.PasswordLength;
}

void SetDSVRInfoRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.Address);
    w.ShortText(request.Account, request.AccountLength);
    w.ShortText(request.Password, request.PasswordLength);
}

void SetDSVRInfoRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept.Address = request.Address;
    // Cuts the length to the room in storage before copying; the password below is treated the
    // same way.
    kept.AccountLength = std::min(request.AccountLength, kDSVRAccountMax);
    kept.Account = KeepBytes(request.Account, kept.AccountLength, storage.account.data());
    kept.PasswordLength = std::min(request.PasswordLength, kDSVRPasswordMax);
    kept.Password = KeepBytes(request.Password, kept.PasswordLength, storage.password.data());
}

std::optional<uint32_t> SysCmdRequestFormat::Size(const Request& request) {
    constexpr uint32_t kMessageMax = kNVRMaxSegments * kNVRSegmentPayload;
    // Compared before the 8 bytes of command and length are added, because the sum could wrap:
    // 0xFFFFFFFC + 8 would come out as 4.
    if (request.DataLength > kMessageMax - 8) return std::nullopt;
    return 8 + request.DataLength;
}

void SysCmdRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.Command).U32(request.DataLength).Raw(request.Data, request.DataLength);
}

void SysCmdRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept.Command = request.Command;
    kept.DataLength = request.DataLength;
    if (request.DataLength != 0) storage.assign(request.Data, request.Data + request.DataLength);
    kept.Data = storage.empty() ? nullptr : storage.data();
}

void GetSysInfoReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    r.Raw(reply.Name, sizeof reply.Name);
    r.Raw(reply.Serial, sizeof reply.Serial);
    reply.UserLimit = r.U32();
    reply.CameraLimit = r.U32();
    reply.MediaPort = r.U32();
    reply.MobilePort = r.U32();
    reply.FeatureWord = r.U32();
    reply.DSVRSwitch = r.U32();
    reply.DSVRAddress = r.U32();
    reply.Account = ReadOptionalText(r, reply.AccountLength, storage.account.data(), kDSVRAccountMax);
    reply.Password = ReadOptionalText(r, reply.PasswordLength, storage.password.data(), kDSVRPasswordMax);
    reply.DSVRState = r.U32();
    // These two bytes are not stored, but must be passed over or the fields after them would be
    // read from the wrong place.
    r.Skip(2);
    reply.ServerFeatures = r.U16();
    reply.CameraCapacity = r.U32();
    reply.CamerasInUse = r.U32();
    reply.BitRateLimit = r.U32();
    // Optional groups, each read only when the one before it was.
    if (!r.Has(8)) return;
    r.Raw(reply.DeviceCode, 8);
    if (!r.Has(8)) return;
    reply.OnvifCapacity = r.U32();
    reply.OnvifInUse = r.U32();
    // Set only after both values are read, so a capacity of 0 can be told from an NVR that sent
    // none.
    reply.HasOnvif = 1;
    if (!r.Has(4)) return;
    reply.Capabilities = r.U32();
    if (!r.Has(4)) return;
    reply.AnalysisCameras = r.U32();
    // The analysis-camera count means nothing without the analysis capability.
    if ((reply.Capabilities & kCapVideoAnalysis) == 0) reply.AnalysisCameras = 0;
    // The forwarding group is four 32-bit values and is taken whole or not at all.
    if (!r.Has(16)) return;
    reply.ForwardAddress1 = r.U32();
    reply.ForwardPort1 = r.U32();
    reply.ForwardAddress2 = r.U32();
    reply.ForwardPort2 = r.U32();
    reply.HasForwarding = 1;
}

void GetSysDyInfoReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.CpuLoad = r.U16();
    reply.Memory = r.U32();
    reply.InterfaceCount = r.U32();
    // The disk figures travel with the interfaces: for a count of 0 neither is read, and the
    // optional fields follow at once.
    if (reply.InterfaceCount != 0) {
        for (uint32_t i = 0; i < reply.InterfaceCount; ++i) {
            NetInterfaceFigure figure{};
            figure.Kind = r.U8();
            figure.Bandwidth = r.U32();
            // The list grows as entries are read, with nothing reserved for the claimed count, so
            // a count beyond the payload fails at the first missing byte.
            storage.interfaces.push_back(figure);
        }
        // Taken after the loop, since push_back may move the elements.
        reply.Interfaces = storage.interfaces.data();
        reply.DiskTotal = r.U32();
        reply.DiskFree = r.U32();
    }
    if (r.Has(4)) {
        reply.Uptime = r.U32();
        reply.HasUptime = 1;
    }
    if (r.Has(4)) {
        reply.VersionLength = r.U32();
        // The claimed length is checked against what arrived before anything is allocated.
        if (!r.Has(reply.VersionLength)) throw Rivozor::buffer_exception();
        if (reply.VersionLength != 0) {
            // One zero byte is added so the version can be used as a C string: a length of 5
            // allocates 6. VersionLength does not count it.
            storage.version.assign(reply.VersionLength + 1u, 0);
            r.Raw(storage.version.data(), reply.VersionLength);
            reply.Version = storage.version.data();
        }
        // Set for an empty version too, so Version needs its own check before use.
        reply.HasVersion = 1;
    }
    // Not tied to the groups above: with exactly three bytes left after the fixed part, uptime and
    // version are passed over and these are the temperatures.
    if (r.Has(3)) {
        reply.BoardTemperature = r.U8();
        reply.CpuTemperature = r.U8();
        reply.DiskTemperature = r.U8();
        reply.HasTemperatures = 1;
    }
}
