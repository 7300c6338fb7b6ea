/*
 * Fills the settings with fixed sample data, the same on every run, so that tests can rely on
 * exact values.
 */
#include "SimSettings.h"

#include <cstdio>

namespace nvrsim {

SimSettings SimSettings::Sample() {
    SimSettings s;
    s.found = {{8, "found-a", "FOUNDCAM000000000001", "pa55", 0x7F000201, 80, "", "", "K3y-0001", {}},
               {16, "onvif-b", "FOUNDCAM000000000002", "", 0x7F000202, 8080, "urn:uuid:b", "http://127.0.0.2/onvif/device_service", "", {}}};
    SimAccount guest;
    guest.type = 2;
    guest.name = "guest";
    guest.password = "Z3Vlc3Q=";
    guest.level = 3;
    guest.assignWord = 0x1C0;
    // The guest takes id 10, the counter's starting value, and the next account gets 11.
    s.accounts[s.nextAccountId++] = guest;
    s.holidays = {101, 501, 1001};
    // 2500 bytes make an export of three segments: 1024, 1024 and 452 bytes.
    s.configBlob.assign(2500, 0);
    s.configBlob[3] = 1;
    for (size_t i = 4; i < s.configBlob.size(); ++i) s.configBlob[i] = static_cast<uint8_t>(i * 7);
    s.disks = {{"sda", 1907729, 1, 1, 96, 38, 1234}, {"sdb", 953869, 0, 1, 30, 45, 0}, {"/rec/path1", 0, 1, 2, 100, 0, 0}};
    s.interfaces = {{1, 1, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01}, 0x7F000A02, 0xFFFFFF00, 0, 0},
                    {2, 2, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x02}, 0x7F000B02, 0xFFFFFF00, 0, 0}};
    s.gateway = 0x7F000A01;
    s.nameServer1 = 0x7F000A35;
    s.routes = {{1, 1, 0x7F000A00, 0xFFFFFF00, 0, 0}};
    s.AddSampleLog(20);
    return s;
}

// Entries are appended, and i starts at 0 on each call, so a second call repeats the same entries.
void SimSettings::AddSampleLog(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        SimLogEntry e;
        char time[16];
        // Entry 23 gets "20121223232341". Days cycle through the 20th to the 24th, so entry 5 is
        // back on the 20th and the log is not in time order.
        std::snprintf(time, sizeof time, "201212%02u%02u%02u%02u", 20 + i % 5, i % 24, i % 60, (i * 7) % 60);
        e.time = time;
        e.type = 1u << (i % 3);
        e.event = 100 + i % 4;
        e.source = 1u << (i % 2);
        e.sourceId = i % 6;
        e.text = "arg" + std::to_string(i) + "|+|" + std::to_string(i * 3);
        log.push_back(e);
    }
}

}  // namespace nvrsim
