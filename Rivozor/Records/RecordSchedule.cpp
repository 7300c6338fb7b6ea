/*
 * Converts an hour's schedule byte to its grid cell and back.
 */
#include "RecordSchedule.h"

int ScheduleByteToCell(uint8_t value)
{
    if ((value & 0x01) == 0)
        return 0;
    const int triggers = (value & 0x1E) >> 1;
    return triggers != 0 ? triggers : kCellContinuous;
}

uint8_t CellToScheduleByte(int cell)
{
    if (cell == kCellContinuous)
        return 0x01;
    if (cell == 0)
        return 0;
    // Cell 5 gives 5 * 2 + 1 = 0x0B, which reads back as 5.
    return static_cast<uint8_t>((cell & 0x0F) * 2 + 1);  // bits 5-7 are written as 0
}
