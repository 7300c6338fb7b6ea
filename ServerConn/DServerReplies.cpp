#include "DServerReplies.h"

#include "AddressHelpers.h"
#include "DSListReplies.h"
#include "DSListRequests.h"
#include "DServerPassword.h"
#include "DServerTrace.h"
#include "IDServer.h"
#include "TextFunctions.h"

#include <vector>

namespace ServerConn {

namespace {

template <size_t N>
std::wstring WideField(const TextField<N>& field)
{
    return Utf8ToWideString(FieldText(field));
}

std::vector<std::string> AddressTexts(const std::vector<uint32_t>& addresses)
{
    std::vector<std::string> texts;
    texts.reserve(addresses.size());
    for (const uint32_t address : addresses)
        texts.push_back(HostLongToIpString(address));
    return texts;
}

// Where a reply carries three ports they fill the first four values (the third twice); six
// fill all eight (the third and the sixth twice).
template <size_t N>
std::array<uint16_t, 8> SpreadPorts(const std::array<uint16_t, N>& wire, size_t carried)
{
    std::array<uint16_t, 8> ports{};
    ports[0] = wire[0];
    ports[1] = wire[1];
    ports[2] = wire[2];
    ports[3] = wire[2];
    if (carried == 6) {
        ports[4] = wire[3];
        ports[5] = wire[4];
        ports[6] = wire[5];
        ports[7] = wire[5];
    }
    return ports;
}

MSAddressRecord AddressRecord(const DSAddressBlock& block, size_t carried)
{
    MSAddressRecord record;
    record.address = HostLongToIpString(block.address);
    record.addresses = AddressTexts(block.addresses);
    record.ports = SpreadPorts(block.numbers, carried);
    record.flags = block.value;
    record.user = FieldText(block.textA);
    record.password = FieldText(block.textB);
    return record;
}

DServerCameraRecord CameraRecord(const TextField<20>& deviceId, const TextField<40>& name)
{
    DServerCameraRecord record;
    record.deviceId = FieldText(deviceId);
    record.cameraNumber = GetDeviceIdNumber(record.deviceId.c_str());
    record.name = WideField(name);
    return record;
}

const ClientNetRecord& Client(const DServerReplyContext& context)
{
    static const ClientNetRecord none;
    return context.client != nullptr ? *context.client : none;
}

template <class T>
const T* ArrayOrNull(const std::vector<T>& entries)
{
    return entries.empty() ? nullptr : entries.data();
}

void OnDeviceList(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSDeviceList list;
    if (!DecodeDSDeviceList(body, length, list)) {
        c.sink->OnDeviceList(c.session, kReplyFailDeviceList, 0, 0, 0, nullptr);
        return;
    }
    if (list.entries.empty()) {
        c.sink->OnDeviceList(c.session, 0, 0, 0, 0, nullptr);
        return;
    }
    std::vector<DServerDeviceRecord> records;
    records.reserve(list.entries.size());
    for (const DSDeviceEntry& entry : list.entries) {
        DServerDeviceRecord record;
        record.deviceId = FieldText(entry.deviceIdText);
        record.name = WideField(entry.name);
        record.online = entry.state != 0;
        if (record.deviceId.size() == kDSDeviceIdSize)
            record.deviceNumber = GetDeviceIdNumber(record.deviceId.c_str());
        record.id = record.deviceNumber == 0 ? 0 : entry.deviceId;
        records.push_back(std::move(record));
    }
    c.sink->OnDeviceList(c.session, 0, list.head.total, list.head.first, list.head.count, records.data());
}

void OnReply67(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply67 list;
    if (!DecodeDSReply67(body, length, list)) {
        c.sink->OnReply67(c.session, kReplyFail67, 0, 0, 0, nullptr);
        return;
    }
    std::vector<DServerReply67Record> records;
    for (const DSReply67Entry& entry : list.entries)
        records.push_back({entry.value, WideField(entry.name), FieldText(entry.deviceIdText)});
    if (records.empty())
        c.sink->OnReply67(c.session, 0, 0, 0, 0, nullptr);
    else
        c.sink->OnReply67(c.session, 0, list.head.total, list.head.first, list.head.count, records.data());
}

void OnReply35(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply35 list;
    if (!DecodeDSReply35(body, length, list)) {
        c.sink->OnReply35(c.session, kReplyFailRoute, 0, 0, 0, 0, nullptr);
        return;
    }
    const uint32_t type = DSKindFromWire(list.head.kind);
    std::vector<MSRouteRecord> routes;
    for (const DSReply35Entry& entry : list.entries) {
        MSRouteRecord route;
        route.address = AddressRecord(entry.block, 3);
        route.client = Client(c);
        for (const DSDevicePair& pair : entry.pairs)
            route.cameras.push_back(CameraRecord(pair.deviceIdText, pair.name));
        routes.push_back(std::move(route));
    }
    if (routes.empty())
        c.sink->OnReply35(c.session, 0, type, 0, 0, 0, nullptr);
    else
        c.sink->OnReply35(c.session, 0, type, list.head.total, list.head.first, list.head.count, routes.data());
}

void OnReply122(uint8_t command, const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply122 list;
    const bool decoded = command == kDSReply122 ? DecodeDSReply122(body, length, list)
                                                : DecodeDSReply123(body, length, list);
    if (!decoded) {
        c.sink->OnReply122(c.session, kReplyFailRoute, 0, 0, 0, 0, nullptr);
        return;
    }
    const uint32_t type = DSKindFromWire(list.head.kind);
    const size_t carried = list.format == 2 ? 6 : 3;
    std::vector<MSRouteRecordDirectRelay> routes;
    for (const DSReply122Entry& entry : list.entries) {
        MSRouteRecordDirectRelay route;
        route.direct = AddressRecord(entry.blocks[0], carried);
        route.relay = AddressRecord(entry.blocks[1], carried);
        route.client = Client(c);
        route.camera = CameraRecord(entry.deviceIdText, entry.name);
        routes.push_back(std::move(route));
    }
    if (routes.empty())
        c.sink->OnReply122(c.session, 0, type, 0, 0, 0, nullptr);
    else
        c.sink->OnReply122(c.session, 0, type, list.head.total, list.head.first, list.head.count, routes.data());
}

void OnReply118(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply118 list;
    if (!DecodeDSReply118(body, length, list)) {
        c.sink->OnReply118(c.session, kReplyFail118, 0, 0, nullptr);
        return;
    }
    std::vector<DServerStatusRecord> records;
    for (const DSReply118Entry& entry : list.entries) {
        DServerStatusRecord record;
        record.deviceId = FieldText(entry.deviceIdText);
        record.deviceNumber = GetDeviceIdNumber(record.deviceId.c_str());
        record.state = DServerStatusState(entry.values[0]);
        records.push_back(std::move(record));
    }
    const uint32_t type = DSKindFromWire(list.kind);
    c.sink->OnReply118(c.session, 0, type, uint32_t(records.size()), ArrayOrNull(records));
}

void OnReply110(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply110 list;
    if (!DecodeDSReply110(body, length, list)) {
        c.sink->OnReply110(c.session, kReplyFailRoute, 0, 0, 0, nullptr);
        return;
    }
    std::string key;
    bool keyRead = false;
    std::vector<MSRouteRecordSingle> routes;
    for (const DSReply110Entry& entry : list.entries) {
        MSRouteRecordSingle route;
        route.mediaServerId = entry.value1;
        route.address.address = HostLongToIpString(entry.address);
        route.address.addresses = AddressTexts(entry.addresses);
        route.address.ports = SpreadPorts(entry.numbers, 3);
        route.address.flags = entry.value2;
        route.address.user = FieldText(entry.text);
        if (!entry.cipher.empty()) {
            if (!keyRead) {
                key = DServerPasswordKey();
                keyRead = true;
                if (key.empty())
                    DServerTrace("the media-server password key (DServerPasswordKey) is missing or not 8 of a-z0-9");
            }
            route.address.password = DecipherDServerPassword(
                std::string(reinterpret_cast<const char*>(entry.cipher.data()), entry.cipher.size()), key);
        }
        route.client = Client(c);
        routes.push_back(std::move(route));
    }
    if (routes.empty())
        c.sink->OnReply110(c.session, 0, 0, 0, 0, nullptr);
    else
        c.sink->OnReply110(c.session, 0, list.head.total, list.head.first, list.head.count, routes.data());
}

void OnReply88(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply88 list;
    if (!DecodeDSReply88(body, length, list)) {
        c.sink->OnReply88(c.session, kReplyFail88, 0, 0, 0, nullptr);
        return;
    }
    std::vector<DServerFlagRecord> records;
    for (const DSReply88Entry& entry : list.entries) {
        DServerFlagRecord record;
        record.deviceId = FieldText(entry.deviceIdText);
        record.deviceNumber = GetDeviceIdNumber(record.deviceId.c_str());
        record.flags = DServerFlagBytes(entry.value);
        records.push_back(std::move(record));
    }
    if (records.empty())
        c.sink->OnReply88(c.session, 0, 0, 0, 0, nullptr);
    else
        c.sink->OnReply88(c.session, 0, list.head.total, list.head.first, list.head.count, records.data());
}

void OnReply100(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply100 list;
    if (!DecodeDSReply100(body, length, list)) {
        c.sink->OnReply100(c.session, kReplyFail100, 0, 0, 0, nullptr, nullptr);
        return;
    }
    std::vector<DServerReply100Record> records;
    for (const DSReply100Entry& entry : list.entries)
        records.push_back({Utf8ToWideString(entry.text), entry.value1, entry.value2});
    if (records.empty()) {
        c.sink->OnReply100(c.session, 0, 0, 0, 0, nullptr, nullptr);
        return;
    }
    // The second array of count values, null when the reply leaves it out.
    c.sink->OnReply100(c.session, 0, list.head.total, list.head.first, list.head.count, records.data(),
                       ArrayOrNull(list.tail));
}

void OnReply102(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply102 list;
    if (!DecodeDSReply102(body, length, list)) {
        c.sink->OnReply102(c.session, kReplyFail102, 0, 0, 0, nullptr);
        return;
    }
    std::vector<DServerReply102Record> records;
    for (const DSReply102Entry& entry : list.entries)
        records.push_back({entry.value1, entry.value2});
    if (records.empty())
        c.sink->OnReply102(c.session, 0, 0, 0, 0, nullptr);
    else
        c.sink->OnReply102(c.session, 0, list.head.total, list.head.first, list.head.count, records.data());
}

}  // namespace

bool IsDServerReply(uint8_t command)
{
    switch (command) {
    case kDSReply35:
    case kDSReply67:
    case kDSReply88:
    case kDSReply100:
    case kDSReply102:
    case kDSReply110:
    case kDSDeviceList:
    case kDSReply118:
    case kDSReply122:
    case kDSReply123:
        return true;
    default:
        return false;
    }
}

void HandleDServerReply(uint8_t command, const uint8_t* body, uint32_t length, const DServerReplyContext& context)
{
    if (context.sink == nullptr)
        return;
    switch (command) {
    case kDSDeviceList:
        return OnDeviceList(body, length, context);
    case kDSReply67:
        return OnReply67(body, length, context);
    case kDSReply35:
        return OnReply35(body, length, context);
    case kDSReply122:
    case kDSReply123:
        return OnReply122(command, body, length, context);
    case kDSReply118:
        return OnReply118(body, length, context);
    case kDSReply110:
        return OnReply110(body, length, context);
    case kDSReply88:
        return OnReply88(body, length, context);
    case kDSReply100:
        return OnReply100(body, length, context);
    case kDSReply102:
        return OnReply102(body, length, context);
    default:
        return;
    }
}

std::array<uint8_t, 18> DServerFlagBytes(uint32_t bits)
{
    static constexpr int kBits[18] = {0, 1, 16, 17, 3, 15, 2, 4, 5, 6, 7, 18, 19, 20, 9, 21, 22, 23};
    std::array<uint8_t, 18> flags{};
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = uint8_t((bits >> kBits[i]) & 1);
    if ((bits & (1u << 16)) == 0)
        flags[3] = 0;
    if (flags[4] == 0)
        flags[5] = 0;
    if (flags[6] == 0)
        flags[7] = 0;
    if (flags[8] == 0)
        flags[9] = 0;
    if (flags[11] == 0) {
        flags[12] = 0;
        flags[13] = 0;
    }
    return flags;
}

uint32_t DServerStatusState(uint32_t value)
{
    switch (value) {
    case 28:
        return 113;
    case 30:
        return 114;
    case 29:
        return 115;
    case 32:
        return 116;
    default:
        return 112;
    }
}

}  // namespace ServerConn
