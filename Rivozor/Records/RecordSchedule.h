#pragma once
// A camera's weekly record schedule as the NVR exchanges it: one byte an hour, day * 24 + hour,
// days Monday to Sunday and then the holiday. Bit 0 records; bits 1-4 are the event triggers
// (motion zones 1-3, digital input), none of them meaning continuous recording; bits 5-7 mean
// nothing. The schedule grid keeps one value a cell instead: 0 none, 16 continuous, 1-15 the
// trigger bits of event recording.

#include <array>
#include <cstdint>

inline constexpr int kScheduleDays = 8;
inline constexpr int kScheduleHours = 24;
inline constexpr int kCellContinuous = 16;

using RecordSchedule = std::array<uint8_t, kScheduleDays * kScheduleHours>;

int ScheduleByteToCell(uint8_t value);
uint8_t CellToScheduleByte(int cell);
