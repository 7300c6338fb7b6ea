#pragma once
// How the disk page shows a disk list reply: the column layout of a record format and device
// variant, the texts of a disk's size, temperature and load, its health class, and the row
// order.

#include "DiskCodecs.h"

#include <cstdint>
#include <string>
#include <vector>

// Layout 1 (paths) or 2 (disks) for format 0, 3 (paths) or 4 (disks) for formats 1 to 3;
// variant 2 records to paths.
int DiskLayoutOf(uint8_t format, uint8_t variant);

// Only NVRs of variants 1 to 3 initialise or uninstall: the others get no button row.
bool DiskVariantHasOperations(uint8_t variant);

// The size of formats 1 to 3, in units of 1024, with a comma between groups of three digits.
std::wstring DiskSizeText(uint32_t size);

enum class DiskHealth { Good, Normal, Bad };
// Above 80 good, above 40 normal, else bad; values above 100 count as 100.
DiskHealth DiskHealthOf(uint8_t health);

// "--" for format 1, else the degrees followed by the sign for Celsius.
std::wstring DiskTemperatureText(uint8_t format, uint8_t temperature);

// Format 3: the load in hundredths of a percent as "12.34%"; other formats "--".
std::wstring DiskLoadText(uint8_t format, uint16_t load);

// Indices of the rows ordered by channel; rows of one channel keep their reply order.
std::vector<uint32_t> DiskRowOrder(const NVRDiskInfo* rows, uint32_t count);
