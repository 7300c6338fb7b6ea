/*
 * Builds intra requests in a caller's buffer and reads their replies into records. The encoders
 * share one path that writes a header, lets a callback append the body and then fills in the
 * length. The decoders read fields strictly in wire order inside a DecodeGuarded callback, whose
 * result becomes the return value. They fill the reference that the callback receives rather than
 * the caller's record directly, and new fields should do the same.
 */
#include "IntraCommands.h"

#include "DecodeGuard.h"
#include "PacketHeader90.h"

namespace ServerConn {

namespace {

// The body's size is unknown when the header goes in, so the length is patched after writeBody has
// run; anything appended later would not be counted. An empty body yields just the 16-byte header,
// and a TMAL body of 20 bytes gives a return value of 36.
template <class WriteBody>
uint32_t EncodeIntra(uint8_t command, uint32_t target, uint8_t* buffer, uint32_t capacity, WriteBody&& writeBody)
{
    CPutBuffer put(buffer, capacity);
    PacketHeader90 header;
    InitPacketHeader90(header, command, target);
    PutPacketHeader90(put, header);
    writeBody(put);
    PatchPacketHeader90Length(put);
    return put.Length();
}

// Writes 20 bytes: the operation, then 19 bytes in the same order that DecodeIntraTMALInfo reads
// them. Change both together. Replies have no operation byte in front.
void PutTMALBody(CPutBuffer& put, uint8_t operation, const TMALInfoRecord& record)
{
    PutU8(put, operation);
    PutU32(put, record.valueA);
    PutU32(put, record.valueB);
    PutU32(put, record.valueC);
    PutU8(put, record.valueD);
    PutU32(put, record.valueE);
    PutU8(put, record.byteF);
    PutU8(put, record.byteG);
}

}  // namespace

uint32_t EncodeIntraGetMailInfo(uint32_t target, uint8_t* buffer, uint32_t capacity)
{
    return EncodeIntra(kIntraGetMailInfo, target, buffer, capacity, [](CPutBuffer&) {});
}

uint32_t EncodeIntraGetNTPInfo(uint32_t target, uint8_t* buffer, uint32_t capacity)
{
    return EncodeIntra(kIntraGetNTPInfo, target, buffer, capacity, [](CPutBuffer&) {});
}

// Reading and setting share one command code and differ in the operation byte, 0 here and 1 for
// setting. A zeroed record fills the rest so that both requests have the same size.
uint32_t EncodeIntraGetTMALInfo(uint32_t target, uint8_t* buffer, uint32_t capacity)
{
    return EncodeIntra(kIntraTMALInfo, target, buffer, capacity,
                       [](CPutBuffer& put) { PutTMALBody(put, 0, TMALInfoRecord{}); });
}

uint32_t EncodeIntraCtlTMALInfo(uint32_t target, uint8_t* buffer, uint32_t capacity, const TMALInfoRecord& record)
{
    return EncodeIntra(kIntraTMALInfo, target, buffer, capacity,
                       [&](CPutBuffer& put) { PutTMALBody(put, 1, record); });
}

uint32_t EncodeIntraLinuxTestCmd(uint32_t target, uint8_t* buffer, uint32_t capacity,
                                 const LinuxTestCmdRecord& record)
{
    // Checked before anything is written, because PutBytes would otherwise read past the record's
    // fixed array. A length of 1024 passes and 1025 throws.
    if (record.length > LinuxTestCmdRecord::kMaxData)
        throw buffer_exception();
    return EncodeIntra(kIntraLinuxTestCmd, target, buffer, capacity, [&](CPutBuffer& put) {
        PutU32(put, record.length);
        put.PutBytes(record.data.data(), record.length);
    });
}

bool DecodeIntraMailInfo(const uint8_t* body, uint32_t length, MailInfoRecord& record)
{
    return DecodeGuarded(record, [&](MailInfoRecord& r) {
        CGetBuffer get(body, length);
        GetField(get, r.text1);
        GetField(get, r.text2);
        r.value1 = GetU8(get);
        GetField(get, r.text3);
        GetField(get, r.text4);
        const uint8_t bits = GetU8(get);
        // For example 0x25 gives {1, 1, 0, 1, 0}: the high half is non-zero, then bits 0 to 3 are
        // 1, 0, 1, 0.
        r.flags = {uint8_t((bits & 0xF0) != 0), uint8_t(bits & 1), uint8_t((bits >> 1) & 1), uint8_t((bits >> 2) & 1),
                   uint8_t((bits >> 3) & 1)};
        for (auto& text : r.texts5to8)
            GetField(get, text);
        GetField(get, r.text9);
        GetField(get, r.text10);
        const uint8_t count = GetU8(get);
        // The count is capped but does not steer the reading: the loop below consumes all five
        // slots even when count is 2, which keeps the following fields aligned.
        r.listCount = count > MailInfoRecord::kListSize ? MailInfoRecord::kListSize : count;
        for (auto& text : r.list)
            GetField(get, text);
        // The last text is optional. It is read only if one skipped byte and the whole field
        // remain; a shorter tail is ignored, not treated as an error.
        if (get.Remaining() >= 1 + r.text11.size()) {
            get.Skip(1);
            r.hasText11 = 1;
            GetField(get, r.text11);
        }
    });
}

bool DecodeIntraNTPInfo(const uint8_t* body, uint32_t length, NTPInfoRecord& record)
{
    return DecodeGuarded(record, [&](NTPInfoRecord& r) {
        CGetBuffer get(body, length);
        r.value1 = GetU16(get);
        r.value2 = GetU16(get);
        GetField(get, r.server);
        // Replies come in three sizes. The first three fields end at byte 36, the next five bring
        // that to 53, and value8 is byte 54. Fields beyond the received size are not assigned.
        if (length >= 53) {
            r.value3 = GetU8(get);
            r.value4 = GetU32(get);
            r.value5 = GetU32(get);
            r.value6 = GetU32(get);
            r.value7 = GetU32(get);
        }
        if (length >= 54)
            r.value8 = GetU8(get);
    });
}

bool DecodeIntraTMALInfo(const uint8_t* body, uint32_t length, TMALInfoRecord& record)
{
    return DecodeGuarded(record, [&](TMALInfoRecord& r) {
        CGetBuffer get(body, length);
        r.valueA = GetU32(get);
        r.valueB = GetU32(get);
        r.valueC = GetU32(get);
        r.valueD = GetU8(get);
        r.valueE = GetU32(get);
        r.byteF = GetU8(get);
        r.byteG = GetU8(get);
    });
}

bool DecodeIntraLinuxTestCmd(const uint8_t* body, uint32_t length, LinuxTestCmdRecord& record)
{
    return DecodeGuarded(record, [&](LinuxTestCmdRecord& r) {
        CGetBuffer get(body, length);
        uint32_t n = GetU32(get);
        if (n > LinuxTestCmdRecord::kMaxData)
            n = LinuxTestCmdRecord::kMaxData;
        // Tested after the cap, so a reply claiming 3000 bytes is cut to 1024 if at least that
        // many follow, while one claiming 3000 with 500 present throws.
        if (get.Remaining() < n)
            throw length_exception();
        r.length = n;
        get.GetBytes(r.data.data(), n);
    });
}

}  // namespace ServerConn
