#pragma once
// One user account of the NVR as the account pages keep it.

#include <cstdint>
#include <string>

struct NVRAccountRecord {
    uint32_t AccountID = 0;  // 0 is never an account: the tree's type node uses it
    uint8_t Type = 0;        // 1 common, 2 administrator, 0 none
    std::string Name;        // UTF-8 as the NVR sends it
    std::string Password;    // the Base64 text the NVR exchanges; never shown or written anywhere
    uint8_t Level = 0;       // 0 low, 1 medium, 2 high
};

// The cache entry of one tree item of the account list.
struct AccountItemMapValue {
    NVRAccountRecord Record;
    bool AssignKnown = false;
    uint32_t AssignWord = 0;
};
