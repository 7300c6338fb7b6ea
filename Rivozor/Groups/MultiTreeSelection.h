#pragma once
// The NVR ids behind the selected items of a camera tree that takes several items at once.

#include "CTsMultiTree.h"

#include <cstdint>
#include <vector>

std::vector<uint32_t> SelectedItemIds(const CTsMultiTree& tree);
