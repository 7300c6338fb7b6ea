/*
 * Decodes media-server reply bodies into records, bounding each counted part by the bytes received
 * before storage is sized for it. Every decoder runs inside DecodeGuarded, directly or through a
 * shared helper; the helpers report a bad length by throwing and so must be called from within
 * such a callback. Most results are copies, but the two command envelopes point into the body they
 * were decoded from. Bytes beyond the expected layout are ignored.
 */
#include "MSCommandReplies.h"

#include "DecodeGuard.h"
#include "MSBodyChecks.h"

#include <cstring>

namespace ServerConn {

namespace {

// A counted name: a length byte, then that many bytes (kept up to the first zero).
std::string GetName(CGetBuffer& get, uint8_t length)
{
    // 255 is the largest value a length byte can hold, so no length overruns the array. The bytes
    // need not end in a zero, and those past length are uninitialised, hence the bounded strnlen.
    // A length of 0 gives an empty name.
    std::array<char, 255> bytes;
    get.GetBytes(bytes.data(), length);
    return std::string(bytes.data(), strnlen(bytes.data(), length));
}

MSTwoValues ReadTwoValues(const uint8_t* body, uint32_t length)
{
    RequireBody(length, 8);
    CGetBuffer get(body, length);
    MSTwoValues v;
    v.first = GetU32(get);
    v.second = GetU32(get);
    return v;
}

// Does not check count itself. Callers first make sure that 8 bytes per pair are present, so an
// absurd count fails before the resize asks for memory.
void ReadPairs(CGetBuffer& get, uint32_t count, std::vector<MSPair>& pairs)
{
    pairs.resize(count);
    for (MSPair& pair : pairs) {
        pair.first = GetU32(get);
        pair.second = GetU32(get);
    }
}

bool DecodePairList(const uint8_t* body, uint32_t length, MSPairList& list)
{
    return DecodeGuarded(list, [&](MSPairList& l) {
        RequireBody(length, 4);
        CGetBuffer get(body, length);
        const uint32_t count = GetU32(get);
        // Three pairs need 4 + 3 * 8 = 28 bytes. The sum is done in 64 bits, so even the largest
        // count cannot wrap round to a small requirement.
        RequireCounted(length, 4, count, 8);
        ReadPairs(get, count, l.pairs);
    });
}

bool DecodeU32(const uint8_t* body, uint32_t length, uint32_t& value)
{
    return DecodeGuarded(value, [&](uint32_t& v) {
        RequireBody(length, 4);
        CGetBuffer get(body, length);
        v = GetU32(get);
    });
}

}  // namespace

bool DecodeMSCameraList(const uint8_t* body, uint32_t length, MSCameraList& list)
{
    return DecodeGuarded(list, [&](MSCameraList& l) {
        // A running total of the bytes the reply must have, starting with the two 4-byte counts.
        // Two groups raise it to 8 + 26 = 34, names of 5 and 3 bytes to 42, one camera to 82 and
        // its 10-byte name to 92. Each rise is checked before the bytes it covers are read.
        uint64_t minimum = 8;
        RequireBody(length, minimum);
        CGetBuffer get(body, length);
        const uint32_t groups = GetU32(get);
        minimum += 13 * uint64_t(groups);
        RequireBody(length, minimum);
        l.groups.resize(groups);
        for (MSGroupEntry& group : l.groups) {
            group.nameLength = GetU8(get);
            // The total already includes the fixed bytes of the groups still to come and the
            // camera count, so a long name cannot eat into them unnoticed.
            minimum += group.nameLength;
            RequireBody(length, minimum);
            group.name = GetName(get, group.nameLength);
            for (uint32_t& v : group.values)
                v = GetU32(get);
        }
        const uint32_t cameras = GetU32(get);
        // 40 is the size of a camera entry without its name, whose length is added inside the
        // loop. Changing a field's width means changing this figure too.
        minimum += 40 * uint64_t(cameras);
        RequireBody(length, minimum);
        l.cameras.resize(cameras);
        for (MSCameraEntry& camera : l.cameras) {
            camera.camera = GetU32(get);
            camera.nameLength = GetU8(get);
            minimum += camera.nameLength;
            RequireBody(length, minimum);
            camera.name = GetName(get, camera.nameLength);
            GetField(get, camera.serial);
            for (uint32_t& v : camera.values)
                v = GetU32(get);
            for (uint16_t& v : camera.shorts)
                v = GetU16(get);
            for (uint8_t& v : camera.bytes)
                v = GetU8(get);
        }
    });
}

bool DecodeMSDeviceInfo(const uint8_t* body, uint32_t length, MSDeviceInfo& info)
{
    return DecodeGuarded(info, [&](MSDeviceInfo& d) {
        CGetBuffer get(body, length);
        d.version = GetU32(get);
        // Version and type are checked before the count, because the layout that follows is known
        // only for version 1 with type 2/1. The messages carry the values read so far.
        if (d.version != 1)
            throw serverconn_exception("version exception: version=1, rep=" + std::to_string(d.version));
        d.mainType = GetU16(get);
        d.subType = GetU16(get);
        const std::string shape = "version=" + std::to_string(d.version) + ", main=" + std::to_string(d.mainType) +
                                  ", sub=" + std::to_string(d.subType);
        if (d.mainType != 2 || d.subType != 1)
            throw serverconn_exception("type exception: " + shape);
        const uint32_t count = GetU32(get);
        // Compares with what is left after the 12 fixed bytes, so 4 pairs need 32 more bytes, a
        // body of 44.
        if (uint64_t(get.Remaining()) < 8 * uint64_t(count))
            throw serverconn_exception("length exception: " + shape + ", count=" + std::to_string(count) +
                                       ", length=" + std::to_string(length));
        ReadPairs(get, count, d.pairs);
    });
}

bool DecodeMSQuality(const uint8_t* body, uint32_t length, MSQuality& quality)
{
    return DecodeGuarded(quality, [&](MSQuality& q) {
        // Camera and value take 6 bytes, leaving 3 for the last field; the record-quality reply
        // below leaves 2, hence its minimum of 8.
        RequireBody(length, 9);
        CGetBuffer get(body, length);
        q.camera = GetU32(get);
        q.value = GetU16(get);
        GetField(get, q.bytes);
    });
}

bool DecodeMSRecordQuality(const uint8_t* body, uint32_t length, MSRecordQuality& quality)
{
    return DecodeGuarded(quality, [&](MSRecordQuality& q) {
        RequireBody(length, 8);
        CGetBuffer get(body, length);
        q.camera = GetU32(get);
        q.value = GetU16(get);
        GetField(get, q.bytes);
    });
}

bool DecodeMSRedebugInfo(const uint8_t* body, uint32_t length, MSRedebugInfo& info)
{
    return DecodeGuarded(info, [&](MSRedebugInfo& d) {
        RequireBody(length, 8);
        CGetBuffer get(body, length);
        d.camera = GetU32(get);
        d.length = GetU32(get);
        RequireCounted(length, 8, d.length, 1);
        d.text.resize(d.length);
        get.GetBytes(d.text.data(), d.length);
        // Cuts the text at its first zero, while d.length keeps the size stated in the reply. With
        // a stated length of 10 and a zero at index 4, the text has 4 characters and d.length
        // stays 10.
        d.text.resize(strnlen(d.text.c_str(), d.length));
    });
}

bool DecodeMSUpdateImage(const uint8_t* body, uint32_t length, MSUpdateImageResult& result)
{
    // The helper throws on a short body before the assignment happens, so r is never half filled.
    return DecodeGuarded(result, [&](MSUpdateImageResult& r) { r = ReadTwoValues(body, length); });
}

bool DecodeMSExInfo(const uint8_t* body, uint32_t length, MSPairList& list)
{
    return DecodePairList(body, length, list);
}

bool DecodeMSReply44(const uint8_t* body, uint32_t length, MSPairList& list)
{
    return DecodePairList(body, length, list);
}

bool DecodeMSServerOption(const uint8_t* body, uint32_t length, uint32_t& flags)
{
    return DecodeU32(body, length, flags);
}

bool DecodeMSAnalyzeResult(const uint8_t* body, uint32_t length, MSAnalyzeResult& result)
{
    return DecodeGuarded(result, [&](MSAnalyzeResult& r) { r = ReadTwoValues(body, length); });
}

bool DecodeMSCameraCommandReply(const uint8_t* body, uint32_t length, MSCommandEnvelope& envelope)
{
    return DecodeGuarded(envelope, [&](MSCommandEnvelope& e) {
        RequireBody(length, 8);
        CGetBuffer get(body, length);
        e.camera = GetU32(get);
        e.length = GetU32(get);
        RequireCounted(length, 8, e.length, 1);
        // Points into the caller's body, not at a copy, so the envelope is usable only while that
        // buffer lives. For a stated length of 0 it may point just past the end and must not be
        // read.
        e.bytes = body + 8;
    });
}

bool DecodeMSIntraCommandReply(const uint8_t* body, uint32_t length, MSIntraEnvelope& envelope)
{
    return DecodeGuarded(envelope, [&](MSIntraEnvelope& e) {
        RequireBody(length, 6);
        CGetBuffer get(body, length);
        e.target = GetU32(get);
        // The length here is 16 bits wide, against 32 in the camera envelope, so the fixed part is
        // 6 bytes. A stated length of 20 needs a body of at least 26.
        e.length = GetU16(get);
        RequireCounted(length, 6, e.length, 1);
        e.bytes = body + 6;
    });
}

bool DecodeMSPresetSchedule(const uint8_t* body, uint32_t length, MSPresetSchedule& schedule)
{
    return DecodeGuarded(schedule, [&](MSPresetSchedule& s) {
        RequireBody(length, 5);
        CGetBuffer get(body, length);
        s.value = GetU32(get);
        s.operation = GetU8(get);
        // Operation 1 ends after these 5 bytes and leaves the rest of the record unassigned. Only
        // operation 0 carries a schedule; its minimum of 8 adds the flag, the entry count and the
        // slot count.
        if (s.operation == 1)
            return;
        if (s.operation >= 2)
            throw serverconn_exception("operation error");
        RequireBody(length, 8);
        s.flag = GetU8(get);
        const uint8_t entries = GetU8(get);
        // What the entries' bytes may take: the body less the fixed part, the slot count and
        // two bytes of head per entry.
        uint64_t budget = length - 8;
        // With 20 bytes and 2 entries, 12 remain after the fixed part and 8 after the heads. If
        // the first entry takes 5, the second may take 3, and 4 would throw. Testing before
        // subtracting keeps the unsigned budget from wrapping.
        if (budget < 2 * uint64_t(entries))
            throw length_exception();
        budget -= 2 * uint64_t(entries);
        s.entries.resize(entries);
        for (MSPresetEntry& entry : s.entries) {
            entry.value = GetU8(get);
            const uint8_t n = GetU8(get);
            if (n > budget)
                throw length_exception();
            budget -= n;
            entry.bytes.resize(n);
            get.GetBytes(entry.bytes.data(), n);
        }
        // Still present after the entries, because the budget set this byte aside.
        const uint8_t slots = GetU8(get);
        if (slots == 0)
            return;
        // A slot is one byte and two words, 9 bytes, so 2 slots need 18 remaining. Checked before
        // the resize.
        if (get.Remaining() < 9 * uint64_t(slots))
            throw length_exception();
        s.slots.resize(slots);
        for (MSPresetSlot& slot : s.slots) {
            slot.value = GetU8(get);
            slot.first = GetU32(get);
            slot.second = GetU32(get);
        }
    });
}

bool DecodeMSReply38(const uint8_t* body, uint32_t length, uint32_t& value)
{
    return DecodeU32(body, length, value);
}

}  // namespace ServerConn
