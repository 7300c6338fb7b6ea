/*
 * Places the rows of the camera child. LayoutMode turns a camera kind and feature level into a
 * mode, RowShift looks up how far that mode moves a row, and RowControls names the controls that
 * move with it.
 */
#include "CameraModifyLayout.h"

#include <array>

namespace cameramodify {

namespace {

constexpr std::array<int, 2> kNameRow{kNameLabel, kName};
constexpr std::array<int, 2> kSerialRow{kSerialLabel, kSerial};
constexpr std::array<int, 8> kRtmp1Row{kRtmp1Label, kRtmp1Label2, kRtmp11, kRtmp12, kEdit11, kEdit12, kRefresh11, kRefresh12};
constexpr std::array<int, 8> kRtmp2Row{kRtmp2Label, kRtmp2Label2, kRtmp21, kRtmp22, kEdit21, kEdit22, kRefresh21, kRefresh22};
constexpr std::array<int, 2> kActionsRow{kModify, kDelete};
constexpr std::array<int, 3> kGroupRow{kGroupLabel, kGroup, kMove};

struct ModeShifts {
    uint8_t mode;
    // RowShift indexes this array with the ShiftRow value, so its order must stay that of the
    // enum.
    std::array<int, 6> shifts;  // name, serial, RTMP 1, RTMP 2, actions, group
};

// Mode 0 has no entry, so RowShift leaves its rows where they are.
constexpr ModeShifts kShifts[] = {
    {2, {0, 0, 0, 0, 56, 0}},
    {3, {0, 0, 0, 0, 112, 0}},
    {10, {28, 28, 0, 0, 28, 0}},
    {11, {28, 56, 0, 0, 56, 0}},
    {12, {28, 56, 56, 0, 112, 0}},
    {13, {28, 56, 56, 56, 168, 56}},
};

}  // namespace

std::span<const int> RowControls(ShiftRow row)
{
    switch (row) {
        case ShiftRow::Name: return kNameRow;
        case ShiftRow::Serial: return kSerialRow;
        case ShiftRow::Rtmp1: return kRtmp1Row;
        case ShiftRow::Rtmp2: return kRtmp2Row;
        case ShiftRow::Actions: return kActionsRow;
        case ShiftRow::Group: return kGroupRow;
    }
    return {};
}

int RowShift(uint8_t mode, ShiftRow row)
{
    for (const ModeShifts& entry : kShifts)
        if (entry.mode == mode)
            return entry.shifts[static_cast<size_t>(row)];
    return 0;
}

uint8_t LayoutMode(uint8_t kind, uint8_t level)
{
    // Levels above 3 lay out as 3: kind 16 at level 5 gives mode 13, while another kind gives 3.
    // For those other kinds levels 0 and 1 share mode 0.
    const uint8_t capped = level > 3 ? 3 : level;
    if (kind == 16 || kind == 32)
        return static_cast<uint8_t>(10 + capped);
    return capped < 2 ? 0 : capped;
}

}  // namespace cameramodify
