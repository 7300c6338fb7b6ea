#pragma once

#include <cstdint>

// The number that keys an NVR or a camera by its device-ID text: six characters of the text
// (positions 6, 7, 8, 9, 11, 12) as base-36 digits, each shifted by a fixed offset, read as one
// base-36 number. Null or a text shorter than 13 characters gives 0, which callers treat as none.
uint32_t DeviceIdToNumber(const char* text);
