/*
 * Converts camera commands and preset lists between records and their byte form. Lengths and
 * counts taken from the input are checked before they size anything.
 */
#include "CameraCommands.h"

#include "DecodeGuard.h"
#include "WireFields.h"

#include <cstring>

namespace ServerConn {

void InitCameraCommand(CameraCommandRecord& record, uint32_t code, uint32_t p1, uint32_t p2, uint32_t p3,
                       uint32_t p4, uint32_t p5)
{
    record.code = code;
    record.params = {p1, p2, p3, p4, p5};
}

uint32_t EncodeCameraCommand(uint8_t* buffer, uint32_t capacity, const CameraCommandRecord& record)
{
    CPutBuffer put(buffer, capacity);
    // A short buffer is refused before the first field is written, so no partial command is left
    // in it.
    if (capacity < CameraCommandRecord::kSize)
        throw buffer_exception();
    PutU32(put, record.code);
    for (uint32_t p : record.params)
        PutU32(put, p);
    return put.Length();
}

bool DecodeCameraCommandResult(const uint8_t* body, uint32_t length, CameraCommandRecord& record)
{
    return DecodeGuarded(record, [&](CameraCommandRecord& r) {
        CGetBuffer get(body, length);
        r.code = GetU32(get);
        for (uint32_t& p : r.params)
            p = GetU32(get);
    });
}

bool DecodePresetList(const uint8_t* body, uint32_t length, PresetList& list)
{
    return DecodeGuarded(list, [&](PresetList& l) {
        if (length < 4)
            throw length_exception();
        CGetBuffer get(body, length);
        const uint32_t head = GetU32(get);
        // One word packs three fields: 0x20100003 means at most 32 presets, names of 16 bytes and
        // 3 entries.
        l.maxCount = uint8_t(head >> 24);
        l.nameLength = uint8_t(head >> 16);
        l.count = uint16_t(head);
        if (l.count > l.maxCount)
            throw count_exception("uscount>ucMaxNum");
        // Those 3 entries need 3 * (16 + 4) = 60 bytes after the first word. Checking before the
        // resize keeps a false count from allocating memory.
        if (uint64_t(length) - 4 < uint64_t(l.count) * (l.nameLength + 4u))
            throw length_exception();
        l.entries.resize(l.count);
        std::array<char, 255> name;
        for (PresetEntry& entry : l.entries) {
            entry.id = GetU32(get);
            get.GetBytes(name.data(), l.nameLength);
            // A name ends at its first zero byte or fills the whole field without one.
            entry.name.assign(name.data(), strnlen(name.data(), l.nameLength));
        }
    });
}

}  // namespace ServerConn
