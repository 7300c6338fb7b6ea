/*
 * Builds and queries the groups and cameras the simulated NVR serves. Sample gives a small
 * ordinary state, and the Add methods extend a state in place with more cameras, long lists or
 * awkward values. Cameras live in a map ordered by id, and new ids come from a rising counter, so
 * the last entry is the camera added last.
 */
#include "SimNvrState.h"

#include <algorithm>
#include <cstdio>

namespace nvrsim {

uint32_t SimNvrState::OnvifInUse() const {
    uint32_t n = 0;
    for (const auto& [id, camera] : cameras)
        if (camera.kind == 16 || camera.kind == 32) ++n;
    return n;
}

SimNvrState SimNvrState::Sample() {
    SimNvrState state;
    state.settings = SimSettings::Sample();
    state.groups[1] = {1, 0, "root"};
    state.groups[2] = {2, 1, "lobby"};
    state.AddSampleCameras(3);
    // The camera with the lowest id becomes the only one of kind 16; the others keep kind 1, so
    // OnvifInUse gives 1 for this state.
    auto& onvif = state.cameras.begin()->second;
    onvif.kind = 16;
    onvif.account = "onvif";
    onvif.accountPassword = "secret";
    onvif.uuid = "urn:uuid:0001";
    onvif.url = "http://127.0.0.1/onvif/device_service";
    onvif.onvifType = 1;
    onvif.rtmp = {"rtmp://127.0.0.1/live", "main", "sub", "rtmp://127.0.0.2/live", "", "sub2"};
    return state;
}

void SimNvrState::AddSampleCameras(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        SimCamera camera;
        camera.id = nextCameraId++;
        camera.group = 1;
        camera.name = "camera-" + std::to_string(camera.id);
        char serial[32];
        // Six letters and 14 padded digits make a serial of 20 characters.
        std::snprintf(serial, sizeof serial, "SIMCAM%014u", camera.id);
        camera.serial = serial;
        // The last byte runs from 0 to 199, so ids 200 apart share an address.
        camera.ip = 0x7F000100 + camera.id % 200;
        camera.port = 80;
        camera.kind = 1;
        cameras[camera.id] = camera;
    }
}

void SimNvrState::AddTrickyLists() {
    // 120 groups of about 20 bytes each: three segments. Group 300+k hangs below 360+k for
    // k < 60, so the first half of the list names parents that come later.
    for (uint32_t k = 0; k < 120; ++k) {
        const uint32_t id = 300 + k;
        // Group 300 hangs below 360 and 359 below 419, while 360 to 419 hang below group 1.
        const uint32_t parent = k < 60 ? id + 60 : 1;
        groups[id] = {id, parent, "group-" + std::to_string(id)};
    }
    AddSampleCameras(20);
    // Spreads every camera, earlier ones included, over groups 300 to 419.
    for (auto& [id, camera] : cameras) camera.group = 300 + id % 120;
    auto& zeros = cameras.rbegin()->second;
    zeros.digest = {0x00, 0x11, 0x00, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33, 0x00};
    SimCamera skipped = cameras.begin()->second;
    skipped.id = 0;
    // Id 0 sorts before every other camera, so this one heads the list.
    cameras[0] = skipped;
    skipped.id = nextCameraId++;
    skipped.serial = "SHORTSERIAL";
    cameras[skipped.id] = skipped;
    skipped.id = nextCameraId++;
    skipped.serial = "ZEROXXF26WXBQ0000000";  // every digit of the device number is 0
    cameras[skipped.id] = skipped;
}

std::array<uint32_t, 3> SimNvrState::AddHostileData() {
    std::string cjk;
    for (int i = 0; i < 20; ++i) cjk += "\xE7\x9B\x91";  // U+76D1, three bytes each
    const uint32_t wide = nextGroupId++;
    groups[wide] = {wide, 1, cjk};
    const uint32_t longName = nextGroupId++;
    groups[longName] = {longName, 1, "a-group-name-of-26-letters"};
    AddSampleCameras(1);
    SimCamera& odd = cameras.rbegin()->second;
    odd.kind = 64;
    odd.name = "unknown-kind";
    return {wide, longName, odd.id};
}

// Breadth first, with the group itself leading even if it has no entry. The loop goes by index
// because out grows while it is read, and the find check ends it when parents form a cycle. After
// AddTrickyLists, 360 gives 360 and 300.
std::vector<uint32_t> SimNvrState::SubTree(uint32_t groupId) const {
    std::vector<uint32_t> out{groupId};
    for (size_t i = 0; i < out.size(); ++i)
        for (const auto& [id, group] : groups)
            if (group.parent == out[i] && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    return out;
}

}  // namespace nvrsim
