/*
 * Turns the body of a directory reply into one sink event. HandleDServerReply picks a handler by
 * command; the handler decodes the body into a local list, builds plain records from its entries
 * and passes them to the sink, in most cases through ReportPage, which settles what a failed or
 * empty page looks like. Lists and records are locals or temporaries of the handler, so the
 * pointers a sink receives die when its call returns. Apart from a shared empty client record, no
 * state outlives a reply.
 */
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
    // The field's bytes are read as UTF-8, so names must be converted here and not widened byte by
    // byte.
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
    // Values not carried stay zero. Wire ports 1, 2, 3 give 1, 2, 3, 3, 0, 0, 0, 0; wire ports 1
    // to 6 give 1, 2, 3, 3, 4, 5, 6, 6.
    std::array<uint16_t, 8> ports{};
    ports[0] = wire[0];
    ports[1] = wire[1];
    ports[2] = wire[2];
    ports[3] = wire[2];
    // A caller may pass 6 only with an array of at least six elements, since this branch reads
    // wire[3] to wire[5].
    if (carried == 6) {
        ports[4] = wire[3];
        ports[5] = wire[4];
        ports[6] = wire[5];
        ports[7] = wire[5];
    }
    return ports;
}

// The block does not say how many of its ports are meaningful, so the caller passes that as
// carried, 3 or 6. Both text fields are copied as they are; only SingleRecord deciphers a
// password.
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
    // The number is taken from the ID text whatever its length; the 20-character test belongs to
    // DeviceRecord alone.
    record.cameraNumber = GetDeviceIdNumber(record.deviceId.c_str());
    record.name = WideField(name);
    return record;
}

const ClientNetRecord& Client(const DServerReplyContext& context)
{
    // Being static, the empty record outlives the call, so returning a reference to it is valid
    // when the context has no client.
    static const ClientNetRecord none;
    return context.client != nullptr ? *context.client : none;
}

// A page's event: the failure code with zeros and null when the reply did not decode, zeros
// and null for an empty page (whatever its head said), else the head and the records.
template <class Head, class Record, class Report>
void ReportPage(bool decoded, int failure, const Head& head, const std::vector<Record>& records, Report&& report)
{
    // The decode result is tested before the records, so a failure is never reported as an empty
    // page. The pointer passed in the last branch is borrowed from the caller's vector and holds
    // only during the report call.
    if (!decoded)
        report(failure, 0, 0, 0, static_cast<const Record*>(nullptr));
    else if (records.empty())
        report(0, 0, 0, 0, static_cast<const Record*>(nullptr));
    else
        report(0, head.total, head.first, head.count, records.data());
}

template <class Entry, class Build>
auto BuildRecords(const std::vector<Entry>& entries, Build&& build)
{
    // The call inside decltype is never executed; it only names the record type, so front() does
    // no harm on an empty list.
    std::vector<decltype(build(entries.front()))> records;
    records.reserve(entries.size());
    for (const Entry& entry : entries)
        records.push_back(build(entry));
    return records;
}

DServerDeviceRecord DeviceRecord(const DSDeviceEntry& entry)
{
    DServerDeviceRecord record;
    record.deviceId = FieldText(entry.deviceIdText);
    record.name = WideField(entry.name);
    record.online = entry.state != 0;
    // Only a full 20-character device ID names a device; any other leaves the entry unusable.
    if (record.deviceId.size() == kDSDeviceIdSize)
        record.deviceNumber = GetDeviceIdNumber(record.deviceId.c_str());
    // A device number of 0 marks the entry unusable, whether the ID text had the wrong length or
    // gave no number. The wire's own ID is then dropped too, so a sink can test either field.
    record.id = record.deviceNumber == 0 ? 0 : entry.deviceId;
    return record;
}

MSRouteRecord RouteRecord(const DSReply35Entry& entry, const ClientNetRecord& client)
{
    MSRouteRecord route;
    // This reply's blocks carry three ports, so the last four port values of the record are zero.
    route.address = AddressRecord(entry.block, 3);
    route.client = client;
    for (const DSDevicePair& pair : entry.pairs)
        route.cameras.push_back(CameraRecord(pair.deviceIdText, pair.name));
    return route;
}

// Both address blocks of an entry share one port count, because the format belongs to the whole
// reply and not to a block.
MSRouteRecordDirectRelay RelayRecord(const DSReply122Entry& entry, size_t carried, const ClientNetRecord& client)
{
    MSRouteRecordDirectRelay route;
    route.direct = AddressRecord(entry.blocks[0], carried);
    route.relay = AddressRecord(entry.blocks[1], carried);
    route.client = client;
    route.camera = CameraRecord(entry.deviceIdText, entry.name);
    return route;
}

// The key is read once per reply, and only when a password needs it.
class PasswordKey {
public:
    const std::string& Get()
    {
        // A separate flag is needed because an empty key is a valid outcome. Testing m_key instead
        // would read the setting and write the trace line again for every entry: three ciphered
        // entries without a key would give three lines, not one.
        if (!m_read) {
            m_key = DServerPasswordKey();
            m_read = true;
            if (m_key.empty())
                DServerTrace("the media-server password key (DServerPasswordKey) is missing or not 8 of a-z0-9");
        }
        return m_key;
    }

private:
    bool m_read = false;
    std::string m_key;
};

MSRouteRecordSingle SingleRecord(const DSReply110Entry& entry, PasswordKey& key, const ClientNetRecord& client)
{
    MSRouteRecordSingle route;
    route.mediaServerId = entry.value1;
    route.address.address = HostLongToIpString(entry.address);
    route.address.addresses = AddressTexts(entry.addresses);
    route.address.ports = SpreadPorts(entry.numbers, 3);
    route.address.flags = entry.value2;
    route.address.user = FieldText(entry.text);
    // An entry without a cipher leaves the password empty and never calls Get, so a reply with no
    // passwords causes no complaint about a missing key.
    if (!entry.cipher.empty())
        route.address.password = DecipherDServerPassword(
            std::string(reinterpret_cast<const char*>(entry.cipher.data()), entry.cipher.size()), key.Get());
    route.client = client;
    return route;
}

DServerFlagRecord FlagRecord(const DSReply88Entry& entry)
{
    DServerFlagRecord record;
    record.deviceId = FieldText(entry.deviceIdText);
    record.deviceNumber = GetDeviceIdNumber(record.deviceId.c_str());
    record.flags = DServerFlagBytes(entry.value);
    return record;
}

DServerStatusRecord StatusRecord(const DSReply118Entry& entry)
{
    DServerStatusRecord record;
    record.deviceId = FieldText(entry.deviceIdText);
    record.deviceNumber = GetDeviceIdNumber(record.deviceId.c_str());
    // Only the first of the entry's values decides the state; the others are not passed on.
    record.state = DServerStatusState(entry.values[0]);
    return record;
}

void OnDeviceList(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSDeviceList list;
    const bool decoded = DecodeDSDeviceList(body, length, list);
    // The records are a temporary that lives until the end of this full statement, which covers
    // the sink's call. The sink must copy whatever it wants to keep.
    ReportPage(decoded, kReplyFailDeviceList, list.head, BuildRecords(list.entries, DeviceRecord),
               [&](int code, uint32_t total, uint32_t start, uint32_t count, const DServerDeviceRecord* records) {
                   c.sink->OnDeviceList(c.session, code, total, start, count, records);
               });
}

void OnReply67(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply67 list;
    const bool decoded = DecodeDSReply67(body, length, list);
    const auto records = BuildRecords(list.entries, [](const DSReply67Entry& entry) {
        return DServerReply67Record{entry.value, WideField(entry.name), FieldText(entry.deviceIdText)};
    });
    ReportPage(decoded, kReplyFail67, list.head, records,
               [&](int code, uint32_t total, uint32_t start, uint32_t count, const DServerReply67Record* r) {
                   c.sink->OnReply67(c.session, code, total, start, count, r);
               });
}

void OnReply35(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply35 list;
    const bool decoded = DecodeDSReply35(body, length, list);
    // The kind is translated only after a successful decode, so a failure reports type 0. An empty
    // page still reports its real type, although ReportPage zeroes its counts.
    const uint32_t type = decoded ? DSKindFromWire(list.head.kind) : 0;
    const auto records =
        BuildRecords(list.entries, [&](const DSReply35Entry& entry) { return RouteRecord(entry, Client(c)); });
    ReportPage(decoded, kReplyFailRoute, list.head, records,
               [&](int code, uint32_t total, uint32_t start, uint32_t count, const MSRouteRecord* r) {
                   c.sink->OnReply35(c.session, code, type, total, start, count, r);
               });
}

void OnReply122(uint8_t command, const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply122 list;
    // Both commands fill the same list type and end in the same sink event; only the decoder
    // differs. Any command other than 122 is decoded as 123, so the dispatcher must send nothing
    // else here.
    const bool decoded = command == kDSReply122 ? DecodeDSReply122(body, length, list)
                                                : DecodeDSReply123(body, length, list);
    const uint32_t type = decoded ? DSKindFromWire(list.head.kind) : 0;
    // Format 2 carries six ports per block and any other format three. The value is computed once
    // and used for the direct and the relay address of every entry.
    const size_t carried = list.format == 2 ? 6 : 3;
    const auto records = BuildRecords(
        list.entries, [&](const DSReply122Entry& entry) { return RelayRecord(entry, carried, Client(c)); });
    ReportPage(decoded, kReplyFailRoute, list.head, records,
               [&](int code, uint32_t total, uint32_t start, uint32_t count, const MSRouteRecordDirectRelay* r) {
                   c.sink->OnReply122(c.session, code, type, total, start, count, r);
               });
}

void OnReply118(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply118 list;
    // This reply has no page head, so it bypasses ReportPage. The count is the number of records
    // built, and an empty list still reports success with its kind, a count of 0 and null.
    if (!DecodeDSReply118(body, length, list)) {
        c.sink->OnReply118(c.session, kReplyFail118, 0, 0, nullptr);
        return;
    }
    const auto records = BuildRecords(list.entries, StatusRecord);
    c.sink->OnReply118(c.session, 0, DSKindFromWire(list.kind), uint32_t(records.size()),
                       records.empty() ? nullptr : records.data());
}

void OnReply110(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply110 list;
    const bool decoded = DecodeDSReply110(body, length, list);
    // One key object serves all entries of the reply. It starts unread for each reply, so a
    // changed setting takes effect with the next one.
    PasswordKey key;
    const auto records =
        BuildRecords(list.entries, [&](const DSReply110Entry& entry) { return SingleRecord(entry, key, Client(c)); });
    ReportPage(decoded, kReplyFailRoute, list.head, records,
               [&](int code, uint32_t total, uint32_t start, uint32_t count, const MSRouteRecordSingle* r) {
                   c.sink->OnReply110(c.session, code, total, start, count, r);
               });
}

void OnReply88(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply88 list;
    const bool decoded = DecodeDSReply88(body, length, list);
    ReportPage(decoded, kReplyFail88, list.head, BuildRecords(list.entries, FlagRecord),
               [&](int code, uint32_t total, uint32_t start, uint32_t count, const DServerFlagRecord* r) {
                   c.sink->OnReply88(c.session, code, total, start, count, r);
               });
}

void OnReply100(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply100 list;
    const bool decoded = DecodeDSReply100(body, length, list);
    const auto records = BuildRecords(list.entries, [](const DSReply100Entry& entry) {
        return DServerReply100Record{Utf8ToWideString(entry.text), entry.value1, entry.value2};
    });
    // The second array of count values, null when the reply leaves it out.
    const uint32_t* values = list.tail.empty() ? nullptr : list.tail.data();
    ReportPage(decoded, kReplyFail100, list.head, records,
               [&](int code, uint32_t total, uint32_t start, uint32_t count, const DServerReply100Record* r) {
                   // The extra array is withheld whenever the records are null, so a failed or
                   // empty page never comes with values. Otherwise it points into the local list
                   // and is valid only during this call.
                   c.sink->OnReply100(c.session, code, total, start, count, r, r == nullptr ? nullptr : values);
               });
}

void OnReply102(const uint8_t* body, uint32_t length, const DServerReplyContext& c)
{
    DSReply102 list;
    const bool decoded = DecodeDSReply102(body, length, list);
    const auto records = BuildRecords(list.entries, [](const DSReply102Entry& entry) {
        return DServerReply102Record{entry.value1, entry.value2};
    });
    ReportPage(decoded, kReplyFail102, list.head, records,
               [&](int code, uint32_t total, uint32_t start, uint32_t count, const DServerReply102Record* r) {
                   c.sink->OnReply102(c.session, code, total, start, count, r);
               });
}

}  // namespace

// Lists the same commands as the switch in HandleDServerReply. A new reply must be added to both,
// or it is either not recognised here or silently dropped there.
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
    // Tested before any decoding, since the handlers call the sink without a check of their own.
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
    // Entry i is the bit of the input that feeds flag byte i, so byte 2 comes from bit 16 and byte
    // 14 from bit 9. Bits not listed, such as 8 or 24, are ignored.
    static constexpr int kBits[18] = {0, 1, 16, 17, 3, 15, 2, 4, 5, 6, 7, 18, 19, 20, 9, 21, 22, 23};
    std::array<uint8_t, 18> flags{};
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = uint8_t((bits >> kBits[i]) & 1);
    // Bit 16 feeds byte 2, so byte 3 survives only beside it: 0x30000 sets both, while 0x20000
    // alone sets neither. The tests below follow the same pattern. No byte that decides is itself
    // cleared by another test, so their order does not matter.
    if ((bits & (1u << 16)) == 0)
        flags[3] = 0;
    if (flags[4] == 0)
        flags[5] = 0;
    if (flags[6] == 0)
        flags[7] = 0;
    if (flags[8] == 0)
        flags[9] = 0;
    // One byte governs two here: 0x1C0000 sets bytes 11, 12 and 13, but 0x180000, without bit 18,
    // gives all zeros.
    if (flags[11] == 0) {
        flags[12] = 0;
        flags[13] = 0;
    }
    return flags;
}

uint32_t DServerStatusState(uint32_t value)
{
    // The results do not follow the numeric order of the inputs, since 29 gives 115 and 30 gives
    // 114, so an offset cannot replace the cases. An unlisted value such as 31 falls to 112.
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
