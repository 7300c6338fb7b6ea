/*
 * Decodes the directory server's list replies into typed lists. Each decoder builds a DSListReader
 * over the body, reads the head, then gives ReadEntries the smallest wire size of one entry and a
 * callback that reads it field by field. The callbacks must consume exactly that fixed size, plus
 * whatever they announce through Require or ReadAddresses, or the byte accounting and the reads
 * drift apart.
 */
#include "DSListReplies.h"

#include "DSListReader.h"
#include "DecodeGuard.h"
#include "TLib/DeviceId.h"

#include <cstring>

namespace ServerConn {

namespace {

constexpr uint32_t kListHeadSize = 12;
constexpr uint32_t kKindListHeadSize = 13;

// Reads the 12-byte head and rejects a page that runs past its total: first 10 with count 5 needs
// a total of at least 15.
DSListHead ReadListHead(DSListReader& reader)
{
    DSListHead head;
    head.total = GetU32(reader.Get());
    head.first = GetU32(reader.Get());
    head.count = GetU32(reader.Get());
    DSListReader::CheckPage(head.total, head.first, head.count);
    return head;
}

// The kind byte sits between first and count, which makes this head 13 bytes. The page is not
// checked here; the callers do that themselves before reading entries.
DSKindListHead ReadKindListHead(DSListReader& reader)
{
    DSKindListHead head;
    head.total = GetU32(reader.Get());
    head.first = GetU32(reader.Get());
    head.kind = GetU8(reader.Get());
    head.count = GetU32(reader.Get());
    return head;
}

// Format 1 takes 4 bytes of address, 6 of numbers, 2 of count, 2 of value and 32 of text, 46 in
// all. Format 2 has three more 16-bit numbers, hence 52. The address array is not included because
// its length varies.
uint32_t AddressBlockFixedSize(uint8_t format)
{
    return format == 2 ? 52 : 46;
}

// The read order is the wire order: the addresses stand between their count and the value. Numbers
// that format 1 lacks keep their zero defaults.
void ReadAddressBlock(DSListReader& reader, uint8_t format, DSAddressBlock& block)
{
    CGetBuffer& get = reader.Get();
    block.address = GetU32(get);
    const size_t numbers = format == 2 ? 6 : 3;
    for (size_t i = 0; i < numbers; ++i)
        block.numbers[i] = GetU16(get);
    block.count = GetU16(get);
    reader.ReadAddresses(block.count, block.addresses);
    block.value = GetU16(get);
    GetField(get, block.textA);
    GetField(get, block.textB);
}

// Shared path for replies with the 12-byte head. The callback gets the reader as well as the
// buffer, because entries with variable parts must count those bytes before reading them.
template <class List, class ReadEntry>
bool DecodePlainList(const uint8_t* body, uint32_t length, List& list, uint32_t fixedEntrySize, ReadEntry&& readEntry)
{
    return DecodeGuarded(list, [&](List& l) {
        DSListReader reader(body, length, kListHeadSize);
        l.head = ReadListHead(reader);
        reader.ReadEntries(l.head.count, fixedEntrySize, l.entries,
                           [&](auto& entry) { readEntry(reader, reader.Get(), entry); });
    });
}

bool DecodeAddressList(const uint8_t* body, uint32_t length, DSReply122& list, bool withFormat)
{
    return DecodeGuarded(list, [&](DSReply122& l) {
        // The format byte follows the 13-byte head, so a reply that carries it needs 14 bytes
        // before any entry.
        DSListReader reader(body, length, withFormat ? kKindListHeadSize + 1 : kKindListHeadSize);
        l.head = ReadKindListHead(reader);
        DSListReader::CheckPage(l.head.total, l.head.first, l.head.count);
        l.format = withFormat ? GetU8(reader.Get()) : 1;
        // Checked before the format is used to choose an entry size, since AddressBlockFixedSize
        // treats everything but 2 as format 1.
        if (l.format != 1 && l.format != 2)
            throw serverconn_exception("invalid cmd type");
        // Two blocks plus 20 bytes of device ID and 40 of name: 152 bytes in format 1, 164 in
        // format 2.
        const uint32_t fixed = 2 * AddressBlockFixedSize(l.format) + 60;
        reader.ReadEntries(l.head.count, fixed, l.entries, [&](DSReply122Entry& entry) {
            for (DSAddressBlock& block : entry.blocks)
                ReadAddressBlock(reader, l.format, block);
            GetField(reader.Get(), entry.deviceIdText);
            GetField(reader.Get(), entry.name);
        });
    });
}

}  // namespace

bool DecodeDSDeviceList(const uint8_t* body, uint32_t length, DSDeviceList& list)
{
    // 65 is 4 + 40 + 20 + 1.
    return DecodePlainList(body, length, list, 65, [](DSListReader&, CGetBuffer& get, DSDeviceEntry& e) {
        e.deviceId = GetU32(get);
        GetField(get, e.name);
        GetField(get, e.deviceIdText);
        e.state = GetU8(get);
    });
}

bool DecodeDSReply67(const uint8_t* body, uint32_t length, DSReply67& list)
{
    // 80 is 4 + 40 + 20 + 16, and includes the four skipped bytes.
    return DecodePlainList(body, length, list, 80, [](DSListReader&, CGetBuffer& get, DSReply67Entry& e) {
        get.Skip(4);
        GetField(get, e.name);
        GetField(get, e.deviceIdText);
        GetField(get, e.block);
        e.value = DeviceIdToNumber(FieldText(e.deviceIdText).c_str());
    });
}

bool DecodeDSReply35(const uint8_t* body, uint32_t length, DSReply35& list)
{
    return DecodeGuarded(list, [&](DSReply35& l) {
        DSListReader reader(body, length, kKindListHeadSize);
        l.head = ReadKindListHead(reader);
        DSListReader::CheckPage(l.head.total, l.head.first, l.head.count);
        // 50 is a format 1 block of 46 bytes plus the 4-byte pair count.
        reader.ReadEntries(l.head.count, 50, l.entries, [&](DSReply35Entry& entry) {
            ReadAddressBlock(reader, 1, entry.block);
            entry.pairCount = GetU32(reader.Get());
            // Each pair is 20 + 40 bytes. Counting them before the resize keeps a huge pair count
            // from allocating memory the body cannot back; the 64-bit product cannot wrap.
            reader.Require(uint64_t(entry.pairCount) * 60);
            entry.pairs.resize(entry.pairCount);
            for (DSDevicePair& pair : entry.pairs) {
                GetField(reader.Get(), pair.deviceIdText);
                GetField(reader.Get(), pair.name);
            }
        });
    });
}

bool DecodeDSReply122(const uint8_t* body, uint32_t length, DSReply122& list)
{
    return DecodeAddressList(body, length, list, false);
}

bool DecodeDSReply123(const uint8_t* body, uint32_t length, DSReply122& list)
{
    return DecodeAddressList(body, length, list, true);
}

bool DecodeDSReply118(const uint8_t* body, uint32_t length, DSReply118& list)
{
    return DecodeGuarded(list, [&](DSReply118& l) {
        // This head is only a kind byte and a count, with no total or first, so there is no page
        // to check.
        DSListReader reader(body, length, 5);
        l.kind = GetU8(reader.Get());
        l.count = GetU32(reader.Get());
        reader.ReadEntries(l.count, 32, l.entries, [&](DSReply118Entry& entry) {
            GetField(reader.Get(), entry.deviceIdText);
            for (uint32_t& v : entry.values)
                v = GetU32(reader.Get());
        });
    });
}

bool DecodeDSReply110(const uint8_t* body, uint32_t length, DSReply110& list)
{
    // 40 covers all fields except the addresses and the cipher. The count runs across entries:
    // with two entries and 100 bytes left, 80 are taken at the start and 20 remain for the
    // variable parts of both.
    return DecodePlainList(body, length, list, 40, [](DSListReader& reader, CGetBuffer& get, DSReply110Entry& e) {
        e.value1 = GetU32(get);
        e.address = GetU32(get);
        for (uint16_t& n : e.numbers)
            n = GetU16(get);
        e.count = GetU16(get);
        reader.ReadAddresses(e.count, e.addresses);
        e.value2 = GetU16(get);
        GetField(get, e.text);
        e.cipherLength = GetU16(get);
        reader.Require(e.cipherLength);
        e.cipher.resize(e.cipherLength);
        get.GetBytes(e.cipher.data(), e.cipherLength);
    });
}

bool DecodeDSReply88(const uint8_t* body, uint32_t length, DSReply88& list)
{
    return DecodePlainList(body, length, list, 24, [](DSListReader&, CGetBuffer& get, DSReply88Entry& e) {
        GetField(get, e.deviceIdText);
        e.value = GetU32(get);
    });
}

bool DecodeDSReply100(const uint8_t* body, uint32_t length, DSReply100& list)
{
    return DecodeGuarded(list, [&](DSReply100& l) {
        DSListReader reader(body, length, kListHeadSize);
        CGetBuffer& get = reader.Get();
        l.head = ReadListHead(reader);
        reader.ReadEntries(l.head.count, 12, l.entries, [&](DSReply100Entry& e) {
            e.value1 = GetU32(get);
            e.value2 = GetU32(get);
            e.length = GetU32(get);
            reader.Require(e.length);
            const char* text = reinterpret_cast<const char*>(get.Data() + get.Position());
            // Skips the full declared length even if the text ends at an earlier zero, so the next
            // entry starts in the right place.
            get.Skip(e.length);
            e.text.assign(text, strnlen(text, e.length));
        });
        // The tail is optional: fewer than 4 bytes per entry left over means no tail, not an
        // error. An empty list passes with zero bytes and sets hasTail with an empty tail.
        if (get.Remaining() >= uint64_t(l.head.count) * 4) {
            l.hasTail = 1;
            l.tail.resize(l.head.count);
            for (uint32_t& v : l.tail)
                v = GetU32(get);
        }
    });
}

bool DecodeDSReply102(const uint8_t* body, uint32_t length, DSReply102& list)
{
    return DecodePlainList(body, length, list, 8, [](DSListReader&, CGetBuffer& get, DSReply102Entry& e) {
        e.value1 = GetU32(get);
        e.value2 = GetU32(get);
    });
}

}  // namespace ServerConn
