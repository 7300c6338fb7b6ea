#pragma once
// The controls of the camera child (dialog 139), where the skin places them before any shift,
// and the vertical shifts that each layout mode applies for the camera's kind and the NVR's
// camera feature level.

#include "platform/core/win32_types.h"

#include <cstdint>
#include <span>

namespace cameramodify {

enum : int {
    kKindLabel = 1196, kKind = 1146,
    kNameLabel = 1107, kName = 1162,
    kSerialLabel = 1292, kSerial = 1293,
    kAddressLabel = 1111, kAddress = 1127,
    kPortLabel = 1112, kPort = 1138,
    kPasswordLabel = 1142, kConfirmLabel = 1198,
    kDevicePassword = 1130, kDeviceConfirm = 1200,
    kAccountLabel = 1137, kAccount = 1128,
    kServerLabel = 1193, kServer = 1147,
    kAccountPassword = 1129, kAccountConfirm = 1197,
    kOnvifPasswordLabel = 1143, kOnvifPassword = 1132,
    kOnvifConfirmLabel = 1199, kOnvifConfirm = 1201,
    kUuidLabel = 1140, kUuid = 1131,
    kUrlLabel = 1113, kUrl = 1141,
    kOnvifType = 1450,
    kCapacity = 1416, kOnvifCapacity = 1446,
    kGroupLabel = 1279, kGroup = 1151, kMove = 1150,
    kModify = 1139, kDelete = 1135,
    kRtmp1Label = 1144, kRtmp1Label2 = 1114, kRtmp11 = 1296, kRtmp12 = 1297,
    kEdit11 = 1473, kEdit12 = 1474, kRefresh11 = 1475, kRefresh12 = 1476,
    kRtmp2Label = 1145, kRtmp2Label2 = 1115, kRtmp21 = 1298, kRtmp22 = 1299,
    kEdit21 = 1477, kEdit22 = 1478, kRefresh21 = 1479, kRefresh22 = 1480,
    kUnused1 = 1288, kUnused2 = 1294, kUnused3 = 1295,
};

// Rows of controls that move together.
enum class ShiftRow { Name, Serial, Rtmp1, Rtmp2, Actions, Group };
std::span<const int> RowControls(ShiftRow row);
// The shift of a row in a layout mode, in pixels (0 for a mode without shifts).
int RowShift(uint8_t mode, ShiftRow row);
// The layout mode of a camera kind at a feature level.
uint8_t LayoutMode(uint8_t kind, uint8_t level);

inline constexpr SIZE kSize{570, 440};

}  // namespace cameramodify
