#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimSettings.h"

namespace nvrsim {

struct SimGroup {
    uint32_t id = 0;
    uint32_t parent = 0;
    std::string name;
};

struct SimPolicy {
    uint32_t retentionDays = 30;
    uint8_t mode = 2;  // 1 always, 2 by schedule
    uint8_t flags = 0x01;
    std::array<uint8_t, 192> schedule{};
    uint8_t preSeconds = 5;
    uint8_t postSeconds = 10;
};

// The record-state word of a camera whose recording is stopped; 0 while it records.
inline constexpr uint32_t kRecordStopped = 0x200;

struct SimCamera {
    uint8_t kind = 1;
    uint32_t group = 0;
    uint32_t id = 0;
    std::string name;
    std::string serial;  // 20 characters
    std::array<uint8_t, 16> digest{};
    uint32_t ip = 0;
    uint16_t port = 0;
    uint32_t server = 0;
    std::string account, accountPassword, uuid, url;
    uint8_t onvifType = 0;
    std::array<std::string, 6> rtmp;  // server, stream 1, stream 2 of two targets
    SimPolicy policy;
    uint32_t statusFlags = 0x07;
    uint32_t recordStatus = kRecordStopped;
    uint8_t online = 1;
    uint8_t analysis = 0;
};

struct SimSystem {
    std::string name = "sim-nvr";
    std::string serial = "SIMSERIAL00000000001";
    uint32_t userLimit = 64;
    uint32_t cameraLimit = 128;
    uint32_t mediaPort = 9800;
    uint32_t mobilePort = 9801;
    uint32_t featureWord = 1;
    uint32_t dsvrSwitch = 0;
    uint32_t dsvrAddress = 0;
    std::string dsvrAccount;
    std::string dsvrPassword;
    uint32_t dsvrState = 0;
    uint16_t serverFeatures = 0x0203;
    uint32_t cameraCapacity = 32;
    uint32_t bitRateLimit = 4000;
    std::string deviceCode = "DC123456";
    uint32_t onvifCapacity = 16;
    uint32_t capabilities = 0x25;
    uint32_t analysisCameras = 4;
    std::array<uint32_t, 4> forwarding{0x7F000001, 1935, 0, 0};
    uint32_t rtmpRefreshes = 0;  // 52 entries of type 15 (refresh the RTMP pull) taken
    bool hasForwarding = true;  // false: an older NVR whose reply ends before the forwarding block
    std::vector<std::pair<uint8_t, uint32_t>> lastSysInfoItems;  // the entries of the last 52, in order
    // Live figures.
    uint16_t cpuLoad = 0x0C05;
    uint32_t memory = 0x08000400;
    std::vector<std::pair<uint8_t, uint32_t>> interfaces{{1, 0x03E80064}, {2, 0x03E80000}};
    uint32_t diskTotal = 2000000;
    uint32_t diskFree = 1500000;
    uint32_t uptime = 93784;
    std::string version = "4.19.0-sim";
    std::array<uint8_t, 3> temperatures{41, 55, 0};
    uint32_t lastSysCmd = 0;
};

// What the simulated NVR holds; every set command changes it and a later get shows it.
struct SimNvrState {
    std::string adminPassword = "123456";
    std::map<uint32_t, SimGroup> groups;
    std::map<uint32_t, SimCamera> cameras;
    SimSystem system;
    SimSettings settings;
    uint32_t nextGroupId = 100;
    uint32_t verificationCodes = 0;  // ForgetPassword answers so far
    std::optional<std::string> verificationCode;  // given instead of a counted code, in its eight bytes
    uint32_t nextCameraId = 1000;
    uint8_t policyLayout = 1;  // 0: an older NVR that answers policies with reply 38
    uint8_t cameraLayout = 3;  // the highest camera list layout this NVR answers in (2: one forwarding server)
    std::optional<uint8_t> strangePolicyForm;  // reply 133 with this form byte and no record

    uint32_t OnvifInUse() const;
    // A root group and a few cameras, enough for a first look.
    static SimNvrState Sample();
    // n cameras in the root group, for lists that span several segments.
    void AddSampleCameras(uint32_t n);
    // Lists a client must read with care: groups over several segments, children sent before
    // their parents (ids below the parent's); cameras over several segments, one with a digest
    // holding zero bytes, and three the client must skip (id 0, a serial under 20 characters, a
    // serial whose device number is 0).
    void AddTrickyLists();
    // Data a page must show without harm: a group whose name is 20 CJK characters (60 UTF-8
    // bytes), one whose name is longer than the 20 UTF-16 units a client may type, and a camera
    // of a kind the client does not know. Returns the three ids in that order.
    std::array<uint32_t, 3> AddHostileData();
    // The group and every group below it, the group first.
    std::vector<uint32_t> SubTree(uint32_t groupId) const;
};

}  // namespace nvrsim
