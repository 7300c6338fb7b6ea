#pragma once
// Where a combo box's drop-down list shows its items, for a press on one as a user gives it.

#include "platform/core/win32_types.h"

class CComboBox;

namespace uidrive {

// The drop-down list a press on the combo opened, and the middle of its item there.
HWND DroppedList(const CComboBox& combo);
POINT DroppedItemPoint(const CComboBox& combo, int index);

}  // namespace uidrive
