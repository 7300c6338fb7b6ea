#pragma once
// The order Tab takes through a page, as a user meets it, against the page as the screen shows
// it: top to bottom, each line left to right, a column to the right after the one before it.

#include "platform/core/win32_types.h"

#include <string>
#include <vector>

namespace pagetest {

// The round (uidrive::TabRound) begun at `first` (one of its stops), as a user going round
// from there meets it.
std::vector<HWND> StartingAt(const std::vector<HWND>& round, HWND first);

// One line per step of the round that goes against the reading order: back up the page
// without moving into a column further right, or back to the left on the same line.
std::vector<std::string> ReadingOrderFaults(const std::vector<HWND>& stops);

// The ids of the shown, enabled controls under the page (inside the pages it shows too) that
// take keys, or are named in `also` (a control drawn on a static), and that the round missed.
std::vector<int> MissedControls(HWND page, const std::vector<HWND>& stops, const std::vector<int>& also = {});

// The round Tab takes from the first stop after a click on the window's own place (in a popup,
// whose control keeps the focus through the click, the round read from its control `first`)
// follows the reading order and misses no control of the window, nor those named in `also`.
void ExpectClickedRoundFollowsLayout(HWND window, int first = 0, const std::vector<int>& also = {});

}  // namespace pagetest
