#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nvrsim {

// What the simulated NVR holds beyond groups, cameras and system information: camera
// configuration, accounts, analysis, holidays, the configuration blob, disks, firmware
// upload, network, time and the log. Every set command changes it; a later get shows it.

struct SimCameraConfig {
    std::array<uint32_t, 3> video{0x00010203, 0x00040506, 0};
    uint8_t option1 = 1;
    uint8_t option2 = 1;
    uint8_t split = 0x21;
    uint16_t value16 = 7;
    uint32_t valueA = 0x100;
    uint32_t valueB = 0x200;
};

// A camera the NVR's own search (kind 8) or its ONVIF search (kind 16) has found.
struct SimFoundCamera {
    uint8_t kind = 8;
    std::string name, serial;  // serial: 20 characters
    std::string password;      // what ConnectCamera must be given
    uint32_t ip = 0;
    uint16_t port = 80;
    std::string uuid, url;
    // The search's password check (kind 8 with a password): the NVR enciphers this key under the
    // password and reports both; a given check value is sent byte for byte instead.
    std::string checkKey;  // up to 8 bytes
    std::optional<std::string> checkValue;
};

struct SimAccount {
    uint8_t type = 1;
    std::string name, password;  // password: the Base64 text as the client sent it
    uint8_t level = 1;
    uint32_t assignWord = 0;
    std::vector<std::array<uint32_t, 5>> cameras;  // id, rights, three words
};

// One camera's analysis: the full draw record (189 words, word 33 as two bytes).
struct SimAnalysis {
    std::array<uint32_t, 189> words{};
    uint8_t lineMask = 0;
    uint8_t direction = 0;
};

struct SimDisk {
    std::string name;
    uint32_t size = 0;
    uint8_t initialised = 0;
    uint8_t group = 0;
    uint8_t health = 100;
    uint8_t temperature = 40;
    uint16_t load = 0;
};

// The firmware upload; its knobs let tests of the update page meet a hostile NVR.
struct SimFirmware {
    uint32_t blockSize = 1024;       // what reply 125 announces, 0 and > 65535 included
    bool indexPastEnd = false;       // reply 127 names a block past the last one
    int64_t resendAtBlock = -1;      // the first time this block comes, the NVR asks again from the one before
    int64_t silentAfterBlock = -1;   // blocks after this one get no answer
    bool holdProgress = false;       // a write reports progress only; SimFinishWrite ends it
    bool restartAfterWrite = false;  // a written image restarts the NVR (its links drop) with the image's version
    bool restartPending = false;
    uint32_t transferId = 0;
    uint32_t imageSize = 0;
    uint32_t nextBlock = 0;
    std::vector<uint8_t> received;
    std::vector<std::pair<uint32_t, uint16_t>> blocks;  // index and length of every block taken or refused
    std::vector<uint8_t> written;    // the image after a successful write
};

struct SimInterface {
    uint8_t port = 1;
    uint8_t link = 1;
    std::array<uint8_t, 6> mac{};
    uint32_t address = 0, mask = 0, value1 = 0, value2 = 0;
};

struct SimRoute {
    uint8_t port = 1;
    uint8_t fixed = 0;
    uint32_t address = 0, mask = 0, value1 = 0, value2 = 0;
};

struct SimLogEntry {
    std::string time;  // YYYYMMDDhhmmss
    uint32_t type = 1, event = 1, source = 1, sourceId = 0;
    std::string text;
};

struct SimSettings {
    std::map<uint32_t, SimCameraConfig> cameraConfig;  // by camera id; missing: defaults
    std::vector<SimFoundCamera> found;
    std::map<uint32_t, SimAccount> accounts;
    // Records sent after the accounts in the list reply as they are: repeats, lying lengths.
    std::vector<std::vector<uint8_t>> rawAccountRecords;
    uint32_t nextAccountId = 10;
    std::map<uint32_t, SimAnalysis> analysis;  // by camera id
    uint32_t analysisServer = 0x7F000009;
    // An NVR of an older analysis generation answers 147 in this record type, whatever was asked.
    std::optional<uint8_t> analysisType;
    std::string tmpUser = "tmp-user", tmpPassword = "tmp-pass";
    std::vector<uint16_t> holidays;
    // Recorded hours by camera id: day (yyyymmdd) -> hour mask (bit h = hour h).
    std::map<uint32_t, std::map<uint32_t, uint32_t>> recordDays;
    // A camera listed here is answered with exactly these entries (8-byte day text, mask), in
    // this order, in place of its recorded hours: days out of order, repeated or not digits.
    std::map<uint32_t, std::vector<std::pair<std::string, uint32_t>>> rawRecordDays;
    std::vector<uint8_t> configBlob;
    std::vector<uint8_t> configSegmentOrder;  // export segments sent in this order (1 = first); empty: in order
    std::vector<SimDisk> disks;
    uint8_t diskLayout = 3;  // the highest row layout this NVR answers in
    SimFirmware firmware;
    std::vector<SimInterface> interfaces;
    uint32_t gateway = 0, nameServer1 = 0, nameServer2 = 0;
    std::vector<SimRoute> routes;
    std::string timeServer = "pool.ntp.invalid", zone = "Asia/Shanghai";
    int16_t zoneOffset = 480;
    uint32_t clockSeconds = 1356048000, clockMicros = 0;
    std::vector<SimLogEntry> log;
    uint32_t logReserveDays = 30;

    // A few of everything.
    static SimSettings Sample();
    // n log entries spread over a few days, for queries that page.
    void AddSampleLog(uint32_t n);
    // Entries a client must show without harm: an unknown event, a 128-byte CJK argument,
    // arguments holding TAB, LF and a leading "=", and a day that is not 8 digits.
    void AddHostileLog();
};

}  // namespace nvrsim
