#pragma once

#include <cstdint>

// The record of one NVR, built from its search answer and copied whole by the endpoint
// and the pages. A record whose DeviceID, ClientID and HeaderByte1 are all 0 belongs to
// an NVR whose identity is not known yet.
struct NVRRecord {
    uint32_t DeviceID;
    uint32_t ClientID;
    uint8_t HeaderByte1;
    uint32_t IP;    // host order
    uint16_t Port;  // host order
    uint8_t Name[60];
    uint8_t Serial[20];
    uint8_t PasswordSlot[60];
    uint16_t Trailing1;
    uint16_t Trailing2;
};
