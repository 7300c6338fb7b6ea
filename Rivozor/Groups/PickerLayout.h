#pragma once
// The two pickers share one frame: a close button, a tree and OK and Cancel below it.

#include "platform/core/win32_types.h"

namespace picker {

enum : int {
    kClose = 1105,
    kCameraTree = 1100,
    kGroupTree = 1230,
    kOk = 1221,
    kCancel = 1222,
};

inline constexpr SIZE kSize{300, 400};
inline constexpr RECT kCloseRect{272, 5, 292, 25};
inline constexpr RECT kTreeRect{10, 36, 290, 352};
inline constexpr RECT kOkRect{60, 362, 140, 388};
inline constexpr RECT kCancelRect{160, 362, 240, 388};

}  // namespace picker
