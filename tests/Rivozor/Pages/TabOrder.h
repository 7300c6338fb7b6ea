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

// Presses Tab until the focus is on one of `controls` (the buttons of a radio group), at most
// `limit` times: that control, or null when Tab did not reach any.
HWND TabInto(const std::vector<HWND>& controls, unsigned limit = 40);

// One line per step of the round that goes against the reading order: back up the page
// without moving into a column further right, or back to the left on the same line.
std::vector<std::string> ReadingOrderFaults(const std::vector<HWND>& stops);

// The ids of the shown, enabled controls under the page (inside the pages it shows too) that
// take keys, or are named in `also` (a control drawn on a static), and that the round missed. A
// radio button is reached with the button of its group that the round stops on.
std::vector<int> MissedControls(HWND page, const std::vector<HWND>& stops, const std::vector<int>& also = {});

// One line per group of radio buttons that the round does not stop on once, on its checked
// button (its first shown, enabled one when none is checked).
std::vector<std::string> RadioGroupFaults(const std::vector<HWND>& stops);

// Tab from a field after a word typed into it as a user types it (a capital alone, then a word
// beginning with one: Shift pressed before the capital and let go after it) goes on to `next`,
// and Shift+Tab from there comes back to the field. Each word is typed after a click into the
// field.
void ExpectTabGoesOnAfterACapital(HWND field, HWND next);

// The round Tab takes from the first stop after a click on the window's own place (in a popup,
// whose control keeps the focus through the click, the round read from its control `first`)
// follows the reading order, misses no control of the window, nor those named in `also`, and
// stops on each group of radio buttons once.
void ExpectClickedRoundFollowsLayout(HWND window, int first = 0, const std::vector<int>& also = {});

}  // namespace pagetest
