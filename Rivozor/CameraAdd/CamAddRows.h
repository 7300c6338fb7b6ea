#pragma once
// What the search sub-pages share when the camera-add page's add buttons are pressed and the
// NVR answers an add.

#include <cstdint>
#include <string>
#include <vector>

class CListCtrlEx;

// The rows an add covers: mode 1 the selected rows, mode 2 all rows, any other none.
std::vector<int> RowsToAdd(const CListCtrlEx& list, int mode);

// The balloon for an add the NVR refused; empty for result 0.
std::wstring AddRefusalText(uint32_t result);
