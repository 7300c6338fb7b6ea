/*
 * Answers requests for camera configuration, found cameras and test connections. Configuration is
 * kept per camera id in state.settings.cameraConfig, which the set request changes by mask and the
 * get request encodes. The found list and the test connection both draw on state.settings.found,
 * one filtering by kind and the other by address, port and password.
 */
#include "SimCameraSettings.h"

#include <mbedtls/des.h>

#include "SimBase64.h"
#include "SimBytes.h"

namespace nvrsim {

namespace {

// The record is 29 bytes. It has no mask byte, unlike the record a set request carries.
Packet ConfigRecord(uint32_t id, const SimCameraConfig& c) {
    SimWriter w;
    w.Dword(id).Dword(c.video[0]).Dword(c.video[1]).Dword(c.video[2]);
    w.Byte(c.option1).Byte(c.option2).Byte(c.split).Word(c.value16).Dword(c.valueA).Dword(c.valueB);
    return w.Data();
}

// Each half of the zero-padded password, every byte doubled, keys one DES encryption of the key.
std::string CheckValue(std::string password, std::string key) {
    // The password is cut or zero-padded to exactly 16 bytes and the key to 8, so the halves below
    // stay inside the strings.
    password.resize(16, '\0');
    key.resize(8, '\0');
    std::string value;
    for (size_t half = 0; half < 16; half += 8) {
        unsigned char desKey[8], out[8];
        // DES takes its key from the upper seven bits of each byte and treats the lowest as
        // parity, so the shift puts all seven bits of an ASCII character to use: 'a', 0x61,
        // becomes 0xC2.
        for (size_t i = 0; i < 8; ++i) desKey[i] = static_cast<unsigned char>(static_cast<unsigned char>(password[half + i]) << 1);
        mbedtls_des_context des;
        mbedtls_des_init(&des);
        mbedtls_des_setkey_enc(&des, desKey);
        mbedtls_des_crypt_ecb(&des, reinterpret_cast<const unsigned char*>(key.data()), out);
        mbedtls_des_free(&des);
        value.append(reinterpret_cast<const char*>(out), 8);
    }
    return value;
}

// An explicit checkValue wins over a computed one, and a computed one is made only for kind 8 with
// a password. Otherwise both fields stay empty and go out as 24 zero bytes, so the fields after
// them do not shift.
Packet FoundRecord(const SimFoundCamera& c) {
    std::string value, key;
    if (c.checkValue) {
        value = *c.checkValue;
        key = c.checkKey;
    } else if (c.kind == 8 && !c.password.empty()) {
        value = CheckValue(c.password, c.checkKey);
        key = c.checkKey;
    }
    SimWriter w;
    w.Byte(c.kind).ByteLengthText(c.name).Fixed(c.serial, 20).Fixed(value, 16).Fixed(key, 8).Fixed("", 20);
    w.Dword(c.ip).Word(c.port).ByteLengthText(c.uuid).ByteLengthText(c.url);
    return w.Data();
}

}  // namespace

std::vector<SimReply> SimSetCameraConfig(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t n = r.Dword();
    // Checked whole before anything changes: the NVR takes all of it or nothing.
    std::vector<std::pair<uint32_t, SimCameraConfig>> changes;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = r.Dword();
        const uint8_t mask = r.Byte();
        const auto kept = state.settings.cameraConfig.find(id);
        // Starts from what is stored, so fields the mask leaves out keep their values. A repeated
        // id starts from the stored values again, and its last record wins.
        SimCameraConfig c = kept == state.settings.cameraConfig.end() ? SimCameraConfig{} : kept->second;
        // Braces guarantee left-to-right evaluation, so the three reads follow the wire order.
        const uint32_t video[3] = {r.Dword(), r.Dword(), r.Dword()};
        // A mask of 0x11 changes the first and third values; the second is read past and dropped.
        if (mask & 0x01) c.video[0] = video[0];
        if (mask & 0x02) c.video[1] = video[1];
        if (mask & 0x10) c.video[2] = video[2];
        // Both options are taken whatever the mask says.
        c.option1 = r.Byte();
        c.option2 = r.Byte();
        // The low half (stream mode) and a lock in the high half are the camera's own; a
        // camera in stream mode 2 takes its media-server source in the high half.
        const uint8_t modeByte = r.Byte();
        // With 0x32 stored, a mode byte of 0x51 gives 0x52: the new high half and the old low
        // half. A stored 0xF2 is locked and stays.
        if ((c.split & 0x0F) == 2 && (c.split >> 4) != 15) c.split = static_cast<uint8_t>((modeByte & 0xF0) | 2);
        r.Word();  // the page sends the trailing values as 0; the NVR keeps its own
        r.Dword();
        r.Dword();
        if (!state.cameras.count(id)) return {{61, {ResultOnly(kSimNotFound)}}};
        changes.emplace_back(id, c);
    }
    for (const auto& [id, c] : changes) state.settings.cameraConfig[id] = c;
    return {{61, {ResultOnly(0)}}};
}

std::vector<SimReply> SimGetCameraConfig(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t n = r.Dword();
    std::vector<Packet> records;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = r.Dword();
        if (!state.cameras.count(id)) return {{63, {ResultOnly(kSimNotFound)}}};
        // Indexing creates a default entry for a camera that has none, so an unconfigured camera
        // is still reported.
        records.push_back(ConfigRecord(id, state.settings.cameraConfig[id]));
    }
    return {{63, PackRecords([](uint32_t count) { return SimWriter().Dword(0).Dword(count).Data(); }, records)}};
}

std::vector<SimReply> SimFoundCameras(SimNvrState& state, const Packet& payload) {
    const uint8_t kind = SimReader(payload).Byte();
    std::vector<Packet> records;
    for (const SimFoundCamera& c : state.settings.found)
        if (c.kind == kind) records.push_back(FoundRecord(c));
    return {{79, PackRecords([](uint32_t count) { return SimWriter().Dword(0).Dword(count).Data(); }, records)}};
}

std::vector<SimReply> SimConnectCamera(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t ip = r.Dword();
    const uint16_t port = r.Word();
    // The field is 60 bytes on the wire, cut at its first zero and then Base64-decoded before the
    // comparison.
    const std::string password = SimBase64Decode(r.Fixed(60));
    for (const SimFoundCamera& c : state.settings.found) {
        // The first entry with this address and port decides the outcome: a wrong password there
        // ends the search, and later entries are not tried.
        if (c.ip != ip || c.port != port) continue;
        if (c.password != password) return {{87, {ResultOnly(kConnectWrongPassword)}}};
        return {{87, {SimWriter().Dword(0).ByteLengthText(c.name).Fixed(c.serial, 20).Data()}}};
    }
    return {{87, {ResultOnly(kConnectNoCamera)}}};
}

}  // namespace nvrsim
